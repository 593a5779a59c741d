// modules: game_rooms game_areas game_ui game_audio game_online game_hazards
// Whole headless frames (logic and physics, no drawing) of the Garden of Small Stones at 60 frames a second
// while Teo's game runs with its largest wave in flight: six ghosts (two grey, four white) sent out of the
// open graves one after the other to the lit stump, the routine going on with its next waves, the mist,
// the crow, Teo, the fence and the girl standing aside in a corner of the orchard. So that the wave stays in
// the air for the whole measurement, a ghost about to reach its stump is carried back to its grave (outside
// the timing), as if it had only just risen; every other frame of the game runs as in play. Counts the heap
// allocations of the measured frames, after a minute of the game in which every pooled copy has been out once
// (its first outing binds its animator and fills its particles, once; that minute's count is reported apart).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationWatch.h"

#include <cstdlib>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/player/Player.h"
#include "game/rooms/graveyard/Area10_1Event.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"
#include "game/rooms/graveyard/Fantasmita.h"

namespace {

using namespace engine;
using game::GameManager;

constexpr double kFrame = FrameLengths::k60;
constexpr int kGarden = 13;

void EnterGarden() {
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
  gm.SetFlag(game::ProgressFlag::narration_garden, true);
  gm.instance_pos = game::InstanceDirPlayerPos::down;
  if (!Harness::LoadBuildIndex(kGarden)) {
    Log::Error("the garden did not load");
    std::abort();
  }
}

// The ghosts on their way to a stump (those flying home are about to go out).
int Incoming() {
  int n = 0;
  for (const auto& go : World::Get().allObjects())
    if (const auto* f = go->GetComponent<game::Fantasmita>(); f && go->activeInHierarchy() && !f->first_road && !f->dis) ++n;
  return n;
}

// A ghost near its stump goes back to its grave, to come in again.
void KeepTheWaveInTheAir() {
  for (const auto& go : World::Get().allObjects()) {
    auto* f = go->GetComponent<game::Fantasmita>();
    if (!f || !go->activeInHierarchy() || !f->target || !f->init) continue;
    const Vector3 at = go->transform().position(), to = f->target->transform().position();
    if (Vector2::Distance(at.xy(), to.xy()) < 0.8f) go->transform().SetPosition(f->init->transform().position());
  }
}

void BM_GardenLargestWaveFrame(benchmark::State& state) {
  EnterGarden();
  Harness::StepFrames(2);
  auto* teo = World::Get().Find("Teo")->GetComponent<game::Area10_1Event>();
  auto* puzzle = World::Get().Find("Puzzle")->GetComponent<game::Area10_1Puzzle>();
  // The largest wave of the garden's data, every time.
  size_t largest = 0;
  for (size_t i = 0; i < puzzle->oleadas.size(); ++i)
    if (puzzle->oleadas[i].tipo.size() > puzzle->oleadas[largest].tipo.size()) largest = i;
  const game::WaveFantasmita wave = puzzle->oleadas[largest];
  puzzle->oleadas = {wave};
  // As her yes on the panel does: his thanks, the fence, the game.
  teo->CallBackText();
  game::Player* girl = GameManager::instance->current_player.get();
  girl->rb2d->SetPosition({-3.6f, -1.9f});
  Harness::StepUntil(
      [&] {
        KeepTheWaveInTheAir();
        return Incoming() >= static_cast<int>(wave.tipo.size());
      },
      20.0);
  const long before_warm_up = alloc_watch::Count();
  for (int i = 0; i < 3600; ++i) {
    KeepTheWaveInTheAir();
    puzzle->error_num = 0;
    World::Get().Frame(kFrame);
  }
  const long warm_up_allocs = alloc_watch::Count() - before_warm_up;
  long frames = 0, allocs = 0, in_flight = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KeepTheWaveInTheAir();
    puzzle->error_num = 0;
    state.ResumeTiming();
    const long before = alloc_watch::Count();
    World::Get().Frame(kFrame);
    allocs += alloc_watch::Count() - before;
    ++frames;
    state.PauseTiming();
    in_flight += Incoming();
    state.ResumeTiming();
  }
  state.counters["ghosts_in_flight"] = benchmark::Counter(static_cast<double>(in_flight) / static_cast<double>(frames));
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
  state.counters["wave_size"] = static_cast<double>(wave.tipo.size());
  state.counters["allocs_first_minute"] = static_cast<double>(warm_up_allocs);
  Harness::Shutdown();
}
BENCHMARK(BM_GardenLargestWaveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
