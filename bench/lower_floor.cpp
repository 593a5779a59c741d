// modules: game_rooms game_areas game_ui game_audio game_online game_hazards
// Whole headless frames (logic and physics, no drawing) of two rooms of the lower floor at 60 frames a
// second, as they run in play: the Powder Boudoir with its hatpins in flight (a release every 36 frames,
// six or seven pins crossing the room) and the Bear Nursery with Mister Button's knife hunting a bear
// across the quilt. The girl stands at the room's entrance; the narrations are heard already. Counts the
// heap allocations of the measured frames, and apart from them those of the frames in which a hatpin is
// released (each release copies the pin's template, which allocates by design). The frame in which a pin
// goes into the east wall is counted with the others: destroying an object costs the world a few small
// allocations, once per pin.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationWatch.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/hazards/Knife.h"
#include "game/hazards/SpikeInstancer.h"
#include "game/hazards/SpikeMove.h"
#include "game/rooms/bears/Bear.h"

namespace {

using namespace engine;
using game::GameManager;

constexpr double kFrame = FrameLengths::k60;
constexpr int kBoudoir = 8, kNursery = 7;

// The start scene's managers (kept: no menu), then a room entered from the given side.
void EnterRoom(int room, game::InstanceDirPlayerPos side, game::ProgressFlag heard) {
  Log::SetQuiet(true);
  HarnessOptions options;
  options.frame_seconds = kFrame;
  Harness::Boot(options);
  game::SaveSystem::SetFolder(Paths::PersistentDataPath());
  game::SaveSystem::SetSyncToDisk(false);
  GameManager::instance = nullptr;
  if (!Harness::LoadBuildIndex(0) || !GameManager::instance) {
    Log::Error("the start scene did not load");
    std::abort();
  }
  GameManager& gm = *GameManager::instance.get();
  gm.StopAllRoutines();
  gm.plataforma = game::platform::windows;
  gm.SetFlag(heard, true);
  gm.instance_pos = side;
  if (!Harness::LoadBuildIndex(room)) {
    Log::Error("room " + std::to_string(room) + " did not load");
    std::abort();
  }
}

int LivePins() {
  int n = 0;
  for (const auto& go : World::Get().allObjects())
    if (go->activeInHierarchy() && go->GetComponent<game::SpikeMove>()) ++n;
  return n;
}

void BM_BoudoirHatpinsFrame(benchmark::State& state) {
  EnterRoom(kBoudoir, game::InstanceDirPlayerPos::right, game::ProgressFlag::narration_boudoir);
  Harness::StepSeconds(5.0);  // the lane fills: pins from the hat stand all the way to the east wall
  const auto* spawner = World::Get().FindObjectOfType<game::SpikeInstancer>();
  long frames = 0, releases = 0, allocs_releasing = 0, allocs_other = 0, pins = 0;
  for (auto _ : state) {
    const bool releasing = spawner->cont >= spawner->time;  // this frame's LateUpdate copies a pin
    const long before = alloc_watch::Count();
    World::Get().Frame(kFrame);
    const long made = alloc_watch::Count() - before;
    (releasing ? allocs_releasing : allocs_other) += made;
    releases += releasing ? 1 : 0;
    ++frames;
    state.PauseTiming();
    pins += LivePins();
    state.ResumeTiming();
  }
  state.counters["pins_in_flight"] = benchmark::Counter(static_cast<double>(pins) / static_cast<double>(frames));
  state.counters["allocs_per_other_frame"] =
      benchmark::Counter(static_cast<double>(allocs_other) / static_cast<double>(std::max(frames - releases, 1L)));
  state.counters["allocs_per_release"] =
      benchmark::Counter(static_cast<double>(allocs_releasing) / static_cast<double>(std::max(releases, 1L)));
  Harness::Shutdown();
}
BENCHMARK(BM_BoudoirHatpinsFrame)->Unit(benchmark::kMicrosecond);

void BM_NurseryKnifeChasingFrame(benchmark::State& state) {
  EnterRoom(kNursery, game::InstanceDirPlayerPos::left, game::ProgressFlag::narration_bear_nursery);
  Harness::StepFrames(2);
  GameObject* button_go = World::Get().Find("MisterButton");
  GameObject* rug = World::Get().Find("RedRug");
  auto* button = button_go ? button_go->GetComponent<game::Bear>() : nullptr;
  if (!button || !rug) {
    Log::Error("the nursery has no Mister Button or red rug");
    std::abort();
  }
  // As her step onto his rug does: he wakes, waddles to its middle and arms his knife.
  button->ActivateBear();
  button->MoveToPlace(rug);
  auto* knife = button->knife->GetComponent<game::Knife>();
  Harness::StepUntil([knife] { return knife->attack && knife->target; }, 10.0);
  Harness::StepSeconds(0.5);
  long frames = 0, allocs = 0;
  for (auto _ : state) {
    // Keep the hunt going: a bear the blade is about to reach is carried back across the quilt first.
    state.PauseTiming();
    if (GameObject* prey = knife->target.get()) {
      const Vector3 at = prey->transform().position();
      if (Vector3::Distance(at, knife->transform().position()) < 1.0f)
        prey->transform().SetPosition({at.x < 0 ? 3.3f : -4.5f, at.y, 0});
    }
    state.ResumeTiming();
    const long before = alloc_watch::Count();
    World::Get().Frame(kFrame);
    allocs += alloc_watch::Count() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
  state.counters["bears_left"] = static_cast<double>(knife->List_bear_is_null() ? 0 : 1);
  Harness::Shutdown();
}
BENCHMARK(BM_NurseryKnifeChasingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
