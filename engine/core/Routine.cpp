/*
 * Runs coroutines cooperatively: starting one resumes it at once, and a timed or phase wait puts
 * it in one of three queues, for physics steps, updates or frame ends. The resume functions walk a
 * queue and continue the entries that are due. States are pooled and reused, so handles, queue
 * entries and parent links carry a generation that tells an old use from a new one. The frame and
 * step counters must advance before the matching resume call, because due waits are judged against
 * them. Everything shares one static scheduler without locks, so calls belong on one thread.
 */
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Bookkeeping for one coroutine, kept in the pool after it ends. A pointer plus the generation it
// was taken with can still be tested after the state has been reused.
struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  uint32_t generation = 1;
  bool live = false;
  bool running = false;
  bool cancelled = false;
  bool is_invoke = false;
  std::string invoke_name;
  RoutineState* parent = nullptr;  // a routine awaiting this one
  uint32_t parent_generation = 0;
  WaitKind kind = WaitKind::None;
  double wake = 0;
  // Frame, step and phase in which the wait began; the resume functions compare them with the
  // current ones.
  uint64_t reg_frame = 0;
  uint64_t reg_step = 0;
  bool reg_after_update = false;
};

namespace {

// In seconds: with a wake time of 1.0, a clock at 0.99999995 already counts as there.
constexpr double kClockSlack = 1e-7;

struct Waiter {
  RoutineState* s;
  uint32_t generation;
};

struct Scheduler {
  std::vector<std::unique_ptr<RoutineState>> pool;
  std::vector<RoutineState*> free_states;
  std::vector<Waiter> fixed, update, end_of_frame, scratch;
  uint64_t frame = 0;
  uint64_t steps_started = 0;
  bool update_phase_started = false;
  size_t live = 0;
};

Scheduler& S() {
  static Scheduler s;
  return s;
}

RoutineState* Allocate() {
  Scheduler& sc = S();
  RoutineState* s;
  if (!sc.free_states.empty()) {
    s = sc.free_states.back();
    sc.free_states.pop_back();
  } else {
    // Each state is allocated on its own, so the pointers in handles and queues stay valid when
    // the pool grows.
    sc.pool.push_back(std::make_unique<RoutineState>());
    s = sc.pool.back().get();
  }
  s->live = true;
  s->running = s->cancelled = s->is_invoke = false;
  s->invoke_name.clear();
  s->parent = nullptr;
  s->kind = WaitKind::None;
  ++sc.live;
  return s;
}

// The coroutine must be suspended here, as destroying its frame runs the destructors of its
// locals. Advancing the generation makes leftover handles and queue entries stale without having
// to search for them.
void Release(RoutineState* s) {
  if (s->handle) s->handle.destroy();
  s->handle = nullptr;
  s->live = false;
  s->owner = nullptr;
  ++s->generation;
  S().free_states.push_back(s);
  --S().live;
}

std::string OwnerName(const RoutineState* s) {
  if (!s->owner) return "a destroyed component";
  const TypeInfo* t = s->owner->type();
  std::string who = t ? t->name : std::string("a component");
  if (s->owner->gameObject()) who += " on '" + s->owner->gameObject()->name() + "'";
  return who;
}

void Resume(RoutineState* s);

// Ends a routine that has finished or was stopped; a parent awaiting a finished routine goes on.
void Finish(RoutineState* s, bool completed) {
  // Copied first, because after Release the state belongs to the pool again.
  RoutineState* parent = s->parent;
  const uint32_t parent_gen = s->parent_generation;
  Release(s);
  // The parent may have been stopped and its state reused in the meantime; the generation rules
  // that out.
  if (completed && parent && parent->live && parent->generation == parent_gen &&
      parent->kind == WaitKind::Routine) {
    Resume(parent);
  }
}

// Runs the routine to its next wait or its end, then settles the outcome: an error is logged and
// ends it, a cancel that came while it ran is carried out, and a normal end lets Finish continue
// the parent.
void Resume(RoutineState* s) {
  if (!s->live || s->cancelled) return;
  s->running = true;
  // Cleared before resuming, since the next awaiter sets the new kind during resume().
  s->kind = WaitKind::None;
  s->handle.resume();
  s->running = false;
  // The frame outlives the end of the body because final_suspend suspends, so the promise can
  // still be read.
  if (auto err = s->handle.promise().error) {
    s->handle.promise().error = nullptr;
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      Log::Error("routine of " + OwnerName(s) + " stopped: " + e.what());
    } catch (...) {
      Log::Error("routine of " + OwnerName(s) + " stopped by an unknown error");
    }
    Finish(s, false);
    return;
  }
  if (s->cancelled) {
    Finish(s, false);
  } else if (s->handle.done()) {
    Finish(s, true);
  }
}

void Cancel(RoutineState* s) {
  if (!s->live || s->cancelled) return;
  s->cancelled = true;
  // A routine cannot be destroyed from inside its own resumption; Resume finishes it when it suspends.
  if (!s->running) Finish(s, false);
}

// Resumes the waiters of one list that are due; the others (and any added meanwhile) stay queued.
template <class Due>
void ResumeList(std::vector<Waiter>& list, Due due) {
  Scheduler& sc = S();
  std::vector<Waiter>& work = sc.scratch;
  work.clear();
  work.swap(list);
  for (size_t i = 0; i < work.size(); ++i) {
    const Waiter w = work[i];
    // Release does not touch the queues, so entries of ended or stopped routines are dropped here.
    if (!w.s->live || w.s->generation != w.generation || w.s->cancelled) continue;
    if (due(*w.s)) {
      Resume(w.s);
    } else {
      list.push_back(w);
    }
  }
  // work aliases sc.scratch; a nested ResumeList never happens (the world calls these one at a time).
  work.clear();
}

}  // namespace

bool RoutineHandle::IsRunning() const {
  return state_ && state_->live && state_->generation == generation_ && !state_->cancelled;
}

// Puts the awaiting routine in no queue; Finish continues it through the parent link. await_ready
// has already let a handle that is not running pass, so state_ is live here.
void RoutineHandle::await_suspend(Routine::Handle h) const {
  RoutineState* me = h.promise().state;
  me->kind = WaitKind::Routine;
  state_->parent = me;
  state_->parent_generation = me->generation;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
  Scheduler& sc = S();
  RoutineState* s = h.promise().state;
  s->kind = kind;
  s->reg_frame = sc.frame;
  s->reg_step = sc.steps_started;
  s->reg_after_update = sc.update_phase_started;
  const Waiter w{s, s->generation};
  switch (kind) {
    case WaitKind::Seconds:
      s->wake = Time::time() + seconds;
      sc.update.push_back(w);
      break;
    case WaitKind::SecondsRealtime:
      s->wake = Time::realtimeSinceStartup() + seconds;
      sc.update.push_back(w);
      break;
    case WaitKind::NextFrame:
      sc.update.push_back(w);
      break;
    case WaitKind::FixedUpdate:
      sc.fixed.push_back(w);
      break;
    case WaitKind::EndOfFrame:
      sc.end_of_frame.push_back(w);
      break;
    default:
      break;
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine r, bool is_invoke, std::string_view invoke_name) {
  // On refusal the destructor of r destroys the coroutine, none of whose body has run.
  if (!owner || !owner->isActiveAndEnabled()) {
    std::string who = owner && owner->gameObject() ? "'" + owner->gameObject()->name() + "'" : "a missing object";
    Log::Warning("a routine could not start because " + who + " is inactive or its component disabled");
    return {};
  }
  RoutineState* s = Allocate();
  s->owner = owner;
  s->is_invoke = is_invoke;
  s->invoke_name.assign(invoke_name);
  s->handle = r.Release();
  s->handle.promise().state = s;
  // Made before Resume: a routine without waits ends in there and its generation moves on, so the
  // handle must carry the earlier one to read as not running.
  const RoutineHandle h(s, s->generation);
  Resume(s);
  return h;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (h.IsRunning()) Cancel(h.state());
}

void RoutineScheduler::StopAll(Component* owner) {
  Scheduler& sc = S();
  if (sc.live == 0) return;
  for (auto& p : sc.pool) {
    if (p->live && p->owner == owner) Cancel(p.get());
  }
}

// An empty name matches every invoke of the owner; routines started without is_invoke are left
// alone.
void RoutineScheduler::CancelInvokes(Component* owner, std::string_view name) {
  for (auto& p : S().pool) {
    if (p->live && p->owner == owner && p->is_invoke && (name.empty() || p->invoke_name == name)) Cancel(p.get());
  }
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view name) {
  for (auto& p : S().pool) {
    if (p->live && !p->cancelled && p->owner == owner && p->is_invoke && (name.empty() || p->invoke_name == name))
      return true;
  }
  return false;
}

void RoutineScheduler::OnFrameBegin() {
  ++S().frame;
  S().update_phase_started = false;
}

void RoutineScheduler::OnFixedStepBegin() { ++S().steps_started; }

void RoutineScheduler::OnUpdatePhaseBegin() { S().update_phase_started = true; }

void RoutineScheduler::ResumeFixed() {
  const uint64_t step = S().steps_started;
  // A wait begun while the counter was 5 is due once it reaches 6, so waiting during a step means
  // the following step.
  ResumeList(S().fixed, [step](const RoutineState& s) { return s.reg_step < step; });
}

void RoutineScheduler::ResumeUpdate() {
  const uint64_t frame = S().frame;
  const double now = Time::time(), real = Time::realtimeSinceStartup();
  ResumeList(S().update, [&](const RoutineState& s) {
    // A wait begun in frame 7 before the update phase is due in that frame's pass; begun once the
    // phase has started, it is due in frame 8. The timed waits need this too, so a wait of 0
    // seconds begun in the update phase still lasts until the next frame.
    const bool next_frame = s.reg_frame < frame || !s.reg_after_update;
    switch (s.kind) {
      case WaitKind::NextFrame: return next_frame;
      // The clocks add up frame lengths; a wait must not slip a frame over rounding.
      case WaitKind::Seconds: return next_frame && now + kClockSlack >= s.wake;
      case WaitKind::SecondsRealtime: return next_frame && real + kClockSlack >= s.wake;
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Every entry is due, but a routine that waits again during this pass lands in the emptied list
  // and is resumed at the next call.
  ResumeList(S().end_of_frame, [](const RoutineState&) { return true; });
}

// Uses Release and not Finish, so no parent is resumed during the reset. A routine that is running
// is only marked, and Resume ends it once it suspends.
void RoutineScheduler::Clear() {
  Scheduler& sc = S();
  for (auto& p : sc.pool) {
    if (p->live) {
      p->cancelled = true;
      if (!p->running) Release(p.get());
    }
  }
  sc.fixed.clear();
  sc.update.clear();
  sc.end_of_frame.clear();
  sc.update_phase_started = false;
}

size_t RoutineScheduler::LiveCount() { return S().live; }

}  // namespace engine
