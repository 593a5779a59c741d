// modules: game_core game_audio game_online game_player game_ui game_areas game_hazards game_rooms game_lint
// Every scene of the house that the scene list holds, from the first room on, run headless at 60 frames a
// second (logic, physics, animation, the interface's layout; no drawing): its steady frame while she stands
// where she comes in, timed over a minute of play (3600 frames), and the room change into it from the scene
// before it in the list (the frame in which the new room is built and its first frame, through the room's
// set-up). Goal: every room's steady frame under 0.5 ms. "stood" says she was still standing in the room at
// the end of the minute (the credits hand over to the menu in it). A room added to data/build.json is
// measured without a change here.
//
// The stories she has heard in a room (its narrations, the introduction) are marked heard, so she stands
// in the room as on a later visit rather than behind a text box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/areas/AreaData.h"
#include "game/core/GameManager.h"
#include "game/core/Progress.h"
#include "game/core/save/SaveSystem.h"
#include "game/player/Player.h"
#include "game/ui/TriggerTextActivator.h"
#include "game/ui/cinematic/CinematicActivator.h"

namespace {

using namespace engine;
using game::GameManager;

constexpr double kFrame = FrameLengths::k60;

struct Scene {
  int index;
  std::string name;
};

// The scene list as the game reads it, from the first room on.
std::vector<Scene> HouseScenes() {
  std::vector<Scene> out;
  std::ifstream in(Harness::SourceDataDir() + "/build.json");
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
  if (j.is_discarded() || !j.contains("scenes")) return out;
  for (const auto& e : j["scenes"]) {
    const int index = e.value("index", -1);
    if (index >= 2) out.push_back({index, e.value("name", std::string("?"))});
  }
  std::sort(out.begin(), out.end(), [](const Scene& a, const Scene& b) { return a.index < b.index; });
  return out;
}

// The start scene's managers, kept without the menu: the game manager's hand-over to the menu is stopped.
void BootTheGame() {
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
}

// The side she comes in from: the first side with a spawn point, else the set-up itself (a new game).
game::InstanceDirPlayerPos EntrySide() {
  const auto* area = World::Get().FindObjectOfType<game::AreaData>();
  if (!area) return game::InstanceDirPlayerPos::neutral;
  if (area->down) return game::InstanceDirPlayerPos::down;
  if (area->left) return game::InstanceDirPlayerPos::left;
  if (area->right) return game::InstanceDirPlayerPos::right;
  if (area->up) return game::InstanceDirPlayerPos::up;
  return game::InstanceDirPlayerPos::neutral;
}

// Enters the room as a player who has heard its stories: loaded once to find its sides and stories, then
// again from that side with them marked.
bool EnterHeard(int index) {
  GameManager& gm = *GameManager::instance.get();
  gm.instance_pos = game::InstanceDirPlayerPos::neutral;
  if (!Harness::LoadBuildIndex(index)) return false;
  const game::InstanceDirPlayerPos side = EntrySide();
  for (const auto& go : World::Get().allObjects()) {
    if (const auto* n = go->GetComponent<game::TriggerTextActivator>()) gm.SetFlag(n->index, true);
    if (const auto* c = go->GetComponent<game::CinematicActivator>()) gm.SetFlag(c->index_event, true);
  }
  gm.instance_pos = side;
  return Harness::LoadBuildIndex(index);
}

int LiveObjects() {
  int n = 0;
  for (const auto& go : World::Get().allObjects()) n += go->activeInHierarchy() ? 1 : 0;
  return n;
}

void SteadyFrame(benchmark::State& state, int index, const std::string& label) {
  state.SetLabel(label);
  BootTheGame();
  if (!EnterHeard(index)) {
    state.SkipWithError("the room did not load");
    return;
  }
  Harness::StepSeconds(3.0);  // the smoke gone, the room's routines in their stride
  const GameManager& gm = *GameManager::instance.get();
  if (World::Get().FindObjectOfType<game::AreaData>() && (!gm.current_player || gm.paused)) {
    state.SkipWithError("she is not free to walk in the room");
    return;
  }
  double longest = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    World::Get().Frame(kFrame);
    longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["longest_ms"] = longest * 1e3;
  state.counters["objects"] = LiveObjects();
  // 1 when the minute ended with her still standing in the room (nothing killed her, nothing took her away),
  // so the figure is the room's own frame and not a death screen's.
  const bool in_room = SceneManager::GetActiveScene().build_index == index;
  const bool standing = !World::Get().FindObjectOfType<game::AreaData>() ||
                        (gm.current_player && gm.current_player->gameObject()->activeInHierarchy());
  state.counters["stood"] = in_room && standing ? 1 : 0;
  Harness::Shutdown();
}

// The room change into the room from the scene before it in the list (the Vestibule from the Parlour): the
// frame in which the room is built (asked for by the frame before, as a passage does; the old room goes in
// it too) and the first frame it runs, timed together; each on its own in the counters.
void RoomChange(benchmark::State& state, int index, int from, const std::string& label) {
  state.SetLabel(label);
  BootTheGame();
  if (!EnterHeard(index)) {
    state.SkipWithError("the room did not load");
    return;
  }
  GameManager& gm = *GameManager::instance.get();
  const game::InstanceDirPlayerPos side = gm.instance_pos;
  double built = 0, first = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gm.instance_pos = game::InstanceDirPlayerPos::neutral;
    if (!Harness::LoadBuildIndex(from)) {
      state.SkipWithError("the room before it did not load");
      break;
    }
    Harness::StepSeconds(0.5);  // that room's own entry settled
    gm.instance_pos = side;
    World::Get().RequestSceneLoad(index);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    World::Get().Frame(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    World::Get().Frame(kFrame);
    const auto t2 = std::chrono::steady_clock::now();
    built += std::chrono::duration<double>(t1 - t0).count();
    first += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["build_frame_ms"] = built * 1e3 / n;
  state.counters["first_frame_ms"] = first * 1e3 / n;
  Harness::Shutdown();
}

const bool kRegistered = [] {
  const std::vector<Scene> scenes = HouseScenes();
  for (size_t k = 0; k < scenes.size(); ++k) {
    const Scene& s = scenes[k];
    const int from = scenes[k > 0 ? k - 1 : std::min<size_t>(1, scenes.size() - 1)].index;
    const std::string label = std::to_string(s.index) + " " + s.name;
    benchmark::RegisterBenchmark(("BM_SteadyFrame/" + std::to_string(s.index)).c_str(),
                                 [i = s.index, label](benchmark::State& st) { SteadyFrame(st, i, label); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(3600);  // a minute of play
    benchmark::RegisterBenchmark(("BM_RoomChange/" + std::to_string(s.index)).c_str(),
                                 [i = s.index, from, label](benchmark::State& st) { RoomChange(st, i, from, label); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(10);
  }
  return true;
}();

}  // namespace
