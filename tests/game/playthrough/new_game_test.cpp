// New game over a game that has been played: the menu asks first, a No leaves the saved game as it was
// (Continue still brings her back to it), a Yes starts over in the Vestibule. And the pause panel, opened
// and closed with Escape, over the introduction the new game starts with.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/UI_Level.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using namespace playthrough;

TEST_F(Playthrough, NewGameOverAPlayedGameAsksAndOnlyAYesStartsOver) {
  // As the Parlour's segment leaves the file: in the clock room, the Parlour solved, two items held.
  const SaveSpec played{.room = kClock,
                        .side = InstanceDirPlayerPos::left,
                        .look = {1, 0},
                        .flags = {ProgressFlag::lamps_solved, ProgressFlag::introduction_seen, ProgressFlag::lipstick,
                                  ProgressFlag::bow, ProgressFlag::animations_option, ProgressFlag::narration_parlour},
                        .items = {3, 0}};
  PlaceSave(played);
  BootToMenu();
  if (HasFatalFailure()) return;
  engine::GameObject* new_game = Obj("MenuCanvas/Front/Buttons/NewGame");
  ASSERT_EQ(Selected(), new_game);

  // New game asks, on its No; the A pressed once more out of habit is that No, and nothing changes.
  Press();
  ASSERT_EQ(ActiveScene(), kMenu) << "New game replaced a played game without asking";
  ASSERT_TRUE(Obj("MenuCanvas/NewGameQuestion")->activeSelf());
  EXPECT_EQ(Selected(), Obj("MenuCanvas/NewGameQuestion/No"));
  Press();
  EXPECT_FALSE(Obj("MenuCanvas/NewGameQuestion")->activeSelf());
  EXPECT_EQ(Selected(), new_game);
  ExpectSaved(played);
  if (HasFatalFailure()) return;

  // Asked again and answered yes (up to it with the stick): a new game in the Vestibule, over nothing.
  Press();
  ASSERT_TRUE(Obj("MenuCanvas/NewGameQuestion")->activeSelf());
  Nudge("Vertical", 1);
  ASSERT_EQ(Selected(), Obj("MenuCanvas/NewGameQuestion/Yes"));
  Press();
  ASSERT_EQ(ActiveScene(), kVestibule);
  EXPECT_EQ(Saved().index_room, kVestibule);
  EXPECT_FALSE(SavedFlag(ProgressFlag::lamps_solved)) << "the new game kept the old one's progress";
  EXPECT_TRUE(GM().player_items.empty());

  // The introduction opens the room; Escape pauses over it and time stands still until Escape again.
  Harness::StepSeconds(0.5);
  PausePanel* pause = Ui() ? Ui()->GetComponent<PausePanel>() : nullptr;
  ASSERT_NE(pause, nullptr);
  Press("StartButton");
  ASSERT_TRUE(pause->IsOpen()) << "Escape did not pause the room";
  EXPECT_TRUE(pause->panel->activeInHierarchy());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Selected(), pause->first_selected.get());
  Press("StartButton");
  EXPECT_FALSE(pause->IsOpen());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace game
