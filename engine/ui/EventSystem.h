#pragma once
/// The scene's selection: which control keyboard and controller input acts on. One per scene; the most
/// recently enabled one is current.
///
/// first_selected_game_object is selected in this component's first Update, after every Start of that frame
/// has run, so a component may clear (or change) it in its Start and nothing starts highlighted. A
/// navigation input that comes while nothing is selected selects first_selected_game_object, or, without
/// one, the first control that can be navigated to, and moves no further.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Selectable;

class EventSystem : public Component {
 public:
  // ---- scene data
  Ref<GameObject> first_selected_game_object;
  std::string horizontal_axis = "Horizontal";
  std::string vertical_axis = "Vertical";
  std::string submit_button = "AButton";
  bool send_navigation_events = true;   ///< false: keyboard and controller neither move nor submit
  float move_threshold = 0.5f;         ///< an axis counts as pushed beyond this
  float repeat_delay = 0.5f;           ///< seconds (real time) a held direction waits before repeating
  float input_actions_per_second = 10;   ///< repeats per second after the delay

  /// The current event system, or nullptr.
  static EventSystem* current();

  /// The selected object, or nullptr (also once it has been destroyed).
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  /// Selects go (nullptr clears): the old selection loses its selected look, the new control runs on_select.
  void SetSelectedGameObject(GameObject* go);
  /// The selected object's control, when it is on an active object and enabled.
  Selectable* currentSelectable() const;
  /// True from Start until the first selection has been applied.
  bool firstSelectionPending() const { return first_pending_; }
  /// Applies the first selection now (if still pending).
  void ApplyFirstSelection();

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<GameObject> selected_;
  bool first_pending_ = false;
};

}  // namespace engine
