// modules: game_player game_audio game_online
// The girl's movement step, run the way a room runs it: the start scene's game manager and audio manager,
// the real player template wearing the doll costume, and a touch joystick (phones) or the named axes
// (desktop) that walk her right, up-left and let go in turn, so the walk, stop, footstep and costume paths
// all run. BM_MovementStep calls the step alone; BM_WalkingFrame runs whole headless frames around it for
// context. Counts heap allocations in the measured steps (the goal for the step is none).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationWatch.h"

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/player/Player.h"

namespace {

using namespace engine;
using game::GameManager;
using game::Player;

struct Room {
  Player* player = nullptr;
  Joystick* stick = nullptr;
};

// The start scene, then a room with a joystick and the girl from her template.
Room MakeRoom(game::platform plat) {
  Log::SetQuiet(true);
  Harness::Boot();
  game::SaveSystem::SetFolder(Paths::PersistentDataPath());
  game::SaveSystem::SetSyncToDisk(false);
  GameManager::instance = nullptr;
  if (!Harness::LoadBuildIndex(0) || !GameManager::instance) {
    Log::Error("the start scene did not load");
    std::abort();
  }
  GameManager& gm = *GameManager::instance.get();
  gm.StopAllRoutines();  // stay here: no menu a second later
  gm.plataforma = plat;

  GameObject* stick_go = GameObject::Create("Stick");
  stick_go->AddComponent<RectLayout>()->size_delta = {200, 200};
  Room room;
  room.stick = stick_go->AddComponent<Joystick>();
  std::vector<std::string> errors;
  GameObject* tmpl = SceneLoader::LoadPrefab("prefabs/player.json", errors);
  if (!tmpl) {
    for (const auto& e : errors) Log::Error(e);
    std::abort();
  }
  room.player = Instantiate(*tmpl, Vector3{0, 0}, 0)->GetComponent<Player>();
  room.player->stick = room.stick;
  room.player->InitClothing();
  World::Get().Frame(0.02);  // first frame: Start, the first step, animator binding
  return room;
}

// One phase: 40 steps walking right, walking up-left, or let go, in turn.
constexpr int kPhaseSteps = 40;

void SetPhase(const Room& room, game::platform plat, long phase) {
  const long p = phase % 3;
  const float h = p == 0 ? 1.0f : (p == 1 ? -0.7f : 0.0f);
  const float v = p == 1 ? 0.7f : 0.0f;
  if (plat == game::platform::windows) {
    Input::SetAxisOverride("Horizontal", h);
    Input::SetAxisOverride("Vertical", v);
    World::Get().Frame(0.02);  // injection is latched at the start of a frame
  } else {
    room.stick->EndDrag();
    if (h != 0 || v != 0) room.stick->BeginDrag(0, {960.0f + 100.0f * h, 540.0f - 100.0f * v});
  }
}

void BM_MovementStep(benchmark::State& state) {
  const auto plat = static_cast<game::platform>(state.range(0));
  const Room room = MakeRoom(plat);
  for (long phase = 0; phase < 3; ++phase) {  // one round of every phase before measuring
    SetPhase(room, plat, phase);
    for (int i = 0; i < kPhaseSteps; ++i) room.player->FixedUpdate();
  }
  long phase = 0, steps = 0, allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetPhase(room, plat, phase++);
    const long before = alloc_watch::g_count.load();
    state.ResumeTiming();
    for (int i = 0; i < kPhaseSteps; ++i) room.player->FixedUpdate();
    state.PauseTiming();
    allocations += alloc_watch::g_count.load() - before;
    steps += kPhaseSteps;
    state.ResumeTiming();
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(std::max(steps, 1L)));
  state.counters["time_per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(plat == game::platform::windows ? "windows: named axes" : "android: touch joystick");
  Harness::Shutdown();
}
BENCHMARK(BM_MovementStep)->Arg(static_cast<int>(game::platform::android))->Arg(static_cast<int>(game::platform::windows));

void BM_WalkingFrame(benchmark::State& state) {
  const Room room = MakeRoom(game::platform::android);
  for (long i = 0; i < 3 * kPhaseSteps; ++i) {
    if (i % kPhaseSteps == 0) SetPhase(room, game::platform::android, i / kPhaseSteps);
    World::Get().Frame(0.02);
  }
  long frames = 0;
  const long before = alloc_watch::g_count.load();
  for (auto _ : state) {
    if (frames % kPhaseSteps == 0) SetPhase(room, game::platform::android, frames / kPhaseSteps);
    World::Get().Frame(0.02);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(alloc_watch::g_count.load() - before) / static_cast<double>(std::max(frames, 1L)));
  Harness::Shutdown();
}
BENCHMARK(BM_WalkingFrame);

}  // namespace
