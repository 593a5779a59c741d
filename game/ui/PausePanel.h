#pragma once
/// A room's pause panel: "StartButton" (Escape, P, the controller's start) or its on-screen button opens
/// it, and it holds time while it shows: the game's time scale is 0, so nothing moves, types, ticks or
/// counts down, and she stands still (its own hold on GameManager.paused). Resume, Options (the two
/// switches of the menu's options, saved at once) and Main menu (which asks first, on the level
/// interface's return-to-menu question) are navigated with keyboard or controller and pressed by touch or
/// mouse; StartButton or "XButton" steps back (out of the options, or out of the panel). The level
/// interface's Update reads those buttons and calls Open and Back, so one press acts once.
///
/// While it shows, the level interface draws above every other interface of the room (cinematic pages,
/// answer panels), and the selection made before it opened comes back when it closes. It does not open
/// over the inventory, the return-to-menu question or the death screen.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Toggle;
}

namespace game {

class ControlsBoard;
class UI_Level;

class PausePanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;           ///< the panel: its veil over the room and its buttons
  engine::Ref<engine::GameObject> first_selected;  ///< Resume, selected when the panel opens
  engine::Ref<engine::GameObject> options;         ///< the options board, shown over the panel's buttons
  engine::Ref<engine::GameObject> options_first;   ///< selected when the options open
  engine::Ref<engine::GameObject> options_button;  ///< selected again when the options close
  engine::Ref<engine::GameObject> menu_button;     ///< selected again when the question is answered no
  engine::Ref<engine::Toggle> postpro_check;
  engine::Ref<engine::Toggle> anim_check;
  engine::Ref<ControlsBoard> controls;  ///< the Controls board the options open (its own back presses)
  int paused_sorting_order = 40;  ///< the level interface's canvas order while paused

  /// True from Open until Resume (also while the return-to-menu question it asked is up).
  bool IsOpen() const { return holds_time_; }
  /// True in the frame a pause panel closed: the press that closed it (the submit of Resume comes before
  /// the frame's Update) belongs to the panel, and a screen's own button hooks must not act on it too.
  static bool ClosedThisFrame();
  /// Opens the panel and holds time; refused while the inventory, the question or the death screen shows.
  void Open();
  /// Closes the panel and lets time go on as it was.
  void Resume();
  /// One step back: out of the options when they show, else Resume. Nothing while the Controls board shows
  /// (it steps back by itself).
  void Back();
  /// Shows or hides the options board.
  void ActiveOptions();
  /// Asks whether to go to the main menu; a no comes back to the panel.
  void AskMainMenu();
  void ChangePostPro();
  void ChangeAnimActiv();

  void Update() override;
  /// A room unloaded while paused (the menu's yes) must not leave the next scene without time.
  void OnDisable() override;

 private:
  UI_Level* Ui() const;
  void Select(engine::GameObject* go) const;
  void LetGo(bool hide);

  bool holds_time_ = false;
  bool asking_ = false;
  float scale_before_ = 1;
  int order_before_ = 0;
  static inline uint64_t closed_frame_ = ~uint64_t{0};
  engine::Ref<engine::GameObject> selected_before_;
};

}  // namespace game
