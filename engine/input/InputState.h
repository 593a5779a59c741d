#pragma once
/// The input of the current frame as the game reads it: one slot per named axis and button, the pointers
/// and the controller list. Internal to the input module: the live devices and the replayer write it at
/// the start of the frame, Input reads it, the recorder copies it to a file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Pointer.h"

namespace engine::input_detail {

struct AxisSlot {
  std::string name;
  float value = 0;           ///< latched for this frame
  float override_value = 0;  ///< injected value, applied from the next frame on while overridden
  bool overridden = false;
};

/// An edge (a press or a release) kept for the physics step that is to see it.
struct StepEdge {
  bool pending = false;
  uint64_t step = 0;  ///< the number of the physics step (Time::fixedStepCount) that sees it
};

struct ButtonSlot {
  std::string name;
  bool down = false;          ///< this frame
  bool was_down = false;      ///< previous frame
  bool injected = false;      ///< held by injection
  bool injected_tap = false;  ///< injected down since the last frame (a press and release between frames)
  StepEdge step_down;         ///< the last press, for the first physics step that runs after it
  StepEdge step_up;           ///< the last release, likewise
};

struct State {
  std::vector<AxisSlot> axes;
  std::vector<ButtonSlot> buttons;
  std::array<Pointer, kMaxPointers> pointers{};
  int pointer_count = 0;
  std::vector<std::string> controller_names;
  bool controllers_changed = true;  ///< since the previous frame; the recorder writes the list then
  bool any_key_down = false;
  bool focus_lost = false;           ///< the window lost the focus (or was minimised) since the last frame
  InputDevice device = InputDevice::keyboard;  ///< what the player pressed last
  int pressed_key = -1;              ///< the first key (SDL_Scancode) that went down since the last frame
  int pressed_pad_button = -1;       ///< the first controller button (SDL_GameControllerButton), likewise
  std::vector<std::string> warned;  ///< unknown names already reported
};

State& GetState();

/// The slot index for a name, or -1 (after one warning per name).
int FindAxis(std::string_view name);
int FindButton(std::string_view name);

/// Replaces the name tables (bindings loaded, replay started or ended); values and edges start at rest.
void ResetSlots(const std::vector<std::string>& axis_names, const std::vector<std::string>& button_names);

/// Rebuilds the name tables from the current bindings (a replay ended).
void RestoreBindingSlots();

/// Moves this frame's button states into the previous-frame column before new states are written.
void ShiftButtons();

/// Hands this frame's presses and releases to the next physics step, which may come in a later frame;
/// drops those a step has already seen. While game time stands still (time scale 0) nothing is kept: a
/// press then belongs to the interface, and must not act on the room once time runs again.
void LatchStepEdges();

/// Forgets every edge kept for a physics step (the world and its step count were reset).
void ClearStepEdges();

}  // namespace engine::input_detail
