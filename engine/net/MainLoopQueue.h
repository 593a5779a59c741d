#pragma once
/// Work handed to the main loop from other threads: each posted call runs on the main thread at the start
/// of a later frame (the net system's BeginFrame), in the order posted. The only door from a worker thread
/// into the world.
#include <cstddef>
#include <functional>

#include "engine/core/World.h"

namespace engine {

class MainLoopQueue {
 public:
  /// Thread-safe.
  static void Post(std::function<void()> call);
  /// Runs every call posted so far (main thread). Calls posted while it runs wait for the next frame.
  static void RunPosted();
  /// How many calls wait for the next frame (thread-safe).
  static std::size_t Waiting();
  /// Forgets every waiting call (the world is being reset).
  static void Clear();
};

/// Runs the posted calls in each frame; installed with the headless systems.
class NetSystem : public WorldSystem {
 public:
  static void Install();
  static void Uninstall();
  void BeginFrame() override { MainLoopQueue::RunPosted(); }
  void OnWorldReset() override { MainLoopQueue::Clear(); }
};

}  // namespace engine
