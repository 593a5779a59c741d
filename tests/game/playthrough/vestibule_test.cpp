// The first segment: the start scene, the menu's New game, the introduction read before she can take a step,
// the bow picked up from the floor, the Vestibule's speaking sign, and up the stairs into the Parlour.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using namespace playthrough;

constexpr int kItemBow = 3;  // the bow's place in data/items.json

struct Vestibule : Playthrough {
  static void NewGameToTheParlour();
};

void Vestibule::NewGameToTheParlour() {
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
  // She starts the game leaning on the stick, and keeps leaning on it through the introduction.
  Hold(1, 0);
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

  // The introduction opens at once, before she can take a step: the stick held from the room's first frame
  // moves her nowhere while its three pages type, each turned with the action button once it is typed.
  auto* intro = Get<CinematicUi>("Intro");
  ASSERT_NE(intro, nullptr);
  for (const std::string& page : intro->phrase_it) {
    ASSERT_TRUE(Harness::StepUntil([&] { return !intro->is_writing && intro->text->text == page; }, 8.0))
        << "the introduction shows \"" << intro->text->text << "\"";
    EXPECT_TRUE(intro->gameObject()->activeSelf());
    EXPECT_NEAR(Where().x, area.x, 0.01) << "she walked during the introduction";
    EXPECT_NEAR(Where().y, area.y, 0.01);
    Press();
  }
  Hold(0, 0);
  EXPECT_FALSE(intro->gameObject()->activeSelf());
  EXPECT_TRUE(GM().Flag(ProgressFlag::introduction_seen));
  EXPECT_EQ(Audio()->GetAudioSource()->clip, Audio()->background_sounds.at(Index(Music::lullaby_in_the_walls)).clip)
      << "the introduction's lullaby plays on in the Vestibule";
  ASSERT_TRUE(WaitUntilFree(1.0));

  // The red silk bow on the tiles by the coat stand: the action button takes it and its remark is read.
  ASSERT_TRUE(WalkTo({-5.3f, 1.9f}, "the bow"));
  Press();
  EXPECT_TRUE(GM().Flag(ProgressFlag::bow));
  ASSERT_EQ(GM().player_items.size(), 1u);
  EXPECT_EQ(GM().player_items[0]->key, "bow");
  EXPECT_FALSE(Obj("Bow")->activeSelf());
  ASSERT_TRUE(WaitForText("Un fiocco di seta rossa. Qui ogni bambola ne porta uno."));
  ASSERT_TRUE(WaitUntilFree(1.0));
  ASSERT_TRUE(Harness::StepUntil([] { return !Ui()->t_box->activeSelf(); }, 2.0)) << "the bow's remark stayed up";

  // The speaking sign: a press shows its line typed in pale pink, the next one closes the box.
  UI_Level* ui = Ui();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(WalkTo({-1.2f, -1.2f}, "past the sign's stand"));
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
  ExpectSaved({.room = kParlour,
               .side = InstanceDirPlayerPos::down,
               .look = {0, 1},
               .flags = {ProgressFlag::animations_option, ProgressFlag::introduction_seen, ProgressFlag::bow},
               .items = {kItemBow}});
}

TEST_F(Playthrough, NewGameReadsTheIntroductionTakesTheBowReadsTheSignAndClimbsToTheParlour) {
  Vestibule::NewGameToTheParlour();
}

}  // namespace

namespace playthrough {
void NewGameToTheParlour() { Vestibule::NewGameToTheParlour(); }
}  // namespace playthrough
}  // namespace game
