// The rooms' movers: the hatpin spawner's release frames and heights, straight movers that return or are
// removed at their limit, a drifter that lands exactly on its goal, a doll's head asleep and awake, and a
// kill zone armed and not.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hazards/AttackTrigger.h"
#include "game/hazards/Doll_head.h"
#include "game/hazards/SpikeInstancer.h"
#include "game/hazards/SpikeMove.h"
#include "tests/game/hazards/HazardRoom.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector3;

// Loads the movers' fixture room afresh for each test, then steps it frame by frame and compares
// positions with the distance a mover covers in a 0.02 s step. Loading already runs one frame, so
// whatever is active in the fixture has moved once before a test first looks at it. The spawner is
// different: its tests set its fields first and then switch it on, which makes the next frame its
// first. Objects are found by name, so the names here and in the fixture must agree.
class Movers : public HazardRoom {
 protected:
  void SetUp() override {
    HazardRoom::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be checked
    // here before the room is loaded.
    if (HasFatalFailure()) return;
    LoadHazards("movers.json");
  }
  // Pins marked for destruction are left out, so a pin drops out of the count as soon as it is
  // removed.
  static std::vector<engine::GameObject*> Pins() { return Named("Hatpin"); }
};

// The spawner counts frames, not time: a release every `time` + 1 frames, none before the count is full.
TEST_F(Movers, TheSpawnerReleasesEveryTimePlusOneFramesFromItsOwnLocalX) {
  struct Case {
    int time;
    std::vector<int> release_frames;  // 1 = the spawner's first frame
  };
  // With time 3 the count fills during frames 1 to 3 and the pin comes on frame 4, then again on
  // frame 8; with time 0 every frame releases one.
  for (const Case& c : {Case{0, {1, 2, 3, 4, 5, 6, 7, 8}}, Case{3, {4, 8}}, Case{1, {2, 4, 6, 8}}}) {
    SCOPED_TRACE("time " + std::to_string(c.time));
    // All cases share one loaded room. Pins left from the case before would look like a release on
    // frame 1, since `before` starts at 0.
    for (engine::GameObject* pin : Pins()) engine::World::Get().DestroyImmediate(pin);
    engine::GameObject* go = Inactive("Spawner");
    auto* spawner = go->GetComponent<SpikeInstancer>();
    spawner->time = c.time;
    spawner->cont = 0;
    go->SetActive(true);
    std::vector<int> released;
    size_t before = 0;
    for (int frame = 1; frame <= 8; ++frame) {
      StepFrames(1);
      const std::vector<engine::GameObject*> pins = Pins();
      if (pins.size() > before) {
        released.push_back(frame);
        EXPECT_EQ(pins.size(), before + 1) << "one pin per release";
        // Released at the end of the frame: it has not moved yet.
        EXPECT_EQ(pins.back()->transform().position().x, -6.0f);
        EXPECT_EQ(pins.back()->transform().rotation(), 0.0f);
      }
      before = pins.size();
    }
    EXPECT_EQ(released, c.release_frames);
    // Switched off so that the next case can set `time` and `cont` before the spawner runs again.
    go->SetActive(false);
  }
}

TEST_F(Movers, ReleasesFallBetweenTheHeightsBothIncludedAndAtTheOneHeightWhenTheyMeet) {
  engine::GameObject* go = Inactive("Spawner");
  auto* spawner = go->GetComponent<SpikeInstancer>();
  spawner->time = 0;
  go->SetActive(true);
  StepFrames(40);
  std::vector<engine::GameObject*> pins = Pins();
  ASSERT_EQ(pins.size(), 40u);
  for (engine::GameObject* pin : pins) EXPECT_EQ(pin->transform().position().y, 4.0f);

  // Cleared so that the second count and its height checks cover only pins released with the new
  // range.
  for (engine::GameObject* pin : pins) engine::World::Get().DestroyImmediate(pin);
  spawner->min = 1.5f;
  spawner->max = 5.5f;
  StepFrames(60);
  pins = Pins();
  // A pin flies 0.08 units a frame, so after sixty frames the oldest is still under 4.8 units from
  // its start at -6. None has reached the wall, and the count equals the number of releases.
  ASSERT_EQ(pins.size(), 60u);
  float low = 99, high = -99;
  for (engine::GameObject* pin : pins) {
    const float y = pin->transform().position().y;
    EXPECT_GE(y, 1.5f);
    EXPECT_LE(y, 5.5f);
    low = std::min(low, y);
    high = std::max(high, y);
  }
  // The two bounds mark the lowest and highest quarter of the range 1.5 to 5.5. Sixty even draws
  // would all miss one given quarter about 3 times in 100 million.
  EXPECT_LT(low, 2.5f) << "sixty draws all in the upper part";
  EXPECT_GT(high, 4.5f) << "sixty draws all in the lower part";
}

TEST_F(Movers, AReleasedHatpinFliesEastAndIsGoneAtTheWall) {
  engine::GameObject* go = Inactive("Spawner");
  // The count starts full, so the first frame releases a pin and no other would follow for 1001
  // frames.
  go->GetComponent<SpikeInstancer>()->time = 1000;
  go->GetComponent<SpikeInstancer>()->cont = 1000;
  go->SetActive(true);
  StepFrames(1);
  go->SetActive(false);
  ASSERT_EQ(Pins().size(), 1u);
  engine::GameObject* pin = Pins().front();
  StepFrames(10);
  EXPECT_NEAR(pin->transform().position().x, -6.0f + 4.0f * 0.02f * 10, 1e-4);
  // From -6 to the wall at 7.9 at 4 units a second: a little under 3.5 s.
  StepSeconds(3.5);
  // With the ten frames above, 3.7 s have passed, while the 13.9 units to the wall take 3.475 s.
  EXPECT_TRUE(Pins().empty());
}

TEST_F(Movers, AReturningMoverStartsOverAtItsPointAndAPlainOneIsRemoved) {
  engine::GameObject* returner = Find("Returner");
  float furthest = 0;
  bool jumped = false;
  for (int step = 0; step < 40 && !jumped; ++step) {
    StepFrames(1);
    const Vector3 p = returner->transform().position();
    // A negative x is read as the jump, so the fixture must start this mover at 0 or further east.
    if (p.x < 0) {
      jumped = true;
      EXPECT_EQ(p, Vector3(-2, 2, 0)) << "it starts over exactly at its point";
    } else {
      furthest = std::max(furthest, p.x);
    }
  }
  EXPECT_TRUE(jumped) << "the returning mover never reached its limit";
  // At 0.1 a frame the last position seen before the jump lies within one step of 3, such as 2.9.
  // The step that reaches the limit also jumps back, so 3 itself is never seen.
  EXPECT_LT(furthest, 3.0f) << "a mover at its limit is already back";
  EXPECT_GT(furthest, 2.85f);
  StepFrames(5);
  EXPECT_NEAR(returner->transform().position().x, -2.0f + 5 * 0.1f, 1e-4) << "and runs again";

  // The runner needs no steps of its own: it covered its way during the frames stepped for the
  // returner.
  EXPECT_EQ(engine::World::Get().Find("Runner"), nullptr) << "the plain mover reached 3 and was removed";
}

TEST_F(Movers, AReturningMoverWhoseStartLiesBeyondItsLimitJumpsBackAtEveryStep) {
  engine::GameObject* stubborn = Find("Stubborn");
  for (int step = 0; step < 5; ++step) {
    StepFrames(1);
    EXPECT_EQ(stubborn->transform().position(), Vector3(4, 3, 0)) << "step " << step;
  }
}

TEST_F(Movers, TheDrifterLandsExactlyOnItsGoalAndIsBackAtItsStartOneStepLater) {
  engine::GameObject* boat = Find("Boat");
  const Vector3 start{-5, -1, 0}, goal{-3.3f, -0.23f, 0};
  // Start and goal are about 1.866 apart, which at 0.026 a step is 71 full steps and a shorter
  // last one. Landing exactly therefore needs that last step cut to the distance left, and the
  // check on each step is an upper bound, not an equality.
  const float step_length = 1.3f * 0.02f;
  // The first frame of the fixture ran one step already.
  Vector3 last = boat->transform().position();
  int landed_at = -1;
  for (int step = 0; step < 200 && landed_at < 0; ++step) {
    StepFrames(1);
    const Vector3 p = boat->transform().position();
    EXPECT_LE(Vector3::Distance(p, last), step_length + 1e-5f) << "step " << step;
    if (p.x == goal.x && p.y == goal.y) landed_at = step;
    last = p;
  }
  ASSERT_GE(landed_at, 0) << "the drifter never stood exactly on its goal; it is at (" << last.x << ", " << last.y << ")";
  StepFrames(1);
  EXPECT_EQ(boat->transform().position(), start);
  StepFrames(1);
  EXPECT_NEAR(Vector3::Distance(boat->transform().position(), start), step_length, 1e-5f) << "and drifts again";
}

TEST_F(Movers, ADollsHeadNeverWokenNeitherTurnsNorMovesAndAWokenOneHomesInOnHer) {
  engine::GameObject* sleeping = Find("SleepingHead");
  engine::GameObject* woken = Find("WokenHead");
  // The speed is drawn at random, so the distances below are worked out from the value read here.
  const float speed = woken->GetComponent<Doll_head>()->speed;
  EXPECT_GE(speed, 0.5f);
  EXPECT_LE(speed, 3.0f);
  EXPECT_GE(sleeping->GetComponent<Doll_head>()->speed, 0.5f) << "every head draws its speed on its first frame";
  const Vector3 from = woken->transform().position();
  StepSeconds(1.0);
  EXPECT_EQ(sleeping->transform().position(), Vector3(5, -4, 0));
  EXPECT_NEAR(sleeping->GetComponent<engine::Rigidbody2D>()->rotation(), 30.0f, 1e-4);

  const Vector3 at = woken->transform().position();
  const Vector3 her = girl->transform().position();
  // The tolerance is one step at the head's own speed plus a little for rounding.
  EXPECT_NEAR(Vector3::Distance(from, at), speed * 1.0f, speed * 0.02f + 1e-3f) << "a second at its own speed";
  // Moving straight at her: the distance shrank by what it travelled.
  EXPECT_NEAR(Vector3::Distance(from, her) - Vector3::Distance(at, her), Vector3::Distance(from, at), 1e-3f);
  const float facing = std::atan2(her.y - at.y, her.x - at.x) * engine::kRadToDeg;
  // Both angles are normalised because one direction can be written as angles a full turn apart.
  EXPECT_NEAR(engine::NormalizeDegrees(woken->transform().rotation()), engine::NormalizeDegrees(facing), 0.5f);
}

TEST_F(Movers, AKillZoneKillsOnlyWhileArmed) {
  // East across the hole and back, first unarmed, then armed.
  Harness::SetAxis("Horizontal", 1);
  // Passing -3 means she has walked over the whole hole, which lies around -4.
  ASSERT_TRUE(Harness::StepUntil([this] { return girl->transform().position().x > -3.0f; }, 3.0));
  Harness::SetAxis("Horizontal", 0);
  EXPECT_FALSE(GirlDead()) << "the unarmed hole killed her";
  Find("Hole")->GetComponent<AttackTrigger>()->activate = true;
  Harness::SetAxis("Horizontal", -1);
  ASSERT_TRUE(Harness::StepUntil([this] { return !girl->gameObject()->activeSelf(); }, 3.0)) << "the armed hole let her pass";
  Harness::SetAxis("Horizontal", 0);
  EXPECT_TRUE(GirlDead());
  EXPECT_NEAR(girl->transform().position().x, -4.0f, 0.6f) << "she died in the hole, not before it";
}

}  // namespace
}  // namespace game
