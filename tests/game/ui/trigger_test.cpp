// Interaction areas: the facing test, the shared prompt icon, activable, the approach sound, the hooks,
// the windows action input with its end-of-frame re-arm, and the on-screen action button of phone builds.
#include <gtest/gtest.h>

#include <vector>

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

// A player's taps fall anywhere in the frame; a frame shorter than the physics step runs no step at all
// (one frame in six at 60 fps, nearly two in three at 144 fps), and the press of such a frame is still the
// next step's, heard once.
TEST_F(TriggerTest, EveryOneFrameTapIsHeardOnceAtTheFrameLengthsOfRealPlay) {
  struct Case {
    const char* name;
    std::vector<double> frames;
  };
  const Case cases[] = {
      {"60 fps", {engine::FrameLengths::k60}},
      {"144 fps", {engine::FrameLengths::k144}},
      {"uneven frames", engine::FrameLengths::Uneven()},
  };
  for (const Case& c : cases) {
    engine::HarnessOptions o;
    o.frame_pattern = c.frames;
    BootHarness(o);
    BootStartScene();
    gm = GameManager::instance.get();
    gm->StopAllRoutines();
    LoadRoom();
    sign = Get<TestAreaEvent>("Sign");
    EnterSignOnly(DirPlayerLook::up);
    StepFrames(3);
    ASSERT_TRUE(sign->activable) << c.name;
    constexpr int kTaps = 60;
    for (int i = 0; i < kTaps; ++i) {
      engine::Harness::PressButton("AButton");
      StepFrames(3 + i % 7);  // the thumb comes up; the next tap falls at another point of the step
    }
    EXPECT_EQ(sign->acted, kTaps) << c.name << ": " << sign->acted << " of " << kTaps << " taps heard";
  }
}

TEST_F(TriggerTest, APressInTheVeryStepSheEntersTheAreaActs) {
  Face(DirPlayerLook::up);
  PlaceAt(-0.6f, 2);
  engine::Harness::PressButton("AButton");  // the step of this frame reports her entering
  EXPECT_EQ(HookProbe::sign_enter, 1);
  EXPECT_EQ(sign->acted, 1);
  StepFrames(3);
  EXPECT_EQ(sign->acted, 1) << "the stay steps after it do not hear the same press again";
}

TEST_F(TriggerTest, WithTheInventoryOpenActionsReachNoObjectOfTheRoom) {
  EnterSignOnly(DirPlayerLook::up);
  ui->ActivateInventario();
  ASSERT_TRUE(ui->inventario->activeSelf());
  engine::Harness::PressButton("AButton");
  StepFrames(2);
  EXPECT_EQ(sign->acted, 0) << "the action button acted behind the inventory";
  gm->plataforma = platform::android;
  ui->action_button->Press();
  EXPECT_EQ(sign->acted, 0) << "the on-screen button acted behind the inventory";
  gm->plataforma = platform::windows;
  ui->ActivateInventario();
  engine::Harness::PressButton("AButton");
  EXPECT_EQ(sign->acted, 1) << "closed again, the room hears her";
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

TEST_F(TriggerTest, OnBothDesktopBuildsTheAButtonActsAndTheOnScreenRouterLeavesItAlone) {
  EnterSignOnly(DirPlayerLook::up);
  int acted = 0;
  for (platform p : {platform::windows, platform::mac}) {
    gm->plataforma = p;
    ui->GetComponent<ActionButtonRouter>()->Press();
    EXPECT_EQ(sign->acted, acted) << static_cast<int>(p) << ": a press routed both ways would act twice";
    engine::Harness::PressButton("AButton");
    EXPECT_EQ(sign->acted, ++acted) << static_cast<int>(p) << ": the action button did not act";
    StepFrames(2);
  }
}

// The hook a room binds to hold her still while something happens at an object, and to let her go.
TEST_F(TriggerTest, PausePlayerHoldsHerWhereSheStandsAndLetsHerGo) {
  const auto walks = [&] {
    const float x = PlayerX();
    engine::Harness::SetAxis("Horizontal", 1);
    StepFrames(3);
    engine::Harness::SetAxis("Horizontal", 0);
    StepFrames(1);
    return PlayerX() > x + 0.01f;
  };
  sign_area->PausePlayer(true);
  EXPECT_FALSE(walks());
  sign_area->PausePlayer(false);
  EXPECT_TRUE(walks());
}

}  // namespace
}  // namespace game
