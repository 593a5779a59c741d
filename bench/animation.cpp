// modules: engine_anim
// The animation step of a room: the girl walking and turning, a talking sign, the smoke overlay, 8 doors
// and 40 wobbling decorations, each with the children its controller names. Counts heap allocations in the
// measured frames (the goal is none).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationWatch.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

// Builds one animated object: a root with a sprite, one direct child with a sprite for each name
// in the list, and an Animator on the root. A controller that fails to load is logged and ends the
// program, so callers use the result without a null check.
Animator* Make(const char* controller, const char* name, std::initializer_list<const char*> children) {
  std::string error;
  const AnimatorController* c = AnimatorController::Load(controller, error);
  if (!c) {
    Log::Error(error);
    std::abort();
  }
  GameObject* go = GameObject::Create(name);
  go->AddComponent<SpriteRenderer>();
  for (const char* child : children) GameObject::Create(child, go)->AddComponent<SpriteRenderer>();
  Animator* a = go->AddComponent<Animator>();
  a->controller = c;
  return a;
}

void BM_RoomAnimationFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  // The library may call this function several times with growing iteration counts, so each call
  // starts from an empty world.
  World::Reset();
  Paths::SetDataDir(PORCELAIN_SOURCE_DIR "/data");
  Paths::SetAssetsDir(PORCELAIN_SOURCE_DIR "/assets");
  Animator* girl = Make("animations/girl.json", "girl", {});
  Make("animations/sign_mouth.json", "sign", {"Mouth"});
  Animator* smoke = Make("animations/smoke.json", "humo", {"Smoke"});
  Animator* doors[8];
  for (auto& d : doors) d = Make("animations/door.json", "door", {"Leaf", "Doorway", "Solid"});
  Animator* things[40];
  for (auto& t : things) t = Make("animations/action_wobble.json", "vase", {"Sprite"});
  World::Get().Frame(0.02);  // binds every animator once

  long frame = 0;
  // Read after the set-up and the binding frame, so their allocations stay out of the result.
  const long before = alloc_watch::g_count.load();
  for (auto _ : state) {
    // One degree a frame, in radians: at frame 90 the angle is about 1.57, so DirX is near 0 and
    // DirY near 1.
    const float angle = static_cast<float>(frame % 360) * 0.0174533f;
    // Walks for frames 0 to 69 of each hundred and stands for 70 to 99, so both states and the
    // changes between them are measured.
    girl->SetBool("walk", frame % 100 < 70);
    girl->SetFloat("DirX", std::cos(angle));
    girl->SetFloat("DirY", std::sin(angle));
    // Frame 0 meets all three conditions, so the first measured frame sets every kind of trigger
    // at once.
    if (frame % 50 == 0) things[frame % 40]->SetTrigger("action");
    if (frame % 200 == 0) doors[frame % 8]->SetTrigger("open");
    if (frame % 300 == 0) smoke->SetTrigger("end");
    World::Get().Frame(0.02);
    ++frame;
  }
  // The count is read before the reset below, which keeps the teardown out of it; the floor of 1
  // prevents a division by zero.
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(alloc_watch::g_count.load() - before) / static_cast<double>(std::max(frame, 1L)));
  World::Reset();
}
BENCHMARK(BM_RoomAnimationFrame);

}  // namespace
