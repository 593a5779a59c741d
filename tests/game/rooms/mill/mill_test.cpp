// The Mill Garden's clockwork: the horse walks its points in order and round again for ever, killing her
// on contact; the sails turn at their speed; the gate's knives whirl until the King has given his crown
// (flag 11) and are gone from then on, on every visit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/rooms/mill/Area6Event.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;

class MillRoom : public RoomTest {
 protected:
  void Open() {
    LoadRoom("mill_room.json");
    if (HasFatalFailure()) return;
    mill = FindComponent<Area6Event>("Mill");
    horse = FindPath("Horse");
  }
  Vector2 HorseAt() const { return horse->transform().position().xy(); }

  Area6Event* mill = nullptr;
  engine::GameObject* horse = nullptr;
};

TEST_F(MillRoom, TheHorseVisitsItsPointsInOrderAndWrapsAtItsSpeed) {
  Open();
  if (HasFatalFailure()) return;
  const std::vector<Vector2> points = {{2, 0}, {2, -2}, {0, 2}};
  std::vector<int> visits;
  double first_arrival = -1, t = 0;
  while (visits.size() < 7 && t < 20.0) {
    StepFrames(1);
    t += Harness::frameSeconds();
    EXPECT_EQ(horse->transform().position().z, 0.0f);
    for (int i = 0; i < 3; ++i) {
      if (HorseAt() == points[static_cast<size_t>(i)] && (visits.empty() || visits.back() != i)) {
        visits.push_back(i);
        if (first_arrival < 0) first_arrival = t;
      }
    }
  }
  EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_NEAR(first_arrival, 1.0, 0.05) << "two units at two units a second";
  EXPECT_EQ(mill->start_pos, 0) << "the last arrival was at the first point again";
}

TEST_F(MillRoom, TheSailsTurnAtTheirSpeedAndTheHorseKillsHerOnContact) {
  Open();
  if (HasFatalFailure()) return;
  engine::GameObject* sails = FindPath("Sails");
  StepSeconds(2.0);
  EXPECT_NEAR(sails->transform().rotation(), 50.0f, 1.0f) << "25 degrees a second, counter-clockwise";

  // She steps onto the horse's next point and waits for it.
  Player* girl = gm->current_player.get();
  ASSERT_NE(girl, nullptr);
  const engine::GameObject* next = mill->points.at(static_cast<size_t>(mill->start_pos)).get();
  girl->transform().SetPosition(next->transform().position() + engine::Vector3{0, 0.3f, 0});
  ASSERT_TRUE(Harness::StepUntil([girl] { return !girl->gameObject()->activeSelf(); }, 5.0))
      << "the horse walked through her";
  EXPECT_TRUE(gm->ui_level_current->die_screen->activeSelf());
}

TEST_F(MillRoom, TheGateKnivesWhirlUntilFlag11AndAreGoneOnEveryVisitAfter) {
  Open();
  if (HasFatalFailure()) return;
  SilenceEffects();
  StepFrames(2);
  EXPECT_TRUE(FindPath("Knives")->activeSelf());
  EXPECT_TRUE(Playing(Sfx::knife_fly)) << "the knives whirr";

  // Flag 11 set elsewhere (the King's crown) while she is here: they stay until she comes back.
  gm->SetFlag(ProgressFlag::king_gave_crown, true);
  StepFrames(2);
  EXPECT_TRUE(FindPath("Knives")->activeSelf());

  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit == 0 ? "the next visit" : "a later one");
    Open();
    if (HasFatalFailure()) return;
    SilenceEffects();
    StepFrames(2);
    EXPECT_FALSE(FindPath("Knives")->activeSelf());
    EXPECT_FALSE(Playing(Sfx::knife_fly));
  }
}

}  // namespace
}  // namespace game
