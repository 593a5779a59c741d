/*
 * Holds the one shared State and answers queries about named axes and buttons from it. A query
 * finds its slot by a linear search on the name and reads the values latched for the frame. The
 * order within a frame matters: ShiftButtons has to run before new down values are stored and
 * LatchStepEdges after, because edges come from comparing down with was_down. The injection calls
 * only leave requests in the slots, which the queries here do not read.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"

namespace engine {
namespace input_detail {

State& GetState() {
  static State state;
  return state;
}

namespace {
// The name alone is remembered, so one that is missing both as an axis and as a button is logged
// once. ResetSlots empties the list, so new bindings warn afresh.
void WarnOnce(std::string_view kind, std::string_view name) {
  State& s = GetState();
  for (const auto& w : s.warned)
    if (w == name) return;
  s.warned.emplace_back(name);
  Log::Warning("input: no " + std::string(kind) + " named \"" + std::string(name) +
               "\" in the bindings (data/input.json); it reads as released");
}
}  // namespace

int FindAxis(std::string_view name) {
  const auto& axes = GetState().axes;
  for (size_t i = 0; i < axes.size(); ++i)
    if (axes[i].name == name) return static_cast<int>(i);
  WarnOnce("axis", name);
  return -1;
}

int FindButton(std::string_view name) {
  const auto& buttons = GetState().buttons;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].name == name) return static_cast<int>(i);
  WarnOnce("button", name);
  return -1;
}

void ResetSlots(const std::vector<std::string>& axis_names, const std::vector<std::string>& button_names) {
  State& s = GetState();
  s.axes.clear();
  s.buttons.clear();
  for (const auto& n : axis_names) s.axes.push_back(AxisSlot{n});
  for (const auto& n : button_names) {
    ButtonSlot b;
    b.name = n;
    s.buttons.push_back(std::move(b));
  }
  s.warned.clear();
}

void ShiftButtons() {
  for (auto& b : GetState().buttons) b.was_down = b.down;
}

namespace {
// Keeps an edge until a physics step can see it. A press latched while the step count is 41 is
// stored with step 41; a frame that runs no step leaves the count at 41 and the edge pending. The
// step at 41 sees it, a second step in that frame compares 42 and does not, and the next call
// clears it. With keep false, even an edge still waiting is dropped.
void Latch(StepEdge& e, bool edge_now, bool keep) {
  const uint64_t next = Time::fixedStepCount();
  if (e.pending && e.step < next) e.pending = false;  // a step has seen it
  if (!keep) {
    e.pending = false;
  } else if (edge_now) {
    e.pending = true;
    e.step = next;
  }
}
bool SeenInThisStep(const StepEdge& e) { return e.pending && e.step == Time::fixedStepCount(); }
}  // namespace

void LatchStepEdges() {
  const bool time_runs = Time::timeScale() > 0;
  for (auto& b : GetState().buttons) {
    Latch(b.step_down, b.down && !b.was_down, time_runs);
    Latch(b.step_up, !b.down && b.was_down, time_runs);
  }
}

void ClearStepEdges() {
  for (auto& b : GetState().buttons) b.step_down = b.step_up = StepEdge{};
}

}  // namespace input_detail

using namespace input_detail;

float Input::GetAxisRaw(std::string_view name) {
  const int i = FindAxis(name);
  return i < 0 ? 0.0f : GetState().axes[static_cast<size_t>(i)].value;
}

float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }

bool Input::GetButton(std::string_view name) {
  const int i = FindButton(name);
  return i >= 0 && GetState().buttons[static_cast<size_t>(i)].down;
}

bool Input::GetButtonDown(std::string_view name) {
  const int i = FindButton(name);
  if (i < 0) return false;
  const ButtonSlot& b = GetState().buttons[static_cast<size_t>(i)];
  // The frame comparison below would be true in every step of the frame and would miss a press
  // from an earlier frame that ran no step, so steps read the latched edge.
  if (Time::inFixedStep()) return SeenInThisStep(b.step_down);
  return b.down && !b.was_down;
}

bool Input::GetButtonUp(std::string_view name) {
  const int i = FindButton(name);
  if (i < 0) return false;
  const ButtonSlot& b = GetState().buttons[static_cast<size_t>(i)];
  if (Time::inFixedStep()) return SeenInThisStep(b.step_up);
  return !b.down && b.was_down;
}

const std::vector<std::string>& Input::GetJoystickNames() { return GetState().controller_names; }

bool Input::anyKeyDown() { return GetState().any_key_down; }

bool Input::focusLost() { return GetState().focus_lost; }

InputDevice Input::deviceInUse() { return GetState().device; }

int Input::pressedKey() { return GetState().pressed_key; }

int Input::pressedControllerButton() { return GetState().pressed_pad_button; }

std::span<const Pointer> Input::pointers() {
  const State& s = GetState();
  return {s.pointers.data(), static_cast<size_t>(s.pointer_count)};
}

void Input::SetAxisOverride(std::string_view name, float v) {
  const int i = FindAxis(name);
  if (i < 0) return;
  AxisSlot& a = GetState().axes[static_cast<size_t>(i)];
  a.overridden = true;
  // std::clamp passes NaN through, hence the finite test: 2.5 becomes 1, while NaN and infinity
  // become 0.
  a.override_value = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

void Input::SetButtonInjected(std::string_view name, bool down) {
  const int i = FindButton(name);
  if (i < 0) return;
  ButtonSlot& b = GetState().buttons[static_cast<size_t>(i)];
  // The tap outlives a release that follows at once, so a down and up between two frames is not
  // lost; repeating down while held adds no new tap.
  if (down && !b.injected) b.injected_tap = true;
  b.injected = down;
}

void Input::ClearOverrides() {
  for (auto& a : GetState().axes) a.overridden = false;
  for (auto& b : GetState().buttons) b.injected = b.injected_tap = false;
}

}  // namespace engine
