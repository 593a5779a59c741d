#pragma once
/// The Controls board of the options (the menu's and the pause panel's): one row per action with its keys,
/// or its controller buttons when she plays with a controller (switching as she switches), and the way to
/// change them. Choosing a slot and pressing the next key (or pad button) binds it; Esc (start) cancels,
/// Backspace (select) takes the slot's key away, a click elsewhere or a few seconds without a press cancel.
/// A change that would leave an action out of reach is refused with a line saying why; a change that is
/// made is kept at once in bindings.json beside the save. Phones show their on-screen controls instead.
///
/// While it chooses a key, and until that key is let go, the board owns the keyboard and the controller:
/// navigation stands still and the back buttons of the panels under it do nothing (Busy()).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/input/Rebinding.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// A line of the board in the three languages. {action}, {input} and {other} stand for the action's name,
/// the key or button, and the action that already has it.
struct ControlsPhrase {
  std::string phrase, phrase_english, phrase_italian;
};

/// One row: an action of data/input.json and its name.
struct ControlsAction {
  std::string action;  ///< a button or an axis of data/input.json
  int direction = 0;   ///< 0 for a button; -1 or +1 for that half of an axis
  std::string phrase, phrase_english, phrase_italian;
};

class ControlsBoard : public engine::Component {
 public:
  // ---- scene data
  std::vector<ControlsAction> actions;
  engine::Ref<engine::GameObject> row_template;  ///< a row: "Label" text, buttons "Slot0" and "Slot1" with a "Label"
  engine::Ref<engine::GameObject> rows;          ///< where the rows go, one under the other
  float row_height = 54;                         ///< reference pixels from one row to the next
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> note;    ///< under the title: what cannot be changed (the stick walks too)
  engine::Ref<engine::Text> status;  ///< the prompt, what a press did, why it was refused
  engine::Ref<engine::GameObject> defaults_button;
  engine::Ref<engine::GameObject> back_button;
  engine::Ref<engine::GameObject> touch_controls;  ///< shown on phones in place of the rows
  std::vector<engine::Ref<engine::GameObject>> covers;  ///< hidden while the board shows (the options board)
  engine::Ref<engine::GameObject> return_to;       ///< selected again when it closes
  float choose_seconds = 6;                        ///< real seconds a slot waits for its key
  ControlsPhrase title_keyboard, title_controller, title_touch;
  ControlsPhrase note_keyboard, note_controller;
  ControlsPhrase hint_key, hint_button;
  ControlsPhrase prompt_key, prompt_button;
  ControlsPhrase changed, cleared, unchanged, cancelled;
  ControlsPhrase taken_key, taken_button, last_key, last_button, reserved;
  ControlsPhrase defaults_back, unreadable, not_kept;

  /// True while a board shows and in the frame one closed: the back presses are the board's (it closes on
  /// them, or they end the choosing of a key), and the panels under it must not act on them too.
  static bool Busy();
  bool IsOpen() const;

  /// Shows the board over `covers`, on its first slot.
  void Open();
  /// Hides it and gives `covers` and the selection back.
  void Close();
  /// The game's own controls for every action (data/input.json), kept at once.
  void ResetToDefaults();
  /// Waits for the key (or pad button) of a row's slot; called by the slots' buttons.
  void ChooseSlot(int row, int slot);

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Mode { keyboard, controller, touch };
  enum class State { idle, choosing, letting_go };

  void Build();
  void Refresh();
  Mode CurrentMode() const;
  void Say(const ControlsPhrase& p, const std::string& action = {}, const std::string& input = {},
           const std::string& other = {});
  void Choose();
  void Apply(const engine::InputBindings& changed_to, const engine::RebindResult& r);
  void EndChoosing();
  std::string ActionName(const engine::InputAction& a) const;
  std::string InputName(int code) const;
  engine::BindKind Kind() const;
  bool AnythingHeld() const;

  struct Row {
    engine::Ref<engine::GameObject> slots[2];
    engine::Ref<engine::Text> slot_labels[2];
  };
  std::vector<Row> rows_;
  bool built_ = false;
  Mode mode_ = Mode::keyboard;
  State state_ = State::idle;
  int row_ = -1, slot_ = -1;
  uint64_t chose_frame_ = 0;
  double chose_at_ = 0;
  bool navigation_was_ = true;
  static constexpr float kUnplaced = -1e9f;
  float back_x_ = kUnplaced;  ///< where the data puts Back, beside Default controls
  static inline uint64_t closed_frame_ = ~uint64_t{0};
};

}  // namespace game
