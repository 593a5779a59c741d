/*
 * Keeps one process-wide list of calls that threads append to under a mutex and the main loop
 * drains by swapping it out. The NetSystem instance that triggers the draining is created and
 * registered with the World by Install, and Uninstall undoes both and drops the calls still
 * waiting.
 */
#include "engine/net/MainLoopQueue.h"

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> calls;
  std::vector<std::function<void()>> running;  // reused between frames
};

Queue& Q() {
  static Queue q;
  return q;
}

std::unique_ptr<NetSystem>& Installed() {
  static std::unique_ptr<NetSystem> s;
  return s;
}

}  // namespace

void MainLoopQueue::Post(std::function<void()> call) {
  std::lock_guard lock(Q().mutex);
  Q().calls.push_back(std::move(call));
}

void MainLoopQueue::RunPosted() {
  Queue& q = Q();
  {
    std::lock_guard lock(q.mutex);
    if (q.calls.empty()) return;
    // The calls run without the lock, so one of them may post again without deadlock.
    q.running.swap(q.calls);
  }
  for (auto& call : q.running) {
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error(std::string("a reply handler failed: ") + e.what());
    }
  }
  q.running.clear();
}

std::size_t MainLoopQueue::Waiting() {
  std::lock_guard lock(Q().mutex);
  return Q().calls.size();
}

void MainLoopQueue::Clear() {
  std::lock_guard lock(Q().mutex);
  Q().calls.clear();
}

void NetSystem::Install() {
  if (Installed()) return;
  Installed() = std::make_unique<NetSystem>();
  World::Get().AddSystem(Installed().get());
}

void NetSystem::Uninstall() {
  if (!Installed()) return;
  // Unregistered first, while the pointer is still valid.
  World::Get().RemoveSystem(Installed().get());
  Installed().reset();
  MainLoopQueue::Clear();
}

}  // namespace engine
