// The first segment: the start scene, the menu's New game, the Vestibule's speaking sign, and up the
// stairs into the Parlour.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/UI_Level.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using namespace playthrough;

TEST_F(Playthrough, NewGameReadsTheSignInTheVestibuleAndClimbsToTheParlour) {
  // The start scene, then the menu a second later; New game is where the selection starts, and the stick
  // moves it.
  BootToMenu();
  if (HasFatalFailure()) return;
  engine::GameObject* new_game = Obj("MenuCanvas/Front/Buttons/NewGame");
  ASSERT_NE(new_game, nullptr);
  EXPECT_EQ(Selected(), new_game);
  Nudge("Vertical", -1);
  EXPECT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/Continue"));
  Nudge("Vertical", 1);
  ASSERT_EQ(Selected(), new_game);
  Press();

  // A new game puts her on the room set-up, just inside the front door.
  ASSERT_EQ(ActiveScene(), kVestibule);
  ExpectEntered(kVestibule, InstanceDirPlayerPos::neutral);
  if (HasFatalFailure()) return;
  const engine::Vector3 area = Obj("Area")->transform().position();
  EXPECT_NEAR(Where().x, area.x, 0.01);
  EXPECT_NEAR(Where().y, area.y, 0.01);
  for (ProgressFlag f : {ProgressFlag::lamps_solved, ProgressFlag::introduction_seen, ProgressFlag::clock_key_taken,
                         ProgressFlag::clock_door_open, ProgressFlag::went_through_clock_door,
                         ProgressFlag::narration_parlour, ProgressFlag::clock_solved})
    EXPECT_FALSE(GM().Flag(f)) << Label(f) << " after a new game";
  EXPECT_TRUE(GM().Flag(ProgressFlag::animations_option)) << "a desktop new game runs the decorative animations";

  // The speaking sign: a press shows its line typed in pale pink, the next one closes the box.
  UI_Level* ui = Ui();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(WalkTo({-1.9f, -2.9f}, "the sign"));
  EXPECT_FALSE(ui->t_box->activeSelf());
  Press();
  EXPECT_TRUE(ui->t_box->activeSelf()) << "the sign did not answer the action button";
  ASSERT_TRUE(WaitForText(
      "BENVENUTA, BAMBOLINA. Pulisciti i piedi. Non correre. Vietato agli umani: gli umani rompono tutto."));
  EXPECT_NEAR(ui->tmp_gui->color.r, 0.96, 0.01);
  EXPECT_NEAR(ui->tmp_gui->color.g, 0.78, 0.01);
  Press();
  EXPECT_FALSE(ui->t_box->activeSelf()) << "the second press did not close the sign's box";
  ASSERT_TRUE(WaitUntilFree(2.0));

  // Up the stairs, the way north: she comes into the Parlour at its south doorway, and that is saved.
  ASSERT_TRUE(WalkTo({0, -1.5f}, "the trodden path"));
  ASSERT_TRUE(WalkTo({0, 3.6f}, "the foot of the stairs"));
  ASSERT_TRUE(WalkThrough({0, 7.0f}, kParlour, "the stairs"));
  ExpectEntered(kParlour, InstanceDirPlayerPos::down);
  ExpectSaved({.room = kParlour, .side = InstanceDirPlayerPos::down, .look = {0, 1},
               .flags = {ProgressFlag::animations_option}});
}

}  // namespace
}  // namespace game
