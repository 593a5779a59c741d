#pragma once
/// Base of the controls that can be selected, navigated to and pressed (Button, Toggle, InputField).
///
/// A control shows its state on its target graphic (by default the Graphic on its own object): a colour
/// tint or a sprite swap for normal, highlighted (pointer over it), pressed, selected (the event system's
/// current selection) and disabled (not interactable). Keyboard and controller navigation moves between
/// controls that are active, enabled, interactable and not excluded from navigation: to the explicit
/// neighbour, or automatically to the nearest control in the pushed direction.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/EventHook.h"

namespace engine {

class Graphic;
class Sprite;

enum class SelectableTransition { None, ColorTint, SpriteSwap };
enum class NavigationMode { None, Automatic, Explicit };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class MoveDirection { Left, Up, Right, Down };

class Selectable : public Component {
 public:
  // ---- scene data
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Ref<Graphic> target_graphic;  ///< null: the Graphic on this object
  Color normal_color{1, 1, 1, 1};
  Color highlighted_color{0.96f, 0.96f, 0.96f, 1};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color selected_color{0.96f, 0.96f, 0.96f, 1};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
  const Sprite* highlighted_sprite = nullptr;  ///< sprite swap: null keeps the image's own sprite
  const Sprite* pressed_sprite = nullptr;
  const Sprite* selected_sprite = nullptr;
  const Sprite* disabled_sprite = nullptr;
  NavigationMode navigation = NavigationMode::Automatic;
  Ref<Selectable> select_on_up, select_on_down, select_on_left, select_on_right;  ///< Explicit navigation
  EventHook on_select;  ///< runs when this control becomes the current selection

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const;
  /// Whether keyboard and controller navigation may land here.
  bool IsNavigable() const { return navigation != NavigationMode::None && IsInteractable(); }
  /// The current selection of the current event system.
  bool IsSelected() const;
  /// Makes this control the current selection (nothing without an event system).
  void Select();
  SelectionState CurrentState() const;
  Graphic* Target() const;
  /// The explicit neighbour for a direction (Explicit navigation).
  Selectable* ExplicitNeighbour(MoveDirection d) const;

  /// The submit input ("AButton") while selected.
  virtual void OnSubmit() {}
  /// A pointer pressed and released on this control.
  virtual void OnPointerClick() {}
  /// A pointer went down on this control.
  virtual void OnPointerDown() {}

  // ---- interface system use (runtime, never copied)
  void SetHovered(bool h) { hovered_ = h; }
  bool hovered() const { return hovered_; }
  void SetPointerPressed(bool p) { pointer_pressed_ = p; }
  bool pointerPressed() const { return pointer_pressed_; }
  /// Shows the current state on the target graphic.
  void ApplyState();
  /// Called by the event system as the selection changes.
  void NotifySelected();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ClearVisualState();
  bool hovered_ = false;
  bool pointer_pressed_ = false;
};

}  // namespace engine
