// The pause panel of a room: Escape or start opens it and time stands still under it; Resume, Options and
// Main menu, reached by keyboard or controller and pressed by touch; what it refuses to open over.
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Harness.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/DisplayMode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "game/core/save/SaveSystem.h"
#include "game/ui/PausePanel.h"
#include "game/ui/controls/ControlsBoard.h"
#include "game/ui/menu/InputButtonHook.h"
#include "tests/game/ui/UiRoomTest.h"

namespace game {
namespace {

class PausePanelTest : public UiRoomTest {
 protected:
  void SetUp() override {
    UiRoomTest::SetUp();
    if (HasFatalFailure()) return;
    pause = ui->GetComponent<PausePanel>();
    ASSERT_NE(pause, nullptr);
  }

  static engine::GameObject* Selected() {
    const engine::EventSystem* es = engine::EventSystem::current();
    return es ? es->currentSelectedGameObject() : nullptr;
  }
  /// One step of the selection with the stick, as a controller moves it.
  void Nudge(float v) {
    engine::Harness::SetAxis("Vertical", v);
    StepFrames(1);
    engine::Harness::SetAxis("Vertical", 0);
    StepFrames(1);
  }
  void Press(const char* button) {
    engine::Harness::PressButton(button);
    StepFrames(1);
  }
  bool Walks() {
    const float x = PlayerX();
    engine::Harness::SetAxis("Horizontal", 1);
    StepFrames(4);
    engine::Harness::SetAxis("Horizontal", 0);
    StepFrames(1);
    return PlayerX() > x + 0.01f;
  }
  bool PanelShown() const { return pause->panel->activeSelf(); }

  PausePanel* pause = nullptr;
};

// Escape (StartButton) opens it on Resume; under it nothing moves, types or counts down, she does not walk,
// and a press of the action button does not reach the room. StartButton or X closes it again, and
// everything goes on from where it stood.
TEST_F(PausePanelTest, StartOpensThePanelAndTimeStandsStillUntilItCloses) {
  ASSERT_TRUE(Walks());
  ui->t_box->SetActive(true);
  ui->WriteTextNonStop("The house holds its breath while she waits.", ui->default_col);
  StepFrames(3);
  bool timer_done = false;
  pause->StartRoutine([](bool* done) -> engine::Routine {
    co_await engine::WaitForSeconds(0.5);
    *done = true;
  }(&timer_done));

  for (const char* back : {"StartButton", "XButton"}) {
    SCOPED_TRACE(back);
    Press("StartButton");
    ASSERT_TRUE(PanelShown()) << "Escape did not pause";
    EXPECT_TRUE(pause->IsOpen());
    EXPECT_EQ(Selected(), pause->first_selected.get()) << "the panel does not start on Resume";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->paused);
    EXPECT_EQ(ui->GetComponent<engine::Canvas>()->sorting_order, pause->paused_sorting_order)
        << "the panel is not drawn over the room's other interfaces";

    const std::string typed = BoxText();
    const double game_time = engine::Time::time();
    const int pressed = HookProbe::sign_press;
    Face(DirPlayerLook::up);
    PlaceAt(0, 1.6f);  // in the sign's area, facing it
    EXPECT_FALSE(Walks()) << "she walked under the pause";
    StepSeconds(1.0);
    engine::Harness::PressButton("AButton");
    EXPECT_EQ(HookProbe::sign_press, pressed) << "a press reached the room under the pause";
    EXPECT_EQ(BoxText(), typed) << "the typing went on under the pause";
    EXPECT_FALSE(timer_done) << "a game-time wait ran out under the pause";
    EXPECT_DOUBLE_EQ(engine::Time::time(), game_time);
    // The press chose the selected Resume: the panel is gone and time runs again. Open it once more to
    // close it with the key under test.
    EXPECT_FALSE(PanelShown()) << "the action button did not press Resume";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    PlaceAt(0, 0);
    StepFrames(1);
    Press("StartButton");
    ASSERT_TRUE(PanelShown());
    Press(back);
    EXPECT_FALSE(PanelShown()) << back << " did not resume";
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->paused);
    EXPECT_EQ(ui->GetComponent<engine::Canvas>()->sorting_order, 10);
    EXPECT_EQ(Selected(), nullptr) << "the selection from before the pause did not come back";
  }
  EXPECT_TRUE(Walks());
  ASSERT_TRUE(engine::Harness::StepUntil([&] { return timer_done; }, 1.0)) << "the wait never ran out after";
  ASSERT_TRUE(engine::Harness::StepUntil([&] { return !ui->is_writing; }, 2.0));
  EXPECT_EQ(BoxText(), "The house holds its breath while she waits.");
}

// Options: the two switches show the options as they are and change them at once (saved); X steps back
// out of them onto the Options button, then out of the panel.
TEST_F(PausePanelTest, TheOptionsShowAndChangeTheTwoSwitchesAndXStepsBackOutOfThem) {
  gm->postproccesing_active = true;
  gm->SetFlag(ProgressFlag::animations_option, false);
  Press("StartButton");
  ASSERT_TRUE(PanelShown());
  Nudge(-1);
  EXPECT_EQ(Selected(), pause->options_button.get());
  Press("AButton");
  ASSERT_TRUE(pause->options->activeSelf()) << "Options did not open";
  EXPECT_EQ(Selected(), pause->options_first.get());
  EXPECT_TRUE(pause->postpro_check->is_on);
  EXPECT_FALSE(pause->anim_check->is_on);

  Press("AButton");  // the selected switch: post-processing
  EXPECT_FALSE(gm->postproccesing_active);
  ASSERT_EQ(SaveSystem::LoadData().status, LoadStatus::Loaded);
  EXPECT_FALSE(SaveSystem::LoadData().data->postprocess) << "the change was not saved";
  Nudge(-1);
  EXPECT_EQ(Selected(), pause->anim_check->gameObject());
  Press("AButton");
  EXPECT_TRUE(gm->Flag(ProgressFlag::animations_option));
  EXPECT_TRUE(SaveSystem::LoadData().data->events_done[Index(ProgressFlag::animations_option)]);

  Press("XButton");
  EXPECT_FALSE(pause->options->activeSelf());
  EXPECT_TRUE(PanelShown()) << "X left the panel instead of the options";
  EXPECT_EQ(Selected(), pause->options_button.get());
  Press("XButton");
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Main menu asks first, on its No: a No comes back to the panel on Main menu, still paused; a Yes leaves
// for the menu, and the menu has its time back.
TEST_F(PausePanelTest, MainMenuAsksFirstAndANoComesBackToThePanel) {
  Press("StartButton");
  Nudge(-1);
  Nudge(-1);
  ASSERT_EQ(Selected(), pause->menu_button.get());
  Press("AButton");
  ASSERT_TRUE(ui->ret_menu->activeSelf()) << "Main menu did not ask";
  EXPECT_FALSE(PanelShown()) << "the panel's buttons stay behind the question";
  EXPECT_EQ(Selected(), ui->ret_menu_no.get());
  EXPECT_EQ(engine::World::Get().activeScene().path, kRoom);

  Press("StartButton");  // No
  EXPECT_FALSE(ui->ret_menu->activeSelf());
  EXPECT_TRUE(PanelShown()) << "the No did not come back to the panel";
  EXPECT_TRUE(pause->IsOpen());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Selected(), pause->menu_button.get());

  Press("AButton");
  ASSERT_TRUE(ui->ret_menu->activeSelf());
  Nudge(1);  // up to the Yes
  Press("AButton");
  StepFrames(1);
  EXPECT_EQ(engine::World::Get().activeScene().build_index, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the menu was left without time";
  EXPECT_FALSE(gm->paused);
}

// The on-screen button opens it (touch, the mouse); it does not open over the inventory (Escape closes
// the inventory instead), the return-to-menu question or the death screen; and a screen's own button
// hooks (an answer panel, the credits' skip) do not hear the presses meant for the panel.
TEST_F(PausePanelTest, ItsButtonOpensItButNotOverTheInventoryTheQuestionOrTheDeathScreen) {
  Get<engine::Button>("PauseButton")->Press();
  EXPECT_TRUE(PanelShown()) << "the on-screen button did not pause";
  Get<engine::Button>("Resume")->Press();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  Press("YButton");
  ASSERT_TRUE(ui->inventario->activeSelf());
  Press("StartButton");
  EXPECT_FALSE(PanelShown()) << "it paused over the inventory";
  EXPECT_FALSE(ui->inventario->activeSelf()) << "Escape did not close the inventory";
  EXPECT_FALSE(gm->paused);

  ui->AskReturnToMenu();
  pause->Open();
  EXPECT_FALSE(PanelShown()) << "it paused over the question";
  ui->UnactiveRetMenu();

  ui->die_screen->SetActive(true);
  Press("StartButton");
  EXPECT_FALSE(PanelShown()) << "it paused over the death screen";
  ui->die_screen->SetActive(false);

  auto* hook = ui->gameObject()->AddComponent<InputButtonHook>();
  hook->buttons = {"AButton"};
  hook->arm_after = 0;
  int heard = 0;
  hook->onPressed.listeners.push_back([&heard] { ++heard; });
  StepSeconds(0.6);  // armed (its enabling came before arm_after was set)
  Press("StartButton");
  ASSERT_TRUE(PanelShown());
  Press("AButton");  // Resume
  EXPECT_EQ(heard, 0) << "a screen's hook heard the press meant for the pause panel";
  EXPECT_FALSE(PanelShown());
  Press("AButton");
  EXPECT_EQ(heard, 1);
}

// The player looks away (another window, the task bar): the room pauses as Escape would pause it, from
// walking, over a closed inventory or its question, and stays paused (the focus coming back or lost again
// resumes nothing) until she resumes it herself. The death screen is left as it is.
TEST_F(PausePanelTest, LosingTheWindowFocusPausesTheRoomUntilSheResumes) {
  struct Case {
    const char* what;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"walking", [this] { engine::Harness::SetAxis("Horizontal", 1); StepFrames(3); }},
      {"inventory open", [this] { Press("YButton"); }},
      {"the inventory's question", [this] { Press("YButton"); Press("XButton"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    engine::Harness::LoseFocus();
    StepFrames(1);
    engine::Harness::SetAxis("Horizontal", 0);
    ASSERT_TRUE(PanelShown()) << "looking away did not pause";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Selected(), pause->first_selected.get()) << "the panel does not start on Resume";
    EXPECT_FALSE(ui->inventario->activeSelf());
    EXPECT_FALSE(ui->ret_menu->activeSelf());
    const float x = PlayerX();
    StepSeconds(2.0);
    engine::Harness::LoseFocus();
    StepFrames(2);
    EXPECT_TRUE(PanelShown()) << "the pause went away on its own";
    EXPECT_FLOAT_EQ(PlayerX(), x);
    Press("StartButton");
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->paused);
  }

  ui->die_screen->SetActive(true);
  engine::Harness::LoseFocus();
  StepFrames(1);
  EXPECT_FALSE(PanelShown()) << "it paused over the death screen";
}

// Full screen in the options does what F11 does, and shows what F11 did; with no window to switch (a
// phone, a run without one) it is not there.
TEST_F(PausePanelTest, TheFullScreenSwitchDoesWhatF11Does) {
  auto* fullscreen = Get<engine::Toggle>("Fullscreen");
  EXPECT_FALSE(fullscreen->gameObject()->activeSelf()) << "a switch with no window to switch";

  bool window_full = false;
  engine::DisplayMode::SetHandler({[&] { return window_full; }, [&](bool on) { window_full = on; }});
  LoadRoom();
  pause = ui->GetComponent<PausePanel>();
  fullscreen = Get<engine::Toggle>("Fullscreen");
  ASSERT_TRUE(fullscreen->gameObject()->activeSelf());
  Press("StartButton");
  Nudge(-1);
  Press("AButton");
  ASSERT_TRUE(pause->options->activeSelf());
  EXPECT_FALSE(fullscreen->is_on);
  Nudge(-1);
  Nudge(-1);
  EXPECT_EQ(Selected(), fullscreen->gameObject()) << "down the switches does not reach Full screen";
  Press("AButton");
  EXPECT_TRUE(window_full) << "the switch did not make the window fill the screen";
  window_full = false;  // F11
  StepFrames(1);
  EXPECT_FALSE(fullscreen->is_on) << "the switch does not show what F11 did";
  Nudge(-1);
  EXPECT_EQ(Selected(), pause->controls->return_to.get()) << "down from Full screen is not Controls";
  engine::DisplayMode::SetHandler({});
}

// Volume in the options: each press a step down, heard at once, then back to full; its label says where.
TEST_F(PausePanelTest, TheVolumeButtonTurnsEverySoundDownAStep) {
  gm->language_ = Language::english;
  LoadRoom();
  pause = ui->GetComponent<PausePanel>();
  Press("StartButton");
  Nudge(-1);
  Press("AButton");
  ASSERT_TRUE(pause->options->activeSelf());
  auto* volume = Get<engine::Button>("Volume");
  const engine::Text* label = volume->transform().Find("Label")->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "Volume: 100%");
  for (const float step : {0.75f, 0.5f, 0.25f, 0.0f, 1.0f}) {
    SCOPED_TRACE(step);
    volume->Press();
    StepFrames(1);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Get().masterVolume(), step);
    EXPECT_EQ(label->text, "Volume: " + std::to_string(static_cast<int>(step * 100)) + "%");
  }
}

}  // namespace
}  // namespace game
