// modules: engine_input
// The once-per-frame input latch with the game's bindings, a held key, a touch and a recording running
// (the recorder writes and flushes one frame per call). Counts heap allocations in the measured frames.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationWatch.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"

namespace {

using namespace engine;

void BM_InputFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  Paths::SetDataDir(PORCELAIN_SOURCE_DIR "/data");
  InputSystem::LoadDefaultBindings();
  InputSystem::Reset();
  const bool record = state.range(0) != 0;
  std::string error;
  if (record && !InputRecorder::Start("/dev/null", {1, 0.02}, error)) state.SkipWithError(error.c_str());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  InputSystem::HandleEvent(key);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = finger.tfinger.y = 0.5f;
  InputSystem::HandleEvent(finger);
  InputSystem::BeginFrame();

  long frames = 0;
  float sum = 0;
  const long before = alloc_watch::g_count.load();
  for (auto _ : state) {
    InputSystem::BeginFrame();
    sum += Input::GetAxisRaw("Horizontal") + (Input::GetButtonDown("AButton") ? 1.0f : 0.0f);
    ++frames;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(alloc_watch::g_count.load() - before) / static_cast<double>(std::max(frames, 1L)));
  InputSystem::Reset();
}
BENCHMARK(BM_InputFrame)->Arg(0)->Arg(1)->ArgNames({"recording"});

}  // namespace
