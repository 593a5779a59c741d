// The Workshop (the real room 19, its endings stood in for): the Mother's four pages, one press each,
// then the question "Stay?" whose answers load the bad ending (Yes, 21) or the good one (No, 20), by
// keyboard and controller or by the touch buttons; walking away starts her pages over and takes the
// question back.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Harness.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/rooms/workshop/Area15Events.h"
#include "game/ui/UI_Level.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

class WorkshopTest : public MenuTest {
 protected:
  void Open(platform p) {
    auto list = engine::World::Get().buildList();
    for (int index : {20, 21}) {
      std::erase_if(list, [index](const engine::SceneEntry& e) { return e.build_index == index; });
      list.push_back({index, kStandIn, "Ending stand-in " + std::to_string(index)});
    }
    engine::World::Get().SetBuildList(list);
    GameManager::SetPlatformOverride(p);
    BootStartScene();
    if (HasFatalFailure()) return;
    gm = GameManager::instance.get();
    gm->StopAllRoutines();
    gm->instance_pos = InstanceDirPlayerPos::down;
    ASSERT_TRUE(engine::Harness::LoadBuildIndex(19));
    StepFrames(1);
    mother = Obj("Mother")->GetComponent<Area15Events>();
    ui = UI_Level::Current();
    ASSERT_TRUE(mother && ui && gm->current_player);
  }

  /// Puts her before the bench, looking at the Mother (a step up), and lets her stand.
  void StandBeforeHer() {
    gm->current_player->rb2d->SetPosition({0, 1.5f});
    engine::Harness::SetAxis("Vertical", 1);
    StepFrames(2);
    engine::Harness::SetAxis("Vertical", 0);
    StepFrames(2);
  }
  void WalkAway() {
    gm->current_player->rb2d->SetPosition({0, -3});
    StepFrames(2);
  }
  void Press(const char* button = "AButton") {
    engine::Harness::PressButton(button);
    StepFrames(2);
  }
  bool BoxShown() const { return ui->t_box->activeSelf(); }
  bool ChoiceShown() const { return Obj("EndingChoice")->activeSelf(); }
  void ReadPage(const std::string& page) {
    Press();
    EXPECT_TRUE(BoxShown());
    ASSERT_TRUE(engine::Harness::StepUntil([this] { return !ui->is_writing; }, 4.0));
    EXPECT_EQ(ui->tmp_gui->text, page);
  }
  void ReadAllPages() {
    for (const std::string& page : mother->phrase_ita) {
      ReadPage(page);
      if (HasFatalFailure()) return;
      EXPECT_FALSE(ChoiceShown());
    }
    Press();  // after the last page: the question
  }
  static int Scene() { return engine::SceneManager::GetActiveScene().build_index; }

  GameManager* gm = nullptr;
  Area15Events* mother = nullptr;
  UI_Level* ui = nullptr;
};

TEST_F(WorkshopTest, TheMothersPagesEndInTheQuestionAndEachAnswerLoadsItsEnding) {
  struct Case {
    const char* answer;
    int ending;
  };
  for (const Case& c : {Case{"AButton", 21}, Case{"XButton", 20}}) {
    SCOPED_TRACE(c.answer);
    Restart();
    Open(platform::windows);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Complaints(), "");
    ASSERT_EQ(mother->phrase.size(), 4u);
    StandBeforeHer();
    ASSERT_TRUE(mother->activable) << "she does not hear Alma from before the bench";
    ReadAllPages();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(BoxShown());
    ASSERT_TRUE(ChoiceShown());
    EXPECT_TRUE(Obj("EndingChoice/Panel/Keys")->activeSelf());
    EXPECT_FALSE(Obj("EndingChoice/Panel/Yes")->activeSelf());
    EXPECT_FALSE(gm->paused);
    EXPECT_EQ(Get<engine::Text>("EndingChoice/Panel/Question")->text, "Restare?");

    // A press at once, meant for the last page, answers nothing; a deliberate one a moment later does.
    Press(c.answer);
    EXPECT_EQ(Scene(), 19);
    EXPECT_FALSE(BoxShown()) << "the answer's press must not start her pages again";
    StepSeconds(0.6);
    Press(c.answer);
    EXPECT_EQ(Scene(), c.ending);
  }
}

TEST_F(WorkshopTest, OnPhonesTheTouchButtonsAnswer) {
  Open(platform::android);
  if (HasFatalFailure()) return;
  StandBeforeHer();
  mother->activable = true;  // the on-screen action button's press goes to the same operation
  for (size_t i = 0; i <= mother->phrase.size(); ++i) {
    mother->ShowText();
    ASSERT_TRUE(engine::Harness::StepUntil([this] { return !ui->is_writing; }, 4.0));
  }
  StepFrames(1);  // the question's first frame picks its controls
  ASSERT_TRUE(ChoiceShown());
  EXPECT_FALSE(Obj("EndingChoice/Panel/Keys")->activeSelf());
  EXPECT_TRUE(Obj("EndingChoice/Panel/Yes")->activeSelf());
  const engine::Rect no = Get<engine::RectLayout>("EndingChoice/Panel/No")->ScreenRect();
  Tap(no.x + no.w / 2, no.y + no.h / 2);
  EXPECT_EQ(Scene(), 20);
}

TEST_F(WorkshopTest, WalkingAwayStartsHerPagesOverAndTakesTheQuestionBack) {
  Open(platform::windows);
  if (HasFatalFailure()) return;
  StandBeforeHer();
  ReadPage(mother->phrase_ita[0]);
  ReadPage(mother->phrase_ita[1]);
  WalkAway();
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(mother->current_text, 0);
  StandBeforeHer();
  ReadPage(mother->phrase_ita[0]);

  Press();
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return !ui->is_writing; }, 4.0));
  Press();
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return !ui->is_writing; }, 4.0));
  Press();
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return !ui->is_writing; }, 4.0));
  Press();
  ASSERT_TRUE(ChoiceShown());
  WalkAway();
  EXPECT_FALSE(ChoiceShown());
  StepSeconds(1.0);
  engine::Harness::PressButton("AButton");
  StepFrames(2);
  EXPECT_EQ(Scene(), 19) << "a question taken back answers nothing";
}

}  // namespace
}  // namespace game
