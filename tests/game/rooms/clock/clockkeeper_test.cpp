// The clockkeeper: one sentence per press in its own colour, presses while typing ignored, the box closed
// and the sequence rewound after the last sentence or on leaving, and the second sequence chosen when the
// room loads with its flag set. The tests run in Italian.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Harness.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/rooms/clock/Area12_Event.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {


class Clockkeeper : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    EnterRoom();
  }
  void EnterRoom() {
    LoadRoom("clock_room.json");
    if (HasFatalFailure()) return;
    keeper = FindComponent<Area12_Event>("Keeper");
    ASSERT_TRUE(keeper && keeper->ui);
    ui = keeper->ui.get();
    StepFrames(1);
  }

  bool BoxShown() const { return ui->t_box->activeSelf(); }
  const std::string& Typed() const { return ui->tmp_gui->text; }
  engine::Color TypedColour() const { return ui->tmp_gui->color; }
  void Press() {
    keeper->activable = true;
    keeper->ShowText();
  }
  void FinishTyping() { ASSERT_TRUE(engine::Harness::StepUntil([this] { return !ui->is_writing; }, 3.0)); }

  Area12_Event* keeper = nullptr;
  UI_Level* ui = nullptr;
};

TEST_F(Clockkeeper, OneSentencePerPressThenTheBoxClosesAndTheNextPressStartsAgain) {
  ASSERT_FALSE(BoxShown());
  Press();
  EXPECT_TRUE(BoxShown());
  EXPECT_TRUE(ui->is_writing);
  EXPECT_EQ(keeper->cont, 1);
  EXPECT_EQ(TypedColour(), keeper->c[0]);

  // A press while typing is ignored: the sentence goes on, nothing advances.
  StepFrames(4);
  const std::string partial = Typed();
  Press();
  EXPECT_EQ(keeper->cont, 1);
  StepFrames(1);
  EXPECT_GT(Typed().size(), partial.size());
  EXPECT_EQ(Typed().substr(0, partial.size()), partial);
  FinishTyping();
  EXPECT_EQ(Typed(), "Uno, due e tre.");

  Press();
  FinishTyping();
  EXPECT_EQ(Typed(), "Quattro.");
  EXPECT_EQ(TypedColour(), keeper->c[1]);
  EXPECT_EQ(keeper->cont, 2);

  Press();  // after the last sentence
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(keeper->cont, 0);

  Press();
  EXPECT_TRUE(BoxShown());
  FinishTyping();
  EXPECT_EQ(Typed(), "Uno, due e tre.");
}

TEST_F(Clockkeeper, TheSecondSequenceIsChosenWhenTheRoomLoadsWithItsFlag) {
  // Set during the visit: this visit keeps the first sequence.
  gm->SetFlag(ProgressFlag::went_through_clock_door, true);
  Press();
  FinishTyping();
  EXPECT_EQ(Typed(), "Uno, due e tre.");

  EnterRoom();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(keeper->current_list, keeper->sentences_ita_res);
  EXPECT_EQ(keeper->c_current, keeper->c_res);
  Press();
  FinishTyping();
  EXPECT_EQ(Typed(), "Sei tornata.");
  EXPECT_EQ(TypedColour(), keeper->c_res[0]);
  Press();
  EXPECT_FALSE(BoxShown());
}

TEST_F(Clockkeeper, NotActivableNothingHappensAndHideRewinds) {
  keeper->activable = false;
  keeper->ShowText();
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(keeper->cont, 0);
  EXPECT_FALSE(ui->is_writing);

  Press();
  FinishTyping();
  keeper->Hide();
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(keeper->cont, 0);
  Press();
  FinishTyping();
  EXPECT_EQ(Typed(), "Uno, due e tre.");  // from the start again
}

TEST_F(Clockkeeper, WalkingUpAndPressingTalksAndWalkingAwayRewinds) {
  engine::Transform& girl = gm->current_player->transform();
  girl.SetPosition({6, 0, 0});
  StepFrames(2);
  ASSERT_TRUE(keeper->activable);
  engine::Harness::PressButton("AButton");
  StepFrames(2);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(keeper->cont, 1);
  FinishTyping();

  girl.SetPosition({6, -5, 0});
  StepFrames(2);
  EXPECT_FALSE(keeper->activable);
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(keeper->cont, 0);
}

}  // namespace
}  // namespace game
