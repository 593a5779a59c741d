#pragma once
/// Which keys and controller inputs drive each named axis and button, as read from data/input.json.
///
///   { "stick_dead_zone": 0.1,
///     "axes": [ { "name": "Horizontal", "negative_keys": ["Left", "A"], "positive_keys": ["Right", "D"],
///                 "controller_axes": [ { "axis": "leftx", "invert": false } ],
///                 "negative_buttons": ["dpleft"], "positive_buttons": ["dpright"] } ],
///     "buttons": [ { "name": "AButton", "keys": ["Space", "Return"], "controller_buttons": ["a"] } ] }
///
/// Keys are SDL scancode names ("Space", "Left", "W", "Keypad Enter"); controller buttons and axes are SDL
/// game-controller names ("a", "x", "leftshoulder", "dpup", "leftx", "lefty"). Every list may be left out.
/// The order of the entries is the order of the names in input recordings.
#include <string>
#include <vector>

namespace engine {

struct ControllerAxisBinding {
  int axis = 0;         ///< SDL_GameControllerAxis
  bool invert = false;  ///< SDL's stick y grows downwards; "Vertical" grows upwards
};

struct AxisBinding {
  std::string name;
  std::vector<int> negative_keys, positive_keys;        ///< SDL_Scancode
  std::vector<ControllerAxisBinding> controller_axes;
  std::vector<int> negative_buttons, positive_buttons;  ///< SDL_GameControllerButton (the d-pad)
};

struct ButtonBinding {
  std::string name;
  std::vector<int> keys;                ///< SDL_Scancode
  std::vector<int> controller_buttons;  ///< SDL_GameControllerButton
};

struct InputBindings {
  /// Stick values whose size is below this read 0 (worn sticks rest slightly off centre); others pass
  /// unchanged, so a stick gives its own value.
  float stick_dead_zone = 0.1f;
  std::vector<AxisBinding> axes;
  std::vector<ButtonBinding> buttons;

  /// Reads bindings from JSON text (comments allowed). file names the source in messages. On failure
  /// returns false, leaves out untouched and adds one "file: /json/path: problem" line per fault.
  static bool Parse(const std::string& file, const std::string& text, InputBindings& out,
                    std::vector<std::string>& errors);
  /// Reads a bindings file; a missing or unreadable file is one error naming it.
  static bool LoadFile(const std::string& path, InputBindings& out, std::vector<std::string>& errors);
};

}  // namespace engine
