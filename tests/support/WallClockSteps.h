#pragma once
// Frames stepped on the virtual clock until something that happens on the wall clock (a reply from a server
// on another thread) has come: the virtual seconds of Harness::StepUntil would run out long before it.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/app/Harness.h"

namespace test_support {

/// Steps frames until cond holds, for at most wall_seconds of real time; the frames stepped in frames_out.
inline bool StepUntilWall(const std::function<bool()>& cond, int* frames_out = nullptr, double wall_seconds = 8) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall_seconds);
  int frames = 0;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Harness::StepFrames(1);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (frames_out) *frames_out = frames;
  return true;
}

}  // namespace test_support
