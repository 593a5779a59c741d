// The Controls board of a room's pause panel, driven as a player drives it: Escape, the options, Controls,
// the stick to a slot, the action button, then the new key. What a change does at once and keeps beside the
// save, what it refuses and says, and the rows following the keyboard or the controller as she switches.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Rebinding.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/ui/PausePanel.h"
#include "game/ui/controls/ControlsBoard.h"
#include "tests/game/ui/UiRoomTest.h"

namespace game {
namespace {

class ControlsBoardTest : public UiRoomTest {
 protected:
  void SetUp() override {
    UiRoomTest::SetUp();
    if (HasFatalFailure()) return;
    pause = ui->GetComponent<PausePanel>();
    ASSERT_NE(pause, nullptr);
    board = pause->controls.get();
    ASSERT_NE(board, nullptr);
    gm->language_ = Language::english;  // the lines below are the board's English ones
  }
  void TearDown() override {
    if (pad_) {
      SDL_JoystickClose(pad_);
      for (int i = 0; i < SDL_NumJoysticks(); ++i) SDL_JoystickDetachVirtual(i);
      Pump();
    }
    UiRoomTest::TearDown();
  }

  void Press(const char* button) {
    engine::Harness::PressButton(button);
    StepFrames(1);
  }
  void Down(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Harness::SetAxis("Vertical", -1);
      StepFrames(1);
      engine::Harness::SetAxis("Vertical", 0);
      StepFrames(1);
    }
  }
  /// Escape, Options, down past the two switches to Controls, and in.
  void OpenBoard() {
    Press("StartButton");
    Down(1);
    Press("AButton");
    ASSERT_TRUE(pause->options->activeSelf()) << "the options did not open";
    Down(2);
    Press("AButton");
    ASSERT_TRUE(board->IsOpen()) << "Controls did not open the board";
  }
  engine::GameObject* Selected() const { return engine::EventSystem::current()->currentSelectedGameObject(); }
  std::string Status() const { return board->status->text; }
  std::string Title() const { return board->title->text; }
  /// The label of a slot of a row (rows from 0 at the top: up, down, left, right, act, back, ...).
  std::string Slot(int row, int slot) const {
    engine::GameObject* rows = board->rows.get();
    engine::Transform* r = rows->transform().GetChild(row + 1);  // after the template
    return r->Find(slot == 0 ? "Slot0" : "Slot1")->Find("Label")->gameObject()->GetComponent<engine::Text>()->text;
  }
  std::string SavedFile() const {
    std::ifstream in(engine::Harness::persistentDir() + "/bindings.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::optional<engine::InputAction> Owner(const char* key) {
    return engine::ActionWith(engine::InputSystem::bindings(), engine::BindKind::key,
                              engine::CodeFromName(engine::BindKind::key, key));
  }

  // A virtual pad with SDL's standard layout, its events handed on as the program's loop does.
  static void Pump() {
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) engine::Harness::HandleEvent(e);
  }
  void PlugPad() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Porcelain Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(device);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    Pump();
  }
  void PadPress(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(pad_, b, 1);
    Pump();
    StepFrames(1);
    SDL_JoystickSetVirtualButton(pad_, b, 0);
    Pump();
    StepFrames(1);
  }

  PausePanel* pause = nullptr;
  ControlsBoard* board = nullptr;
  SDL_Joystick* pad_ = nullptr;
};

// Down to Act's first slot, the action button, K: Act is K from then on (Space no longer), the slot reads
// K, the line says so, the file beside the save has it, and the stick moves the selection again once K is
// let go. The press of K does not act as the new Act while it is being bound.
TEST_F(ControlsBoardTest, AKeyChosenOnTheBoardActsAtOnceAndIsKeptBesideTheSave) {
  OpenBoard();
  EXPECT_EQ(Title(), "Controls: keyboard");
  EXPECT_EQ(Slot(4, 0), "Space");
  Down(4);
  Press("AButton");
  EXPECT_EQ(Slot(4, 0), "…");
  EXPECT_NE(Status().find("Press the key for \u201cAct, talk, read\u201d"), std::string::npos) << Status();
  engine::GameObject* chosen = Selected();
  Down(1);
  EXPECT_EQ(Selected(), chosen) << "the stick moved the selection while a key was awaited";

  ASSERT_TRUE(engine::Harness::TapKey("K"));
  StepFrames(2);
  EXPECT_EQ(Owner("K"), (engine::InputAction{"AButton", 0}));
  EXPECT_EQ(Owner("Space"), std::nullopt);
  EXPECT_EQ(Slot(4, 0), "K");
  EXPECT_EQ(Status(), "\u201cAct, talk, read\u201d: K.");
  EXPECT_TRUE(board->IsOpen()) << "the new key pressed the board's slot again or closed it";
  EXPECT_NE(SavedFile().find("\"K\""), std::string::npos) << SavedFile();
  Down(1);
  EXPECT_NE(Selected(), chosen) << "the selection is still held after the key was let go";

  // The next start reads it back.
  BootHarness({});
  EXPECT_EQ(engine::InputSystem::playerBindingsStatus(), engine::PlayerBindingsStatus::loaded);
  EXPECT_EQ(Owner("K"), (engine::InputAction{"AButton", 0}));
}

// Refused changes leave the controls as they were and say why; Escape ends the choosing without acting as
// the pause panel's back; X closes the board onto the options' Controls button, and X again the options.
TEST_F(ControlsBoardTest, AKeyThatWouldLeaveAnActionOutOfReachIsRefusedWithALine) {
  OpenBoard();
  const std::string before = engine::PlayerBindingsText(engine::InputSystem::bindings());
  struct Case {
    int row, slot;
    const char* key;
    const char* line;
  };
  const Case cases[] = {
      {4, 0, "Q", "Q already does \u201cZoom in\u201d: choose another key."},
      {4, 1, "A", "A already does \u201cWalk left\u201d: choose another key."},
      {0, 0, "F11", "F11 switches the full screen: choose another key."},
      {9, 0, "Backspace", "\u201cZoom in\u201d needs at least one key."},
      {5, 0, "Escape", "Nothing changed."},
      {4, 0, "Return", "\u201cAct, talk, read\u201d already has Enter."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    board->ChooseSlot(c.row, c.slot);
    StepFrames(1);
    ASSERT_TRUE(engine::Harness::TapKey(c.key));
    StepFrames(2);
    EXPECT_EQ(Status(), c.line);
    EXPECT_EQ(engine::PlayerBindingsText(engine::InputSystem::bindings()), before) << "a refused key was bound";
    EXPECT_TRUE(board->IsOpen()) << "the key closed the board";
    EXPECT_TRUE(pause->IsOpen()) << "the key closed the pause";
  }
  EXPECT_FALSE(std::filesystem::exists(engine::Harness::persistentDir() + "/bindings.json"))
      << "nothing changed, yet the controls were written";

  Press("XButton");
  EXPECT_FALSE(board->IsOpen());
  EXPECT_TRUE(pause->options->activeSelf()) << "X went past the board and out of the options";
  EXPECT_EQ(Selected(), board->return_to.get());
  Press("XButton");
  EXPECT_FALSE(pause->options->activeSelf());
  EXPECT_TRUE(pause->IsOpen());
}

// The rows show what she plays with: the controller's buttons once a pad button is pressed, the keys again
// at a key; a pad button is bound as a key is, and Default controls brings the game's own back.
TEST_F(ControlsBoardTest, TheRowsFollowTheKeyboardOrTheControllerAsSheSwitches) {
  PlugPad();
  OpenBoard();
  EXPECT_EQ(Slot(0, 0), "Up arrow");
  PadPress(SDL_CONTROLLER_BUTTON_B);  // bound to nothing: only the device changes
  EXPECT_EQ(Title(), "Controls: controller");
  EXPECT_EQ(Slot(0, 0), "D-pad up");
  EXPECT_EQ(Slot(4, 0), "A");
  EXPECT_EQ(Slot(4, 1), "—");
  board->ChooseSlot(9, 0);
  StepFrames(1);
  PadPress(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(Status(), "Y already does \u201cInventory\u201d: choose another button.");
  board->ChooseSlot(9, 0);
  StepFrames(1);
  PadPress(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(Slot(9, 0), "B");
  EXPECT_EQ(engine::ActionWith(engine::InputSystem::bindings(), engine::BindKind::controller_button,
                               SDL_CONTROLLER_BUTTON_B),
            (engine::InputAction{"L1", 0}));

  ASSERT_TRUE(engine::Harness::TapKey("K"));
  StepFrames(1);
  EXPECT_EQ(Title(), "Controls: keyboard");
  EXPECT_EQ(Slot(0, 0), "Up arrow");
  board->ResetToDefaults();
  EXPECT_EQ(engine::PlayerBindingsText(engine::InputSystem::bindings()),
            engine::PlayerBindingsText(engine::InputSystem::defaultBindings()));
  EXPECT_EQ(Status(), "The game's own controls are back.");
}

// Phones keep their on-screen controls: the board says what they do, with no rows to change and Back alone.
TEST_F(ControlsBoardTest, OnAPhoneTheBoardShowsTheOnScreenControls) {
  gm->plataforma = platform::android;
  OpenBoard();
  EXPECT_EQ(Title(), "Controls: touch screen");
  EXPECT_TRUE(board->touch_controls->activeSelf());
  EXPECT_FALSE(board->rows->activeSelf());
  EXPECT_FALSE(board->defaults_button->activeSelf());
  EXPECT_EQ(Selected(), board->back_button.get());
  Press("AButton");
  EXPECT_FALSE(board->IsOpen()) << "Back did not close it";
}

// Saved controls that cannot be read: the game's own are in use, and the board says so when it opens.
TEST_F(ControlsBoardTest, UnreadableSavedControlsAreSaidOnTheBoard) {
  const std::string path = engine::Harness::persistentDir() + "/bindings.json";
  std::ofstream(path) << "{\"buttons\": [{\"name\": \"AButton\", \"keys\": [\"Q\"]}]}";
  EXPECT_EQ(engine::InputSystem::LoadPlayerBindings(path), engine::PlayerBindingsStatus::unreadable);
  OpenBoard();
  EXPECT_EQ(Status(), "Your saved controls could not be read: these are the game's own.");
  EXPECT_EQ(Slot(4, 0), "Space");
}

}  // namespace
}  // namespace game
