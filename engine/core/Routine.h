#pragma once
/// Timed routines as C++20 coroutines, owned by the component that started them.
///
///   Routine UI::Fade() {
///     co_await WaitForSeconds(1);          // game time, scaled by Time::timeScale
///     co_await WaitForSecondsRealtime(1);  // real time
///     co_await WaitForFixedUpdate();       // after the next physics step
///     co_await NextFrame();                // after the next Update phase
///     co_await WaitForEndOfFrame();
///     co_await StartRoutine(Other());      // until that routine has finished
///   }
///
/// A routine runs at once up to its first wait when started, and never outlives its owner's enabled
/// state: disabling the component, deactivating or destroying its object, or unloading its scene stops it
/// (its frame is destroyed; the code after the wait never runs). Exceptions inside a routine are logged
/// and end that routine only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <string_view>

namespace engine {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  /// Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// Names a started routine. Reads as not running once it finished or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineState* s, uint32_t generation) : state_(s), generation_(generation) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

  // Awaiting a handle waits until that routine has finished.
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

  RoutineState* state() const { return state_; }
  uint32_t generation() const { return generation_; }

 private:
  RoutineState* state_ = nullptr;
  uint32_t generation_ = 0;
};

enum class WaitKind : uint8_t { None, Seconds, SecondsRealtime, FixedUpdate, NextFrame, EndOfFrame, Routine };

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits this many seconds of game time (scaled; never ends while Time::timeScale is 0).
inline WaitAwaiter WaitForSeconds(double s) { return {WaitKind::Seconds, s}; }
/// Waits this many seconds of real time, whatever the time scale.
inline WaitAwaiter WaitForSecondsRealtime(double s) { return {WaitKind::SecondsRealtime, s}; }
/// Waits until the end of the next physics step (after its trigger and collision callbacks).
inline WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedUpdate, 0}; }
/// Waits until after the next Update phase.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
/// Waits until the end of the current frame (after rendering).
inline WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

/// The scheduler behind routines; the world drives it, components use StartRoutine and friends.
class RoutineScheduler {
 public:
  static RoutineHandle Start(Component* owner, Routine r, bool is_invoke = false, std::string_view invoke_name = {});
  static void Stop(RoutineHandle h);
  static void StopAll(Component* owner);
  static void CancelInvokes(Component* owner, std::string_view name_or_empty);
  static bool IsInvoking(const Component* owner, std::string_view name);

  // ---- called by the world at the points of the frame ----
  static void OnFixedStepBegin();
  static void ResumeFixed();
  static void ResumeUpdate();
  static void ResumeEndOfFrame();
  static void OnUpdatePhaseBegin();
  static void OnFrameBegin();
  /// Destroys every routine (world reset).
  static void Clear();
  /// Number of live routines (tests, benchmarks).
  static size_t LiveCount();
};

}  // namespace engine
