// modules: engine_core engine_data
// The engine core's costs: a frame of a busy scene, copying and destroying templates, resuming routines.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace engine {
namespace {

class Ticker : public Component {
 public:
  float value = 0;
  int ticks = 0;
  void Update() override { value += 1.0f; }
  void FixedUpdate() override { ++ticks; }
};
PORCELAIN_COMPONENT(Ticker) {
  t.Field("value", &Ticker::value);
  t.Field("ticks", &Ticker::ticks);
}

class Waiter : public Component {
 public:
  int resumes = 0;
  Routine Loop() {
    for (;;) {
      ++resumes;
      co_await NextFrame();
    }
  }
};
PORCELAIN_COMPONENT(Waiter) {}

// One frame at 60 frames per second (so 0.83 physics steps on average) of 1,000 objects, each with a
// component that has both an Update and a FixedUpdate. Goal: well under 0.2 ms.
void BM_FrameOf1000Objects(benchmark::State& state) {
  Log::SetQuiet(true);
  World::Reset();
  for (int i = 0; i < 1000; ++i) GameObject::Create("o")->AddComponent<Ticker>();
  for (int i = 0; i < 10; ++i) World::Get().Frame(1.0 / 60);
  for (auto _ : state) World::Get().Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  World::Reset();
}
BENCHMARK(BM_FrameOf1000Objects);

// Instantiate and Destroy of a ten-object template, a frame each time so the destroy happens. The object
// count and the registry must not grow: the counters report the numbers after the run.
void BM_InstantiateDestroy10(benchmark::State& state) {
  Log::SetQuiet(true);
  World::Reset();
  GameObject* tmpl = GameObject::Create("template");
  tmpl->SetActive(false);
  tmpl->AddComponent<Ticker>();
  for (int i = 0; i < 9; ++i) GameObject::Create("part", tmpl)->AddComponent<Ticker>();
  const size_t before = World::Get().objectCount();
  size_t peak = before;
  for (auto _ : state) {
    GameObject* copy = World::Get().Instantiate(*tmpl);
    copy->SetActive(true);
    peak = std::max(peak, World::Get().objectCount());
    Destroy(copy);
    World::Get().Frame(1.0 / 60);
  }
  state.counters["objects_before"] = static_cast<double>(before);
  state.counters["objects_after"] = static_cast<double>(World::Get().objectCount());
  state.counters["objects_peak"] = static_cast<double>(peak);
  World::Reset();
}
BENCHMARK(BM_InstantiateDestroy10)->Iterations(100000);

// Resuming 1,000 routines that wait a frame each: the cost per resume.
void BM_RoutineResume(benchmark::State& state) {
  Log::SetQuiet(true);
  World::Reset();
  std::vector<Waiter*> waiters;
  for (int i = 0; i < 1000; ++i) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Loop());
    waiters.push_back(w);
  }
  for (auto _ : state) World::Get().Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  World::Reset();
}
BENCHMARK(BM_RoutineResume);

}  // namespace
}  // namespace engine
