#include "engine/platform/FramePacer.h"

#include <chrono>
#include <thread>

#if defined(__linux__) || defined(__APPLE__) || defined(__unix__)
#include <cerrno>
#include <ctime>
#define PORCELAIN_ABSOLUTE_SLEEP 1
#endif

namespace engine {

uint64_t FramePacer::Now() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

uint64_t FramePacer::Advance(uint64_t now, uint64_t period) {
  if (period == 0) return now;
  if (deadline_ == 0 || period != period_ || now > deadline_ + period * kMaxPeriodsBehind) deadline_ = now;
  period_ = period;
  deadline_ += period;
  return deadline_;
}

namespace {

// Sleeps until the monotonic clock reads at least target (the clock of std::chrono::steady_clock).
void SleepUntil(uint64_t target) {
#if defined(PORCELAIN_ABSOLUTE_SLEEP) && defined(__linux__)
  // steady_clock is CLOCK_MONOTONIC on Linux; an absolute sleep is not lengthened by the time it took to
  // ask for it, nor by being woken and put back to sleep.
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(target / 1'000'000'000u);
  ts.tv_nsec = static_cast<long>(target % 1'000'000'000u);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
#else
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(target)));
#endif
}

}  // namespace

void FramePacer::Wait(uint64_t period) {
  const uint64_t deadline = Advance(Now(), period);
  const uint64_t now = Now();
  if (now >= deadline) return;
  if (deadline - now > kSpinNanoseconds) SleepUntil(deadline - kSpinNanoseconds / 2);
  while (Now() < deadline) {
  }
}

}  // namespace engine
