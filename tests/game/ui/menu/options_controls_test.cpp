// The menu's options open the Controls board: it stands alone over the menu (the options and the pointer
// hidden), steps back onto the options' Controls button, and phones, which keep their on-screen controls,
// have no Controls button in the menu. Losing the window's focus in the menu changes nothing.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/controls/ControlsBoard.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

class OptionsControlsTest : public MenuTest {
 protected:
  void Press(const char* button) {
    engine::Harness::PressButton(button);
    StepFrames(1);
  }
  static engine::GameObject* Selected() { return engine::EventSystem::current()->currentSelectedGameObject(); }
};

TEST_F(OptionsControlsTest, TheBoardOpensFromTheOptionsAndStepsBackOntoThem) {
  BootToMenu(platform::windows);
  engine::GameObject* options = Obj("MenuCanvas/OptionsPanel");
  engine::GameObject* pointer = Obj("MenuCanvas/Pointer");
  ControlsBoard* board = Get<ControlsBoard>("MenuCanvas/Controls");
  Get<engine::Button>("MenuCanvas/Front/Buttons/Options")->Press();
  StepFrames(1);
  ASSERT_TRUE(options->activeSelf());
  Get<engine::Button>("MenuCanvas/OptionsPanel/Controls")->Press();
  StepFrames(1);
  ASSERT_TRUE(board->IsOpen());
  EXPECT_FALSE(options->activeSelf()) << "the options show through the board";
  EXPECT_FALSE(pointer->activeSelf()) << "the menu's pointer is left pointing at nothing";
  EXPECT_NE(Selected(), nullptr);

  // Escape while a key is awaited ends the choosing only; then it closes the board, and then the options.
  board->ChooseSlot(0, 0);
  StepFrames(1);
  ASSERT_TRUE(engine::Harness::TapKey("Escape"));
  StepFrames(2);
  EXPECT_TRUE(board->IsOpen()) << "the Escape that ended the choosing closed the board";
  ASSERT_TRUE(engine::Harness::TapKey("Escape"));
  StepFrames(1);
  EXPECT_FALSE(board->IsOpen());
  EXPECT_TRUE(options->activeSelf()) << "the Escape that closed the board closed the options too";
  EXPECT_TRUE(pointer->activeSelf());
  EXPECT_EQ(Selected(), Obj("MenuCanvas/OptionsPanel/Controls"));
  StepSeconds(0.5);
  Press("StartButton");
  EXPECT_FALSE(options->activeSelf());

  Restart();
  BootToMenu(platform::android);
  EXPECT_FALSE(Obj("MenuCanvas/OptionsPanel/Controls")->activeSelf()) << "phones keep their on-screen controls";
}

TEST_F(OptionsControlsTest, LosingTheFocusInTheMenuChangesNothing) {
  BootToMenu(platform::windows);
  engine::GameObject* first = Selected();
  engine::Harness::LoseFocus();
  StepFrames(2);
  EXPECT_EQ(ActiveBuildIndex(), 1);
  EXPECT_EQ(Selected(), first);
  engine::Harness::SetAxis("Vertical", -1);
  StepFrames(1);
  engine::Harness::SetAxis("Vertical", 0);
  StepFrames(1);
  EXPECT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/Continue")) << "the menu no longer answers";
}

}  // namespace
}  // namespace game
