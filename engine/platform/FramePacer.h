#pragma once
/// Paces a loop to a fixed frame period against absolute deadlines: frame k is due at start + k x period,
/// so a frame that runs a little late does not push every later one back. The wait sleeps until just
/// before the deadline (an absolute sleep, which the system wakes from within tens of microseconds) and
/// spins at most kSpinNanoseconds after it. Main thread only.
#include <cstdint>

namespace engine {

class FramePacer {
 public:
  /// The longest a wait spins after its sleep; the rest of the wait is spent asleep.
  static constexpr uint64_t kSpinNanoseconds = 200'000;
  /// A loop this many periods behind its deadline starts a new schedule from now instead of rushing
  /// frames out to catch up (after a stall, a breakpoint, a suspended laptop).
  static constexpr uint64_t kMaxPeriodsBehind = 4;

  /// The deadline of the frame after the one that just ended at now_ns, for frames of period_ns
  /// (updates the schedule; no waiting). A change of period starts a new schedule.
  uint64_t Advance(uint64_t now_ns, uint64_t period_ns);
  /// Waits until the next frame of period_ns is due (Advance, then sleep). Returns at once when the loop
  /// is already late.
  void Wait(uint64_t period_ns);
  /// Forgets the schedule: the next frame counts from when it is asked for.
  void Reset() { deadline_ = 0; }

  /// The monotonic clock the pacer reads, in nanoseconds.
  static uint64_t Now();

 private:
  uint64_t deadline_ = 0;
  uint64_t period_ = 0;
};

}  // namespace engine
