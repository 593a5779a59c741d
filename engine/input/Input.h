#pragma once
/// The named axes and buttons the game reads ("Horizontal", "Vertical", "AButton", "XButton", "R1", "L1"),
/// the connected controllers and the pointers.
///
/// Everything here is latched once per frame by InputSystem::BeginFrame (before the fixed steps), so every
/// physics step and every Update of a frame sees the same values. Presses and releases are counted where
/// they are read: in Update and LateUpdate, GetButtonDown is true for the whole frame in which the button
/// went down; inside a physics step it is true in the first step that runs after the press, whether in that
/// frame or a later one (a frame shorter than the step may run none), and in no other step, so code that
/// acts on a press in its physics-step calls hears each press exactly once. Unknown names read as 0 / false
/// and log one warning per name.
/// Injection (tests, tools, the scripted playthrough) also takes effect at the next BeginFrame; while a
/// recording is replayed, live devices and injection are ignored.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Pointer.h"

namespace engine {

/// What the player is playing with: keys (the mouse counts as the keyboard's companion), a game controller,
/// or touches and the mouse alone.
enum class InputDevice { keyboard, controller, pointer };

class Input {
 public:
  /// The axis value in -1..1: keys give -1, 0 or 1, a stick its own value (past the dead zone); with
  /// several sources the one pushed furthest wins. No smoothing.
  static float GetAxisRaw(std::string_view name);
  /// The same as GetAxisRaw: the game's axes are not smoothed.
  static float GetAxis(std::string_view name);
  /// True while the button is held (in this frame).
  static bool GetButton(std::string_view name);
  /// True for the whole frame in which the button went down; inside a physics step, true in the first step
  /// after the press only (see above). A press made while game time stands still reaches no step.
  static bool GetButtonDown(std::string_view name);
  /// The same for the button going up.
  static bool GetButtonUp(std::string_view name);
  /// Names of the connected game controllers in SDL's device order (a name may be empty).
  static const std::vector<std::string>& GetJoystickNames();
  /// True in a frame in which any key, controller button or pointer went down.
  static bool anyKeyDown();
  /// The pointers of this frame (see Pointer); valid until the next BeginFrame.
  static std::span<const Pointer> pointers();
  /// True in the frame after the window lost the focus or was minimised (the player looked away).
  static bool focusLost();
  /// The device of the last press: a key, a controller button or a stick pushed past the dead zone, a pointer.
  /// Keyboard until anything is pressed. Injected buttons and axes leave it as it is.
  static InputDevice deviceInUse();
  /// The first key (an SDL_Scancode) that went down in this frame, or -1: for choosing a key to bind.
  static int pressedKey();
  /// The first controller button (an SDL_GameControllerButton) that went down in this frame, or -1.
  static int pressedControllerButton();

  // ---- injection (tests and tools) ----
  /// Holds the axis at v (clamped to -1..1) from the next frame on, whatever the devices say.
  static void SetAxisOverride(std::string_view name, float v);
  /// Holds the button down (or lets it go) from the next frame on; a down and up before the next frame
  /// still gives one frame of press.
  static void SetButtonInjected(std::string_view name, bool down);
  /// Drops every axis override and injected button (they let go at the next frame).
  static void ClearOverrides();
};

}  // namespace engine
