#pragma once
/// Game time (scaled by timeScale), the fixed physics step and real time.
///
/// Inside FixedUpdate and physics callbacks deltaTime() is the fixed step, as movement code expects.
/// Headless runs and tests use the virtual clock: real time advances by exactly the frame length.
#include <cstdint>

namespace engine {

class Time {
 public:
  /// Seconds of game time since the last frame (the fixed step while a physics step runs).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return fixed_delta_; }
  static void SetFixedDeltaTime(float s) { fixed_delta_ = s; }
  /// Game time since start, in seconds.
  static double time() { return time_; }
  /// Real time since start, in seconds, unaffected by timeScale.
  static double realtimeSinceStartup() { return realtime_; }
  static float timeScale() { return time_scale_; }
  static void SetTimeScale(float s) { time_scale_ = s < 0 ? 0 : s; }
  static uint64_t frameCount() { return frame_count_; }
  /// Frame-rate target in frames per second; 0 or less means the engine default (vsync or 60).
  static int targetFrameRate() { return target_frame_rate_; }
  static void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
  /// Most game time the fixed steps may catch up in one frame.
  static constexpr double kMaxCatchUp = 0.333;

  // ---- driven by the world ----
  static void BeginFrame(double real_delta);
  static void SetInFixedStep(bool in_step) { in_fixed_step_ = in_step; }
  static void AdvanceFixed() {
    fixed_time_ += fixed_delta_;
    ++fixed_step_count_;
  }
  static double fixedTime() { return fixed_time_; }
  /// True while a physics step runs (FixedUpdate, the physics callbacks, routines resumed after the step).
  static bool inFixedStep() { return in_fixed_step_; }
  /// Physics steps finished since start; while a step runs, that step's number (the first is 0).
  static uint64_t fixedStepCount() { return fixed_step_count_; }
  static void Reset();

 private:
  static inline float fixed_delta_ = 0.02f;
  static inline double time_ = 0;
  static inline double fixed_time_ = 0;
  static inline double realtime_ = 0;
  static inline float delta_ = 0;
  static inline float unscaled_delta_ = 0;
  static inline float time_scale_ = 1;
  static inline uint64_t frame_count_ = 0;
  static inline uint64_t fixed_step_count_ = 0;
  static inline int target_frame_rate_ = -1;
  static inline bool in_fixed_step_ = false;
};

}  // namespace engine
