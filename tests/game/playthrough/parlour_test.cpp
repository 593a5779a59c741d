// The Parlour: the narration on walking in, the three lamps mixed to the cocoon's violet, the lipstick that
// lay inside the cocoon, and out through the east doorway into the clock room.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/areas/ChangeScene.h"
#include "game/core/GameManager.h"
#include "game/rooms/lamps/Lamp.h"
#include "game/ui/UI_Level.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using namespace playthrough;

constexpr int kItemLipstick = 0, kItemBow = 3;  // their places in data/items.json

// Her picture (feet to head, half a unit either side of her middle) against the room camera's view, in
// world units: how far inside each edge of the view she is (negative: that much of her is off screen).
struct Margins {
  float left, right, bottom, top;
};
Margins OnScreen(engine::Vector2 at) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return {-1, -1, -1, -1};
  const engine::Vector2 c = cam->transform().position().xy();
  const engine::Vector2 half = cam->HalfExtents();
  return {at.x - 0.3f - (c.x - half.x), c.x + half.x - (at.x + 0.3f), at.y - 0.55f - (c.y - half.y),
          c.y + half.y - (at.y + 0.5f)};
}

// The text box's top edge, in world units above the bottom of the view: the box is 215 of the 1080
// reference pixels tall and stands 30 above the bottom edge.
float TextBoxTop() {
  const engine::Camera* cam = engine::Camera::main();
  return cam ? (215.0f + 30.0f) / 1080.0f * 2 * cam->orthographic_size : 0;
}

struct Parlour : Playthrough {
  static void LampsToTheClockRoom();
};

TEST_F(Playthrough, TheParlourNarratesThenItsLampsMixedToVioletOpenTheWayToTheClockRoom) {
  // As the Vestibule's segment leaves the file.
  PlaceSave({.room = kParlour,
             .side = InstanceDirPlayerPos::down,
             .look = {0, 1},
             .flags = {ProgressFlag::animations_option, ProgressFlag::introduction_seen, ProgressFlag::bow},
             .items = {kItemBow}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kParlour, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  const engine::Vector3 spawn = Obj("SpawnDown")->transform().position();
  EXPECT_NEAR(Where().x, spawn.x, 0.01);
  EXPECT_NEAR(Where().y, spawn.y, 0.01);
  Parlour::LampsToTheClockRoom();
}

void Parlour::LampsToTheClockRoom() {
  UI_Level* ui = Ui();
  ASSERT_NE(ui, nullptr);

  // A few steps in, the narration: heard once per saved game, she stands still while it plays.
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().paused; }, 3.0))
      << "no narration on walking into the Parlour; she is at " << Describe(Where());
  EXPECT_TRUE(GM().Flag(ProgressFlag::narration_parlour));
  EXPECT_TRUE(ui->t_box->activeSelf());
  EXPECT_GT(OnScreen(Where()).bottom, TextBoxTop()) << "the narration's box covers her at " << Describe(Where());
  ASSERT_TRUE(WaitUntilFree(10.0)) << "the narration never let her go";
  EXPECT_EQ(ui->tmp_gui->text,
            "Il bozzolo di vetro è viola. Teo dipingeva così ogni cielo: blu e rosso, mescolati con le dita.");
  EXPECT_FALSE(ui->t_box->activeSelf());

  Lamp* blue = Get<Lamp>("BlueSpot/BlueLamp");
  ASSERT_NE(blue, nullptr);
  engine::GameObject* blue_light = Obj("BlueSpot/BlueLamp/Light");
  engine::GameObject* red_light = Obj("RedSpot/RedLamp/Light");
  engine::GameObject* yellow_light = Obj("YellowSpot/YellowLamp/Light");
  engine::GameObject* cocoon = Obj("Cocoon");
  engine::GameObject* column = Obj("Column/Line");
  ASSERT_TRUE(blue_light && red_light && yellow_light && cocoon && column);
  EXPECT_FALSE(blue->stand);
  EXPECT_FALSE(blue_light->activeInHierarchy()) << "a fallen lamp is dark";
  EXPECT_FALSE(red_light->activeInHierarchy());
  EXPECT_TRUE(yellow_light->activeInHierarchy());

  // The fallen blue lamp: the first press stands it up (its standing picture replaces the lying one), the
  // second lights it.
  ASSERT_TRUE(WalkTo({-3.0f, -0.6f}, "the fallen blue lamp"));
  Press();
  EXPECT_TRUE(blue->stand) << "the blue lamp did not stand up";
  EXPECT_TRUE(Obj("BlueSpot/BlueLamp/Standing")->activeSelf());
  EXPECT_FALSE(Obj("BlueSpot/BlueLamp/Fallen")->activeSelf());
  EXPECT_FALSE(blue_light->activeInHierarchy());
  Press();
  EXPECT_TRUE(blue_light->activeInHierarchy()) << "the stood lamp did not light";

  // Red on: all three lit make brown, not the cocoon's violet.
  ASSERT_TRUE(WalkTo({0, 1.7f}, "the red lamp"));
  Press();
  EXPECT_TRUE(red_light->activeInHierarchy()) << "the red lamp did not light";
  EXPECT_TRUE(cocoon->activeSelf());
  EXPECT_FALSE(GM().Flag(ProgressFlag::lamps_solved));

  // Yellow off: blue and red alone, violet; the column and the cocoon vanish, the solved lamps are saved.
  ASSERT_TRUE(WalkTo({3.0f, -0.6f}, "the yellow lamp"));
  Press();
  EXPECT_FALSE(yellow_light->activeInHierarchy()) << "the yellow lamp did not go out";
  EXPECT_TRUE(GM().Flag(ProgressFlag::lamps_solved)) << "blue and red lit did not solve the Parlour";
  EXPECT_FALSE(cocoon->activeSelf());
  EXPECT_FALSE(column->activeInHierarchy());
  EXPECT_TRUE(SavedFlag(ProgressFlag::lamps_solved));
  EXPECT_TRUE(SavedFlag(ProgressFlag::narration_parlour));

  // Among the shards in the doorway lies what was inside the cocoon: the lipstick, taken with the action
  // button.
  ASSERT_TRUE(WalkTo({6.5f, 0.6f}, "the east doorway"));
  EXPECT_TRUE(Obj("Lipstick")->activeSelf());
  ASSERT_TRUE(WalkTo({7.6f, 0.6f}, "the lipstick"));
  Press();
  EXPECT_TRUE(GM().Flag(ProgressFlag::lipstick));
  EXPECT_FALSE(Obj("Lipstick")->activeSelf());
  ASSERT_TRUE(WaitForText("Rosso come la febbre sulle guance di Teo."));
  ASSERT_TRUE(WaitUntilFree(1.0));

  // Through the east doorway the cocoon sealed, walked at a little below its line, straight east: her feet
  // slide off the frame's corner into the doorway, and she stays whole on screen until the passage takes
  // her. Then she comes into the clock room at its west doorway, facing into the room.
  ASSERT_TRUE(WalkTo({6.8f, -0.05f}, "below the line of the east doorway"));
  const ChangeScene* passage = Get<ChangeScene>("PassageEast");
  ASSERT_NE(passage, nullptr);
  float least_inside = 10;
  // Until the passage fires; then the smoke closes over the screen.
  ASSERT_TRUE(PushUntil(1, 0,
                        [&] {
                          least_inside = std::min(least_inside, OnScreen(Where()).right);
                          return passage->done;
                        },
                        4.0))
      << "she caught on the doorway's frame at " << Describe(Where());
  EXPECT_GT(least_inside, 0.0f) << "she went half off screen in the doorway";
  ASSERT_TRUE(WalkThrough({9.5f, 0.6f}, kClock, "the east doorway"));
  ExpectEntered(kClock, InstanceDirPlayerPos::left);
  ExpectSaved({.room = kClock,
               .side = InstanceDirPlayerPos::left,
               .look = {1, 0},
               .flags = {ProgressFlag::lamps_solved, ProgressFlag::introduction_seen, ProgressFlag::lipstick,
                         ProgressFlag::bow, ProgressFlag::animations_option, ProgressFlag::narration_parlour},
               .items = {kItemBow, kItemLipstick}});
}

}  // namespace

namespace playthrough {
void ParlourLampsToTheClockRoom() { Parlour::LampsToTheClockRoom(); }
}  // namespace playthrough
}  // namespace game
