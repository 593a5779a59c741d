// Interaction areas: the facing test, the shared prompt icon, activable, the approach sound, the hooks,
// the windows action input with its end-of-frame re-arm, and the on-screen action button of phone builds.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/ui/ActionButtonRouter.h"
#include "game/ui/TriggerText.h"
#include "tests/game/ui/UiRoomTest.h"

namespace game {
namespace {

class TriggerTest : public UiRoomTest {
 protected:
  void SetUp() override {
    UiRoomTest::SetUp();
    sign = Get<TestAreaEvent>("Sign");
    shelf = Get<TestAreaEvent>("Shelf");
    lamp = Get<TestAreaEvent>("Lamp");
    sign_area = Get<TriggerText>("SignArea");
  }
  // Inside the sign's area only (x < -0.2 is clear of the shelf's).
  void EnterSignOnly(DirPlayerLook facing) {
    Face(facing);
    PlaceAt(-0.6f, 2);
    StepFrames(1);
  }
  void EnterBoth(DirPlayerLook facing) {
    Face(facing);
    PlaceAt(0.4f, 2);
    StepFrames(1);
  }
  TestAreaEvent* sign = nullptr;
  TestAreaEvent* shelf = nullptr;
  TestAreaEvent* lamp = nullptr;
  TriggerText* sign_area = nullptr;
};

TEST_F(TriggerTest, EnteringFromTheSideThenTurningToFaceShowsThePromptWithoutTheEnterAction) {
  StopSounds();
  EnterSignOnly(DirPlayerLook::right);
  StepFrames(1);
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(sign->activable);
  EXPECT_FALSE(Playing(Sfx::prompt));
  EXPECT_EQ(HookProbe::sign_enter, 0);

  Face(DirPlayerLook::up);
  StepFrames(1);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(sign->activable);
  EXPECT_TRUE(Playing(Sfx::prompt));
  EXPECT_EQ(HookProbe::sign_enter, 0) << "the enter action fires only on entering";

  // Facing on, the sound is not replayed every step.
  Audio()->Stop(Sfx::prompt);
  StepFrames(3);
  EXPECT_FALSE(Playing(Sfx::prompt));
  EXPECT_TRUE(sign->activable);
}

TEST_F(TriggerTest, EnteringWhileFacingRunsTheEnterActionAndLeavingUndoesEverything) {
  StopSounds();
  EnterSignOnly(DirPlayerLook::up);
  EXPECT_EQ(HookProbe::sign_enter, 1);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(sign->activable);
  EXPECT_TRUE(Playing(Sfx::prompt));

  const int exits = HookProbe::sign_exit;
  PlaceAt(-0.6f, -2);
  StepFrames(1);
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(sign->activable);
  EXPECT_EQ(HookProbe::sign_exit, exits + 1);
  StepFrames(3);
  EXPECT_EQ(HookProbe::sign_exit, exits + 1) << "outside, nothing more fires";
}

TEST_F(TriggerTest, StandingInsideFacingAwayFiresTheExitActionEveryStep) {
  EnterSignOnly(DirPlayerLook::down);
  const int before = HookProbe::sign_exit;
  StepFrames(5);
  EXPECT_EQ(HookProbe::sign_exit, before + 5);
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(sign->activable);
}

TEST_F(TriggerTest, FacingCountsOnlyForTheListedDirections) {
  struct Case {
    DirPlayerLook facing;
    bool sign_sees;   // directions: up
    bool shelf_sees;  // directions: up, diag_up_right
  };
  const Case cases[] = {
      {DirPlayerLook::up, true, true},
      {DirPlayerLook::diag_up_right, false, true},
      {DirPlayerLook::diag_up_left, false, false},
      {DirPlayerLook::down, false, false},
  };
  TriggerText* shelf_area = Get<TriggerText>("ShelfArea");
  for (const Case& c : cases) {
    Face(c.facing);
    EXPECT_EQ(sign_area->SeeObject(), c.sign_sees) << static_cast<int>(c.facing);
    EXPECT_EQ(shelf_area->SeeObject(), c.shelf_sees) << static_cast<int>(c.facing);
  }
  TriggerText empty;
  EXPECT_FALSE(empty.SeeObject()) << "an empty list sees nothing";

  // Up-right at an object that wants only up: no prompt, not activable.
  EnterSignOnly(DirPlayerLook::diag_up_right);
  StepFrames(2);
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(sign->activable);
}

TEST_F(TriggerTest, OverlappingAreasShareOnePromptIcon) {
  EnterBoth(DirPlayerLook::diag_up_right);
  StepFrames(1);
  // Only the shelf takes up-right; the sign's non-facing steps keep hiding the icon the shelf shows.
  EXPECT_TRUE(shelf->activable);
  EXPECT_FALSE(sign->activable);

  Face(DirPlayerLook::up);
  StepFrames(1);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(sign->activable);
  EXPECT_TRUE(shelf->activable);

  // Out of the sign's area but still in the shelf's: the sign's exit hides the shared icon ...
  PlaceAt(1.4f, 2);
  StepFrames(1);
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(sign->activable);
  EXPECT_TRUE(shelf->activable);
  // ... until the shelf's own stay step finds it hidden while she faces it, and shows it again.
  StepFrames(1);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(shelf->activable);
}

TEST_F(TriggerTest, AnAreaWithoutFacingShowsThePromptOnEntering) {
  StopSounds();
  Face(DirPlayerLook::down);
  PlaceAt(-4, 0);
  StepFrames(1);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(lamp->activable);
  EXPECT_TRUE(Playing(Sfx::prompt));
  EXPECT_EQ(HookProbe::lamp_enter, 1);
}

TEST_F(TriggerTest, WindowsPressWhileFacingAwayReachesTheHookButTheAreaEventIgnoresIt) {
  EnterSignOnly(DirPlayerLook::down);
  engine::Harness::PressButton("AButton");
  EXPECT_EQ(HookProbe::sign_press, 1);
  EXPECT_EQ(sign->acted, 0);

  Face(DirPlayerLook::up);
  StepFrames(1);
  engine::Harness::PressButton("AButton");
  EXPECT_EQ(HookProbe::sign_press, 2);
  EXPECT_EQ(sign->acted, 1);
}

TEST_F(TriggerTest, OnePressActsOnceEvenWhenAFrameHoldsSeveralPhysicsSteps) {
  EnterSignOnly(DirPlayerLook::up);
  engine::Input::SetButtonInjected("AButton", true);
  engine::World::Get().Frame(0.06);  // three physics steps, three stay calls, one press
  engine::Input::SetButtonInjected("AButton", false);
  EXPECT_EQ(sign->acted, 1);
  EXPECT_TRUE(sign_area->button_able) << "re-armed at the end of that frame";
  StepFrames(2);
  EXPECT_EQ(sign->acted, 1) << "holding is not pressing";
  engine::Harness::PressButton("AButton");
  EXPECT_EQ(sign->acted, 2);
}

TEST_F(TriggerTest, ATriggerSwitchedOffByItsOwnPressHearsTheButtonAgainWhenItComesBack) {
  engine::GameObject* area = sign_area->gameObject();
  bool switch_off = true;
  sign_area->pressActionButton.AddListener([&] {
    if (switch_off) area->SetActive(false);
  });
  EnterSignOnly(DirPlayerLook::up);
  engine::Harness::PressButton("AButton");
  EXPECT_EQ(sign->acted, 1);
  EXPECT_FALSE(area->activeSelf());

  switch_off = false;
  StepFrames(2);
  area->SetActive(true);
  StepFrames(2);
  engine::Harness::PressButton("AButton");
  EXPECT_EQ(sign->acted, 2);
}

TEST_F(TriggerTest, PhoneBuildsActThroughTheOnScreenButtonNotTheAButton) {
  EXPECT_FALSE(Find("TouchControls")->activeSelf()) << "no on-screen controls on windows";
  gm->plataforma = platform::android;
  LoadRoom();
  sign = Get<TestAreaEvent>("Sign");
  shelf = Get<TestAreaEvent>("Shelf");
  lamp = Get<TestAreaEvent>("Lamp");
  ASSERT_TRUE(Find("TouchControls")->activeSelf());
  StopSounds();
  EnterBoth(DirPlayerLook::up);
  StepFrames(1);

  engine::Harness::PressButton("AButton");
  EXPECT_EQ(sign->acted + shelf->acted, 0) << "phones read no AButton in the areas";

  ui->action_button->Press();
  EXPECT_EQ(sign->acted, 1);
  EXPECT_EQ(shelf->acted, 1);
  EXPECT_TRUE(Playing(Sfx::click)) << "the button's own sound";

  // Facing up-right, the sign ignores the press; a lamp across the room hears nothing.
  Face(DirPlayerLook::diag_up_right);
  StepFrames(1);
  ui->action_button->Press();
  EXPECT_EQ(sign->acted, 1);
  EXPECT_EQ(shelf->acted, 2);
  EXPECT_EQ(lamp->acted, 0);

  // Out of every area, the button reaches no one.
  PlaceAt(0, -2);
  StepFrames(1);
  ui->action_button->Press();
  EXPECT_EQ(sign->acted + shelf->acted, 3);
}

TEST_F(TriggerTest, OnWindowsTheRouterLeavesPressesToTheAButton) {
  EnterSignOnly(DirPlayerLook::up);
  ui->GetComponent<ActionButtonRouter>()->Press();
  EXPECT_EQ(sign->acted, 0) << "a press routed both ways would act twice";
}

TEST_F(TriggerTest, PausePlayerSetsThePause) {
  sign_area->PausePlayer(true);
  EXPECT_TRUE(gm->paused);
  sign_area->PausePlayer(false);
  EXPECT_FALSE(gm->paused);
}

}  // namespace
}  // namespace game
