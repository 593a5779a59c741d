// Routines are the game's timers: which clock a wait counts, and when a routine stops, decide the
// pace of every text, transition and puzzle.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace engine {
namespace {

class Timer : public Component {
 public:
  int done = 0;
  int steps = 0;
  int calls = 0;
  Routine Game(double s) {
    co_await WaitForSeconds(s);
    ++done;
  }
  Routine Real(double s) {
    co_await WaitForSecondsRealtime(s);
    ++done;
  }
  Routine CountSteps(int n) {
    for (int i = 0; i < n; ++i) {
      ++steps;
      co_await WaitForFixedUpdate();
    }
    ++done;
  }
  Routine Parent(int n) {
    co_await StartRoutine(CountSteps(n));
    ++done;
  }
  Routine DeactivateSelf() {
    co_await NextFrame();
    gameObject()->SetActive(false);
    ++done;  // still runs: the routine is only stopped once it suspends
    co_await NextFrame();
    ++done;  // never reached
  }
  Routine Throws() {
    co_await NextFrame();
    std::vector<int> v;
    (void)v.at(3);
  }
  void D() { ++calls; }
};
PORCELAIN_COMPONENT(Timer) { t.Method("D", &Timer::D); }

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Log::SetQuiet(true);
    timer = GameObject::Create("t")->AddComponent<Timer>();
  }
  void TearDown() override { World::Reset(); }
  void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
  Timer* timer = nullptr;
};

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScaleAndRealTimeDoesNot) {
  struct Case {
    float scale;
    int frames_game_done;  // frames of 0.02 s real time until a 1 s game-time wait ends; -1 never (in 200)
  };
  for (const Case c : {Case{1.0f, 50}, Case{0.5f, 100}, Case{0.0f, -1}}) {
    SetUp();
    Time::SetTimeScale(c.scale);
    timer->StartRoutine(timer->Game(1.0));
    timer->StartRoutine(timer->Real(1.0));
    int game_done_at = -1, real_done_at = -1;
    for (int f = 1; f <= 200; ++f) {
      const int before = timer->done;
      Frames(1);
      if (timer->done > before) {
        // Two routines may finish in one frame; attribute by elapsed clocks.
        if (real_done_at < 0 && Time::realtimeSinceStartup() >= 1.0 - 1e-9) real_done_at = f;
        if (game_done_at < 0 && Time::time() >= 1.0 - 1e-9) game_done_at = f;
      }
    }
    EXPECT_EQ(real_done_at, 50) << "scale " << c.scale;
    EXPECT_EQ(game_done_at, c.frames_game_done) << "scale " << c.scale;
  }
}

TEST_F(RoutineTest, FixedUpdateWaitAdvancesOncePerPhysicsStepAndParentWaitsForChild) {
  timer->StartRoutine(timer->Parent(10));
  EXPECT_EQ(timer->steps, 1);  // the first pass runs during the call
  Frames(9);
  EXPECT_EQ(timer->steps, 10);
  EXPECT_EQ(timer->done, 0);
  Frames(1);
  EXPECT_EQ(timer->done, 2);  // child, then the parent at once
  // Two physics steps in one frame resume the routine twice.
  timer->StartRoutine(timer->CountSteps(3));
  Frames(1, 0.04);
  EXPECT_EQ(timer->steps, 13);
}

TEST_F(RoutineTest, DeactivatingItsObjectStopsTheRoutineAtItsNextWait) {
  timer->StartRoutine(timer->DeactivateSelf());
  Frames(3);
  EXPECT_EQ(timer->done, 1);
  timer->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(timer->done, 1);
  EXPECT_EQ(RoutineScheduler::LiveCount(), 0u);
}

TEST_F(RoutineTest, DisablingStopsRoutinesAndInvokesAndStartOnInactiveFails) {
  timer->StartRoutine(timer->Game(0.1));
  timer->Invoke("D", 0.1f);
  EXPECT_TRUE(timer->IsInvoking("D"));
  timer->SetEnabled(false);
  Frames(20);
  EXPECT_EQ(timer->done, 0);
  EXPECT_EQ(timer->calls, 0);
  EXPECT_FALSE(timer->StartRoutine(timer->Game(0.1)).IsRunning());
  timer->SetEnabled(true);
  timer->Invoke("D", 0.1f);
  Frames(4);
  EXPECT_EQ(timer->calls, 0);
  Frames(2);
  EXPECT_EQ(timer->calls, 1);
  timer->Invoke("D", 0.1f);
  timer->CancelInvoke();
  Frames(10);
  EXPECT_EQ(timer->calls, 1);
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
  Log::SetCapture(20);
  timer->StartRoutine(timer->Throws());
  timer->StartRoutine(timer->Game(0.1));
  Frames(10);
  EXPECT_EQ(timer->done, 1);
  EXPECT_NE(Log::Captured().find("stopped"), std::string::npos);
  Log::SetCapture(0);
}

TEST_F(RoutineTest, SceneUnloadStopsRoutinesOfItsObjects) {
  timer->StartRoutine(timer->Game(5));
  GameObject* keep = GameObject::Create("keep");
  DontDestroyOnLoad(keep);
  auto* kept = keep->AddComponent<Timer>();
  kept->StartRoutine(kept->Game(0.1));
  World::Get().DestroyImmediate(timer->gameObject());
  EXPECT_EQ(RoutineScheduler::LiveCount(), 1u);
  Frames(10);
  EXPECT_EQ(kept->done, 1);
}

}  // namespace
}  // namespace engine
