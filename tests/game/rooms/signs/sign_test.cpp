// The speaking sign: the first press shows the box and types the line of the player's language, presses
// while it types change nothing, the next press after typing closes the box.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Harness.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/rooms/signs/Area1Events.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

class SignRoom : public RoomTest {
 protected:
  // A failed ASSERT leaves only the function it is in, so each step is checked before the next
  // relies on it.
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    LoadRoom("signs_room.json");
    if (HasFatalFailure()) return;
    sign = FindComponent<Area1Events>("Sign");
    plain = FindComponent<Area1Events>("Plain");
    ASSERT_TRUE(sign && plain && sign->ui);
    ui = sign->ui.get();
    StepFrames(1);
  }

  bool BoxShown() const { return ui->t_box->activeSelf(); }
  const std::string& Typed() const { return ui->tmp_gui->text; }
  // Sets activable by hand, so the press counts wherever the girl stands; with it false, ShowText
  // does nothing.
  static void Press(Area1Events* e) {
    e->activable = true;
    e->ShowText();
  }
  // Gives up after 5 seconds. A timeout fails the test but returns only from this helper.
  void FinishTyping() { ASSERT_TRUE(engine::Harness::StepUntil([this] { return !ui->is_writing; }, 5.0)); }

  Area1Events* sign = nullptr;
  Area1Events* plain = nullptr;
  UI_Level* ui = nullptr;
};

TEST_F(SignRoom, PressingWhileTypingNeitherRestartsNorHidesAndTheNextPressHides) {
  Press(sign);
  EXPECT_TRUE(BoxShown());
  EXPECT_TRUE(ui->is_writing);
  EXPECT_EQ(ui->tmp_gui->color, sign->col);
  // Ten frames leave the line partly typed, which the checks below need: a longer text with the
  // same beginning means typing went on through the press.
  StepFrames(10);
  const std::string partial = Typed();
  ASSERT_FALSE(partial.empty());
  Press(sign);
  EXPECT_TRUE(BoxShown());
  StepFrames(1);
  EXPECT_GT(Typed().size(), partial.size());
  EXPECT_EQ(Typed().substr(0, partial.size()), partial);

  FinishTyping();
  EXPECT_EQ(Typed(), sign->phrase_italian);
  EXPECT_TRUE(BoxShown());
  Press(sign);
  EXPECT_FALSE(BoxShown());
  Press(sign);  // and the line again
  EXPECT_TRUE(BoxShown());
  EXPECT_TRUE(ui->is_writing);
}

TEST_F(SignRoom, TheLineFollowsTheLanguageAndItsColourSwitch) {
  struct Case {
    Language language;
    Area1Events* sign;
    std::string line;
    engine::Color colour;
  };
  // The sign with its own colour is tried in three languages, the plain one in two, where the
  // box's default colour is expected.
  const Case cases[] = {
      {Language::spanish, sign, sign->phrase, sign->col},
      {Language::english, sign, sign->phrase_english, sign->col},
      {Language::italian, sign, sign->phrase_italian, sign->col},
      {Language::italian, plain, "Buon giorno.", ui->default_col},  // the default line, in the box's colour
      {Language::english, plain, "Hello.", ui->default_col},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    gm->language_ = c.language;
    Press(c.sign);
    FinishTyping();
    EXPECT_EQ(Typed(), c.line);
    EXPECT_EQ(ui->tmp_gui->color, c.colour);
    // Closes the box, so that the next case's press opens it and does not just hide this line.
    Press(c.sign);
    EXPECT_FALSE(BoxShown());
  }
}

TEST_F(SignRoom, ABoxHiddenWhileSomethingElseTypesIsShownButNotOverwritten) {
  ui->WriteText("Tic tac, tic tac.");
  // Hiding the box does not end the typing, so the press meets a hidden box with another text
  // still under way.
  ui->t_box->SetActive(false);
  StepFrames(2);
  Press(sign);
  EXPECT_TRUE(BoxShown());
  FinishTyping();
  EXPECT_EQ(Typed(), "Tic tac, tic tac.");
}

TEST_F(SignRoom, ALanguageWithoutALineShowsTheBoxEmpty) {
  // Leftover text, so that the empty string expected below proves the press cleared it.
  ui->tmp_gui->text = "before";
  // A value for which the sign has no line; nothing is typed, so the game is not paused and the
  // next press can close the box at once.
  gm->language_ = static_cast<Language>(7);
  Press(sign);
  EXPECT_TRUE(BoxShown());
  EXPECT_FALSE(ui->is_writing);
  EXPECT_FALSE(gm->paused);
  EXPECT_EQ(Typed(), "") << "the text shown before is not kept";
  Press(sign);
  EXPECT_FALSE(BoxShown());
}

TEST_F(SignRoom, NotActivableItDoesNothingAndHideHides) {
  sign->activable = false;
  sign->ShowText();
  EXPECT_FALSE(BoxShown());
  EXPECT_FALSE(ui->is_writing);

  Press(sign);
  ASSERT_TRUE(BoxShown());
  // Hide works straight after the press, while the line is still being typed, when a second press
  // would leave the box open.
  sign->Hide();
  EXPECT_FALSE(BoxShown());
}

// Here the real button and her position drive the sign, where the other tests set activable and
// call ShowText themselves.
TEST_F(SignRoom, TheGirlReadsTheSignWithTheActionButtonAndLeavingClosesIt) {
  ASSERT_TRUE(sign->activable);  // she appears in front of it
  engine::Harness::PressButton("AButton");
  StepFrames(2);
  EXPECT_TRUE(BoxShown());
  EXPECT_TRUE(ui->is_writing);
  FinishTyping();
  // Moves her away in one jump; the frames after it let the sign notice that she has left, which
  // clears activable and closes the box.
  gm->current_player->transform().SetPosition({0, -4, 0});
  StepFrames(2);
  EXPECT_FALSE(sign->activable);
  EXPECT_FALSE(BoxShown());
}

}  // namespace
}  // namespace game
