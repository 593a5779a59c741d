// modules: game_rooms game_areas game_ui game_audio game_online
// The Card Chamber's frame, headless (logic, animation and physics; nothing drawn): the start scene's game
// manager and audio manager, then the real room 10 with the King's twenty cards in motion (three rings turned
// by their animators, every card spinning on its own and watched by the physics for the girl) and the girl
// walking back and forth along the east side, outside the rings. BM_CardChamberFrame runs whole frames of
// 1/60 s, the length of real play (about five physics steps in six frames); the counters give the time per
// frame and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationWatch.h"

#include <cstdlib>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/player/Player.h"
#include "game/rooms/royal/ShurikenCard.h"

namespace {

using namespace engine;
using game::GameManager;

constexpr int kCardChamber = 10;
constexpr double kFrame = 1.0 / 60;
constexpr int kPhaseFrames = 90;  // she walks north, then south, for a second and a half each

std::vector<game::ShurikenCard*> g_cards;

void OpenCardChamber() {
  Log::SetQuiet(true);
  HarnessOptions options;
  options.frame_seconds = FrameLengths::k60;
  Harness::Boot(options);
  game::SaveSystem::SetFolder(Paths::PersistentDataPath());
  game::SaveSystem::SetSyncToDisk(false);
  GameManager::instance = nullptr;
  if (!Harness::LoadBuildIndex(0) || !GameManager::instance) {
    Log::Error("the start scene did not load");
    std::abort();
  }
  GameManager& gm = *GameManager::instance.get();
  gm.StopAllRoutines();  // stay here: no menu a second later
  gm.plataforma = game::platform::windows;
  gm.instance_pos = game::InstanceDirPlayerPos::right;
  if (!Harness::LoadBuildIndex(kCardChamber) || !gm.current_player) {
    Log::Error("the Card Chamber did not load");
    std::abort();
  }
  g_cards.clear();
  for (const auto& go : World::Get().allObjects())
    if (auto* c = go->GetComponent<game::ShurikenCard>(); c && go->activeInHierarchy()) g_cards.push_back(c);
  if (g_cards.size() != 20) {
    Log::Error("the Card Chamber has " + std::to_string(g_cards.size()) + " cards in motion, not 20");
    std::abort();
  }
}

void Walk(long frame) {
  const long phase = frame / kPhaseFrames;
  Input::SetAxisOverride("Vertical", phase % 2 == 0 ? 0.6f : -0.6f);
}

void BM_CardChamberFrame(benchmark::State& state) {
  OpenCardChamber();
  long frame = 0;
  for (; frame < 2 * kPhaseFrames; ++frame) {  // warm: every pair the rings make has been met once
    Walk(frame);
    World::Get().Frame(kFrame);
  }
  const Vector2 card_was = g_cards.front()->transform().position().xy();
  long frames = 0;
  const long before = alloc_watch::g_count.load();
  for (auto _ : state) {
    Walk(frame++);
    World::Get().Frame(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(alloc_watch::g_count.load() - before) / static_cast<double>(std::max(frames, 1L)));
  state.counters["time_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (g_cards.front()->transform().position().xy() == card_was) state.SkipWithError("the rings did not turn");
  const game::Player* girl = GameManager::instance ? GameManager::instance->current_player.get() : nullptr;
  if (!girl || !girl->gameObject()->activeSelf()) state.SkipWithError("the girl died or left during the measure");
  Harness::Shutdown();
}
BENCHMARK(BM_CardChamberFrame);

}  // namespace
