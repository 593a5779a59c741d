#pragma once
/// The in-level interface of a room: joystick and action button, the text box with its typewriter,
/// the inventory, the death screen, the menu panels and the smoke transition.
///
/// Typing runs as a routine on this component at one character (one code point) per physics step; the
/// first character is added during the call. The table of what each operation pauses, shows and hides
/// is in the text-box documentation of the design.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/EventHook.h"
#include "game/core/LevelInterface.h"

namespace engine {
class Button;
class Joystick;
class Text;
}  // namespace engine

namespace game {

class ItemObject;

class UI_Level : public LevelInterface {
 public:
  engine::Ref<engine::Joystick> jstick;
  engine::Ref<engine::GameObject> humo_transition;
  engine::Ref<engine::Button> action_button;
  engine::Ref<engine::GameObject> t_box;
  engine::Ref<engine::GameObject> buttons;
  engine::Ref<engine::Text> tmp_gui;
  engine::Ref<engine::GameObject> inventario;
  std::vector<engine::Ref<ItemObject>> items;
  bool is_writing = false;
  engine::Color default_col;
  engine::Ref<engine::GameObject> group;
  engine::Ref<engine::GameObject> button2;
  engine::Ref<engine::GameObject> ret_menu;
  engine::Ref<engine::GameObject> house;
  engine::Ref<engine::GameObject> xbox_g;
  engine::EventHook sprite_changer;
  engine::Ref<engine::GameObject> ret_menu_no;  ///< the question's No, selected when it is asked

  /// The room's level interface, as registered with the game manager (`ui_level_current`), or nullptr.
  static UI_Level* Current();

  void OnEnable() override;
  /// The keys of the interface, one meaning per press, in this order: the window losing the focus pauses
  /// (PauseWhileAway) and nothing else acts in that frame; the return-to-menu question takes
  /// XButton and StartButton as its No; an open pause panel takes them as Back; the open inventory takes
  /// XButton as the way to the menu (asked first) and StartButton or YButton as its close; otherwise
  /// StartButton pauses and YButton opens the inventory.
  void Update() override;
  /// The window lost the focus (the player looked away): the pause panel opens as with StartButton, over a
  /// closed inventory, and stays until she resumes. Not over the death screen.
  void PauseWhileAway();
  /// A room unloaded while a text still had to release the player (she died or left mid-narration) must
  /// not leave the next room with her frozen: the release happens here instead.
  void OnDestroy() override;

  // ---- text box ----
  void WriteText(const std::string& sentence);
  void WriteText(const std::string& sentence, engine::Color col);
  void WriteTextNon(const std::string& sentence);
  void WriteTextNonStop(const std::string& sentence, engine::Color col);
  void WriteSentences(const std::string& phrase);
  void WriteSentences(const std::string& phrase, engine::Color col);
  void WriteSentences(const std::vector<std::string>& current_list, float time_per_sentence);
  void WriteSentences(const std::vector<std::string>& current_list, float time_per_sentence,
                      const engine::EventHook& evento);
  /// Closes the box a real second from now, unless another line has been written in it by then: that
  /// line is the player's to read, and has its own end.
  void DisableTextBox();
  /// As DisableTextBox, but the real second starts once the typing in progress has ended, so a remark shown
  /// in passing (an item picked up) is read to its end.
  void DisableTextBoxAfterTyping();
  void TypingSound();
  void CallActionButtonSound();

  // ---- level interface ----
  void AddCamera();
  void ReduceCamera();
  /// Opens or closes the inventory panel. It does not open while the text box shows or something else
  /// holds the player; while it is open it holds her, and the room's actions are ignored.
  void ActivateInventario();
  void ActiveOptionsMenu(engine::GameObject* menu);
  void UnactiveObj(engine::GameObject* menu);
  /// Hides the return-to-menu question (its No) and gives the selection back to what had it before.
  void UnactiveRetMenu();
  /// Shows the return-to-menu question with its No selected, so a stray press never leaves the room.
  void AskReturnToMenu();
  void GoToMainMenu();

 private:
  friend struct TextBoxRoutines;
  int pending_releases_ = 0;      ///< typing routines still due to clear GameManager.paused
  uint64_t line_ = 0;             ///< lines written to the text box so far: the newest owns its text and close
  uint64_t writing_line_ = 0;     ///< the line whose typing is_writing reports
  bool holds_inventory_ = false;  ///< the open inventory panel holds the player
  engine::Ref<engine::GameObject> selected_before_question_;
};

}  // namespace game
