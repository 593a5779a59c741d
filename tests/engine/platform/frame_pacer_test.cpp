// The frame pacer's schedule: deadlines fixed to the start, late frames not pushing later ones back, a
// fresh start after a stall, and a wait never ending before its deadline.
#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using engine::FramePacer;

namespace {

constexpr uint64_t kPeriod = 16'666'667;  // 60 frames a second

TEST(FramePacerTest, DeadlinesStayOnTheStartsGridWhateverEachFrameTook) {
  FramePacer pacer;
  const uint64_t start = 1'000'000'000;
  EXPECT_EQ(pacer.Advance(start, kPeriod), start + kPeriod);
  // Frames that end early, on time and late (but not by several periods) are each due one period after
  // the previous deadline, not after they ended.
  const uint64_t ends[] = {start + kPeriod + 2'000, start + 2 * kPeriod + 5'000'000, start + 3 * kPeriod + 15'000'000,
                           start + 4 * kPeriod - 1'000};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(pacer.Advance(ends[k], kPeriod), start + (k + 2) * kPeriod) << "frame " << k;
}

TEST(FramePacerTest, AStallStartsANewScheduleAndSoDoesANewPeriodOrAReset) {
  FramePacer pacer;
  const uint64_t start = 5'000'000'000;
  pacer.Advance(start, kPeriod);
  // Far behind (a breakpoint, a suspended machine): no burst of catch-up frames.
  const uint64_t after_stall = start + 50 * kPeriod;
  EXPECT_EQ(pacer.Advance(after_stall, kPeriod), after_stall + kPeriod);
  // A new frame rate counts from now.
  const uint64_t half = kPeriod * 2;
  EXPECT_EQ(pacer.Advance(after_stall + 10, half), after_stall + 10 + half);
  pacer.Reset();
  EXPECT_EQ(pacer.Advance(after_stall + 77, half), after_stall + 77 + half);
}

TEST(FramePacerTest, AWaitEndsAtItsDeadlineNotBefore) {
  FramePacer pacer;
  const uint64_t period = 2'000'000;  // 2 ms
  pacer.Wait(period);                 // the first wait starts the schedule
  uint64_t before = FramePacer::Now();
  for (int k = 0; k < 3; ++k) {
    pacer.Wait(period);
    const uint64_t now = FramePacer::Now();
    EXPECT_GT(now, before);
    before = now;
  }
  // Three periods after the schedule's first deadline at the earliest.
  FramePacer fresh;
  const uint64_t t0 = FramePacer::Now();
  fresh.Wait(period);
  fresh.Wait(period);
  EXPECT_GE(FramePacer::Now(), t0 + 2 * period);
}

}  // namespace
