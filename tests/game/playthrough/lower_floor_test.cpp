// The lower floor: from the Corridor of Masks (where the clock room's north door leaves her) east into the
// Bear Nursery (the light switched on, the gloves freed from their bricks, the bears sorted, the key taken)
// and back; then through the corridor's west door into the Powder Boudoir, where a hatpin kills her once,
// the retry puts her back at the door, and she crosses the hatpins' lane for the face powder and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/hazards/SpikeMove.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;
using namespace playthrough;

// What the clock room's segment leaves on file as she enters the corridor.
const std::vector<ProgressFlag> kAfterTheClock = {
    ProgressFlag::lamps_solved,      ProgressFlag::introduction_seen, ProgressFlag::clock_key_taken,
    ProgressFlag::clock_door_open,   ProgressFlag::went_through_clock_door, ProgressFlag::lipstick,
    ProgressFlag::bow,               ProgressFlag::animations_option, ProgressFlag::narration_parlour,
    ProgressFlag::clock_solved};

std::vector<ProgressFlag> With(std::vector<ProgressFlag> flags, std::initializer_list<ProgressFlag> more) {
  flags.insert(flags.end(), more);
  std::sort(flags.begin(), flags.end());
  return flags;
}

// And after her first look into the Tea Salon, which the house's order puts before the nursery: back in
// the corridor at its north doorway, the salon told.
const std::vector<ProgressFlag> kAfterTheFirstLook = With(kAfterTheClock, {ProgressFlag::narration_tea_salon});

const std::vector<ProgressFlag> kAfterTheNursery =
    With(kAfterTheFirstLook, {ProgressFlag::bear_key_taken, ProgressFlag::bear_puzzle_solved, ProgressFlag::gloves,
                          ProgressFlag::narration_bear_nursery});

constexpr int kLipstick = 0, kGloves = 2, kFacePowder = 1, kBow = 3;  // catalogue numbers
constexpr float kFeet = -0.42f;               // her feet below her position (the player template)
constexpr float kBearFeet = -0.36f;           // a bear's solid box below its position, 0.62 x 0.32
constexpr float kBearHalfW = 0.31f, kBearHalfH = 0.16f;
constexpr float kFeetR = 0.16f, kGap = 0.03f;

class LowerFloor : public Playthrough {
 public:
  static void NurseryAndBack();
  static void BoudoirToTheFacePowder();
  static void BoudoirBackToTheCorridor();

 protected:
  static Vector2 At(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go ? go->transform().position().xy() : Vector2{NAN, NAN};
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go && go->activeInHierarchy();
  }

  /// Walks round to the side of a bear opposite the push (by the given waypoints), steps in behind it and
  /// pushes it along one axis until its centre passes `until` on that axis.
  static bool PushBear(const std::string& bear, int dx, int dy, float until, std::initializer_list<Vector2> via) {
    for (const Vector2& p : via)
      if (!WalkTo(p, ("on the way to " + bear).c_str(), 0.06f)) return false;
    const Vector2 b = At("Arrangement/" + bear);
    const Vector2 feet{b.x - dx * (kBearHalfW + kFeetR + kGap), b.y + kBearFeet - dy * (kBearHalfH + kFeetR + kGap)};
    if (!WalkTo({feet.x, feet.y - kFeet}, ("behind " + bear).c_str(), 0.04f)) return false;
    const bool ok = PushUntil(static_cast<float>(dx), static_cast<float>(dy), [&] {
      const Vector2 p = At("Arrangement/" + bear);
      return dx != 0 ? (p.x - until) * dx >= 0 : (p.y - until) * dy >= 0;
    }, 8.0);
    Harness::StepSeconds(0.3);  // the bear settles
    EXPECT_TRUE(ok) << bear << " never reached " << until << "; it is at " << Describe(At("Arrangement/" + bear));
    return ok;
  }

  /// The hatpins in flight now.
  static std::vector<engine::GameObject*> Pins() {
    std::vector<engine::GameObject*> pins;
    for (const auto& go : engine::World::Get().allObjects())
      if (go->scene() == &engine::World::Get().activeScene() && go->activeInHierarchy() && go->GetComponent<SpikeMove>() &&
          !go->IsMarkedForDestroy())
        pins.push_back(go.get());
    return pins;
  }

  /// Whether walking straight north (or south) from where she stands to to_y, at full tilt (3 units a
  /// second), meets none of the pins in flight: each pin's picture (0.88 x 0.12, flying east at 4 units a
  /// second) against her body (0.44 x 1.0) at every frame of the crossing, with a margin. The pins released
  /// after now cannot reach her column at the east end before she is across.
  static bool ClearToCross(float from_y, float to_y) {
    const Vector2 at = Where();
    const float speed = 3.0f, margin = 0.12f;
    const float dir = to_y > from_y ? 1.0f : -1.0f;
    for (engine::GameObject* pin : Pins()) {
      const Vector2 p = pin->transform().position().xy();
      for (float t = 0; t <= std::abs(to_y - from_y) / speed + 0.2f; t += 1.0f / 60) {
        const float y = dir > 0 ? std::min(to_y, at.y + speed * t) : std::max(to_y, at.y - speed * t);
        const float px = p.x + 4.0f * t;
        const bool x_meet = std::abs(px - at.x) < 0.44f + 0.22f + margin;
        const bool y_meet = p.y > y - 0.05f - 0.5f - margin && p.y < y - 0.05f + 0.5f + margin;
        if (x_meet && y_meet) return false;
      }
    }
    return true;
  }
};

TEST_F(LowerFloor, TheCorridorsMasksTurnAfterHerAndTheNurserysBearsSortedGiveTheKey) {
  PlaceSave({.room = kCorridor, .side = InstanceDirPlayerPos::up, .look = {0, -1}, .flags = kAfterTheFirstLook,
             .items = {kBow, kLipstick}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kCorridor, InstanceDirPlayerPos::up);
  if (HasFatalFailure()) return;
  NurseryAndBack();
}

void LowerFloor::NurseryAndBack() {
  // East along the corridor: each mask she passes turns after her, its eyes in its sockets.
  for (int i = 5; i < 10; ++i) EXPECT_FALSE(Shown("Mask" + std::to_string(i) + "/Face/Eyes")) << "mask " << i;
  ASSERT_TRUE(WalkTo({11.0f, 0}, "the east end"));
  for (int i = 5; i < 10; ++i) EXPECT_TRUE(Shown("Mask" + std::to_string(i) + "/Face/Eyes")) << "mask " << i << " did not turn";
  EXPECT_FALSE(Shown("Mask0/Face/Eyes")) << "a mask she never passed turned";
  ASSERT_TRUE(WalkThrough({13.5f, 0}, kNursery, "the nursery's doorway"));

  // ---- the Bear Nursery, dark: the brass switch by the door turns the ceiling light on.
  ExpectEntered(kNursery, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("CeilingLight"));
  ASSERT_TRUE(WalkTo({-6.4f, -1.3f - kFeet}, "the light switch"));
  EXPECT_TRUE(Shown("CeilingLight")) << "the switch did not turn the light on";
  ASSERT_TRUE(WalkTo({-5.0f, -1.3f - kFeet}, "off the switch"));
  EXPECT_TRUE(Shown("CeilingLight")) << "stepping off the switch put the light out";

  // The gloves' corner: she slides the top brick of its column west into the corner and steps in.
  const float brick_y = At("Brick2").y;
  ASSERT_TRUE(WalkTo({-5.0f, brick_y - kFeet}, "beside the brick column", 0.04f));
  ASSERT_TRUE(WalkTo({-5.8f + 0.3f + kFeetR + kGap, brick_y - kFeet}, "against the top brick", 0.04f));
  ASSERT_TRUE(PushUntil(-1, 0, [] { return At("Brick2").x < -7.5f; }, 4.0))
      << "the top brick did not slide; it is at " << Describe(At("Brick2"));
  EXPECT_EQ(At("Brick2").y, brick_y) << "the brick left its row";
  ASSERT_TRUE(WalkTo({-6.8f, -3.8f}, "the gloves"));
  Press();
  ASSERT_TRUE(WaitForText("Guanti bianchi, freddi e rigidi come mani di porcellana."));
  EXPECT_TRUE(GM().Flag(ProgressFlag::gloves));
  ASSERT_TRUE(WaitUntilFree(3.0));
  ASSERT_TRUE(WalkTo({-6.8f, brick_y - kFeet}, "out of the corner"));
  ASSERT_TRUE(WalkTo({-5.0f, brick_y - kFeet}, "through the gap"));

  // The sort. Each bear starts under the wrong rug or between them; she pushes them one by one, walking
  // round along the lane south of the quilt.
  const float lane = -1.3f;
  ASSERT_TRUE(PushBear("Pink0", 0, 1, 2.4f, {{-5.0f, lane}, {-3.0f, lane}}));
  EXPECT_TRUE(Shown("Arrangement/Pink0/Eyes")) << "a pink bear on the pink rug keeps its eyes dark";
  ASSERT_TRUE(PushBear("Blue1", 0, 1, 2.4f, {{-3.0f, lane}, {2.2f, lane}}));
  ASSERT_TRUE(PushBear("Blue0", 1, 0, 1.0f, {{2.2f, lane}, {-2.3f, lane}, {-2.3f, 0.7f}}));
  ASSERT_TRUE(PushBear("Blue0", 0, 1, 2.4f, {{At("Arrangement/Blue0").x - 0.6f, 0.1f}, {1.0f, 0.1f}}));
  EXPECT_FALSE(GM().Flag(ProgressFlag::bear_puzzle_solved)) << "solved with one bear still off its rug";
  ASSERT_TRUE(PushBear("Pink1", -1, 0, -2.0f, {{1.55f, 2.0f}, {1.55f, -0.2f}}));
  ASSERT_TRUE(PushBear("Pink1", 0, 1, 2.4f, {{-1.4f, lane}, {-2.0f, lane}}));
  ASSERT_TRUE(Harness::StepUntil([] { return GM().Flag(ProgressFlag::bear_puzzle_solved); }, 1.0))
      << "two pink and two blue bears on their rugs did not solve the nursery";
  EXPECT_EQ(GM().Value(ProgressValue::bear_puzzle_state), 2);
  EXPECT_TRUE(Shown("Key")) << "the key did not come out on the toy chest";

  // The key on the toy chest, taken at its front: flag 3 saved.
  ASSERT_TRUE(WalkTo({-2.0f, 1.3f}, "back from the pink rug"));
  ASSERT_TRUE(WalkTo({-0.8f, 1.3f}, "between the rugs"));
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().Flag(ProgressFlag::bear_key_taken); }, 4.0))
      << "she could not reach the key; she is at " << Describe(Where());
  EXPECT_TRUE(SavedFlag(ProgressFlag::bear_key_taken));

  // Along the chest to see what sits on the shelf: a few steps short of Mister Button's red rug, the
  // narration (7a), once; the bears at their tea party, he does not stir.
  ASSERT_TRUE(WalkTo({-0.8f, 3.4f}, "the front of the chest"));
  EXPECT_FALSE(GM().Flag(ProgressFlag::narration_bear_nursery));
  ASSERT_TRUE(PushUntil(1, 0, [] { return GM().paused || Where().x > 3.6f; }, 4.0));
  ASSERT_TRUE(GM().paused) << "no narration on coming up to the red rug; she is at " << Describe(Where());
  ASSERT_TRUE(WaitForText("Un orso col coltello: «Signor Bottone». Sotto, a mano: NON PESTARE IL SUO TAPPETO ROSSO."));
  ASSERT_TRUE(WaitUntilFree(8.0));
  EXPECT_TRUE(GM().Flag(ProgressFlag::narration_bear_nursery));
  ASSERT_TRUE(Harness::StepUntil([] { return !Ui()->t_box->activeSelf(); }, 4.0)) << "the narration's box stays";

  // Back west to the corridor, which saves what she carries.
  ASSERT_TRUE(WalkTo({-0.8f, 3.4f}, "the front of the chest"));
  ASSERT_TRUE(WalkTo({-6.5f, 3.4f}, "along the north wall"));
  ASSERT_TRUE(WalkTo({-7.0f, 0}, "the doorway"));
  ASSERT_TRUE(WalkThrough({-9.5f, 0}, kCorridor, "the nursery's doorway"));
  ExpectEntered(kCorridor, InstanceDirPlayerPos::right);
  if (HasFatalFailure()) return;
  ExpectSaved({.room = kCorridor,
               .side = InstanceDirPlayerPos::right,
               .look = {-1, 0},
               .flags = kAfterTheNursery,
               .values = {{ProgressValue::bear_puzzle_state, 2}},
               .items = {kBow, kLipstick, kGloves}});
}

TEST_F(LowerFloor, TheNurserysKeyOpensTheBoudoirWhereAHatpinKillsHerOnceAndSheCrossesForThePowder) {
  PlaceSave({.room = kCorridor,
             .side = InstanceDirPlayerPos::right,
             .look = {-1, 0},
             .flags = kAfterTheNursery,
             .values = {{ProgressValue::bear_puzzle_state, 2}},
             .items = {kBow, kLipstick, kGloves}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kCorridor, InstanceDirPlayerPos::right);
  if (HasFatalFailure()) return;
  BoudoirToTheFacePowder();
  if (HasFatalFailure()) return;
  BoudoirBackToTheCorridor();
}

void LowerFloor::BoudoirToTheFacePowder() {
  // The west door opens at her touch with the nursery's key, and saves.
  ASSERT_TRUE(WalkTo({-11.0f, 0}, "the boudoir door"));
  ASSERT_TRUE(PushUntil(-1, 0, [] { return GM().Flag(ProgressFlag::boudoir_door_open); }, 3.0))
      << "the boudoir door did not open; she is at " << Describe(Where());
  EXPECT_TRUE(SavedFlag(ProgressFlag::boudoir_door_open));
  ASSERT_TRUE(WalkThrough({-13.5f, 0}, kBoudoir, "the boudoir door"));

  // ---- the Powder Boudoir: she comes in at the east doorway, south of the hatpins' lane, and hears 8a.
  ExpectEntered(kBoudoir, InstanceDirPlayerPos::right);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PushUntil(-1, 0, [] { return GM().paused; }, 2.0)) << "no narration a few steps in";
  Hold(0, 0);
  ASSERT_TRUE(WaitForText("Spilloni da cappello volano da parte a parte. La cipria è in fondo."));
  ASSERT_TRUE(WaitUntilFree(8.0));
  EXPECT_TRUE(GM().Flag(ProgressFlag::narration_boudoir));
  EXPECT_FALSE(Pins().empty()) << "no hatpins in flight";

  // Straight into the lane without looking: a pin kills her.
  ASSERT_TRUE(WalkTo({4.0f, -2.6f}, "the edge of the lane"));
  ASSERT_TRUE(PushUntil(0, 0.5f, [] { return !Girl() || !Girl()->gameObject()->activeSelf(); }, 10.0))
      << "no hatpin hit her in the lane";
  LetGo();
  UI_Level* ui = Ui();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->die_screen->activeSelf());

  // The retry, with the controls of the death screen: the room again, she at its entrance.
  Nudge("Vertical", 1);
  ASSERT_EQ(Selected(), Obj("LevelUI/DieScreen/TryAgain")) << "the death screen's retry is not where the stick goes";
  Press();
  ASSERT_TRUE(Harness::StepUntil([] { return Girl() && Girl()->gameObject()->activeSelf(); }, 3.0));
  ExpectEntered(kBoudoir, InstanceDirPlayerPos::right);
  if (HasFatalFailure()) return;
  const engine::Vector3 spawn = Obj("SpawnRight")->transform().position();
  EXPECT_NEAR(Where().x, spawn.x, 0.01);
  EXPECT_NEAR(Where().y, spawn.y, 0.01);

  // This time she waits at the lane's edge, at its east end, for a clear run north, and crosses.
  ASSERT_TRUE(WalkTo({6.0f, -2.5f}, "the lane's east end"));
  ASSERT_TRUE(Harness::StepUntil([] { return ClearToCross(-2.5f, 2.6f); }, 20.0)) << "the lane never cleared";
  ASSERT_TRUE(PushUntil(0, 1, [] { return Where().y > 2.6f || !Girl()->gameObject()->activeSelf(); }, 4.0));
  ASSERT_TRUE(Girl()->gameObject()->activeSelf()) << "a hatpin hit her on a run she saw clear";

  // The face powder on the dressing table.
  ASSERT_TRUE(WalkTo({2.0f, 4.3f}, "the dressing table"));
  Press();
  ASSERT_TRUE(WaitForText("Sa di polvere e di rose e rende la pelle pallida come quella di una bambola."));
  EXPECT_TRUE(GM().Flag(ProgressFlag::face_powder));
  ASSERT_EQ(GM().player_items.size(), 4u);
  EXPECT_EQ(GM().player_items[3]->index, kFacePowder);
}

void LowerFloor::BoudoirBackToTheCorridor() {
  // Back the way she came: round the vanity to the lane's east end, a clear run south, and out at the east
  // doorway into the corridor, which saves the four doll items.
  ASSERT_TRUE(Harness::StepUntil([] { return !Ui()->t_box->activeSelf(); }, 4.0)) << "the powder's remark stays";
  ASSERT_TRUE(WalkTo({6.0f, 2.6f}, "the lane's north edge, east end"));
  ASSERT_TRUE(Harness::StepUntil([] { return ClearToCross(2.6f, -2.5f); }, 20.0)) << "the lane never cleared";
  ASSERT_TRUE(PushUntil(0, -1, [] { return Where().y < -2.5f || !Girl()->gameObject()->activeSelf(); }, 4.0));
  ASSERT_TRUE(Girl()->gameObject()->activeSelf()) << "a hatpin hit her on a run back she saw clear";
  ASSERT_TRUE(WalkTo({7.0f, -3.0f}, "the east doorway"));
  ASSERT_TRUE(WalkThrough({9.5f, -3.0f}, kCorridor, "the east doorway"));
  ExpectEntered(kCorridor, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  ExpectSaved({.room = kCorridor,
               .side = InstanceDirPlayerPos::left,
               .look = {1, 0},
               .flags = With(kAfterTheNursery, {ProgressFlag::boudoir_door_open, ProgressFlag::face_powder,
                                                ProgressFlag::narration_boudoir}),
               .values = {{ProgressValue::bear_puzzle_state, 2}},
               .items = {kBow, kLipstick, kGloves, kFacePowder}});
}

}  // namespace

namespace playthrough {
void CorridorNurseryAndBack() { LowerFloor::NurseryAndBack(); }
void BoudoirToTheFacePowder() { LowerFloor::BoudoirToTheFacePowder(); }
void BoudoirBackToTheCorridor() { LowerFloor::BoudoirBackToTheCorridor(); }
}  // namespace playthrough
}  // namespace game
