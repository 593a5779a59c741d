/*
 * Collects SDL events between frames and turns them into one steady picture of the input per
 * frame. HandleEvent only updates the shared Devices; BeginFrame, called through the installed
 * world system, copies that into the State the game reads, or lets a replay fill it instead.
 * Bindings are matched to slots by position, so whatever changes the bindings must keep the two in
 * the same order or rebuild the slots. The player's bindings are read over the defaults, so the
 * defaults have to be loaded first.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"
#include "engine/data/JsonFile.h"
#include "engine/core/World.h"
#include "engine/input/ControllerSet.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/InputState.h"
#include "engine/input/RecordingFormat.h"
#include "engine/input/Rebinding.h"

namespace engine {
namespace {

using namespace input_detail;

constexpr int kDeviceSwitchTravel = 16384;  // of 32767

// One tracked pointer; the slot number is the pointer's id (0 the mouse, 1.. touches).
struct PointerTrack {
  // Stays set after the release until ClearLatches, so the frame that reports the release still
  // finds the slot.
  bool used = false;
  SDL_FingerID finger = 0;
  bool held = false;
  bool pressed = false;
  bool released = false;
  Vector2 window;
};

struct Devices {
  InputBindings bindings;
  // The game's own bindings, kept apart from the active ones as the base for reading the player's
  // file and as the fallback when it cannot be used.
  InputBindings defaults;
  std::string player_file;
  PlayerBindingsStatus player_status = PlayerBindingsStatus::defaults;
  std::array<bool, SDL_NUM_SCANCODES> keys_held{};
  // Keys that went down since the last frame. Without it, a key pressed and let go between two
  // frames would be missed, since keys_held is already false again.
  std::array<bool, SDL_NUM_SCANCODES> keys_tapped{};
  ControllerSet controllers;
  std::vector<std::string> controller_names;
  // Starts true so the first live frame copies the list.
  bool controllers_dirty = true;
  std::array<PointerTrack, kMaxPointers> tracks{};
  bool any_down = false;
  bool focus_lost = false;
  InputDevice device = InputDevice::keyboard;
  int pressed_key = -1, pressed_pad_button = -1;
  int window_w = 1920, window_h = 1080;
  int view_x = 0, view_y = 0, view_w = 1920, view_h = 1080;
};

Devices& Dev() {
  static Devices d;
  return d;
}

class LatchSystem final : public WorldSystem {
 public:
  void BeginFrame() override { InputSystem::BeginFrame(); }
  // Kept edges name the physics step that is to see them, and those numbers mean nothing once the
  // step count starts again.
  void OnWorldReset() override { ClearStepEdges(); }
};
LatchSystem g_latch_system;

bool KeyDown(const Devices& d, int scancode) {
  // A negative code becomes a huge unsigned number, so the single size check rejects it as well.
  const auto k = static_cast<size_t>(scancode);
  return k < d.keys_held.size() && (d.keys_held[k] || d.keys_tapped[k]);
}

bool PadButtonDown(const Controller& c, int button) {
  const auto b = static_cast<size_t>(button);
  return b < c.held.size() && (c.held[b] || c.tapped[b]);
}

float Sign(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

// The source with the largest size wins, keys first, then each controller's sticks and d-pad. The
// comparison is strict, so on a tie the earlier source stays: with a negative key held (-1), a
// stick at +1 changes nothing. Opposite keys cancel to 0 and leave the axis to the controllers.
float LiveAxis(const Devices& d, const AxisBinding& b) {
  bool pos = false, neg = false;
  for (int k : b.positive_keys) pos = pos || KeyDown(d, k);
  for (int k : b.negative_keys) neg = neg || KeyDown(d, k);
  float v = Sign(pos, neg);
  const float dead = d.bindings.stick_dead_zone;
  for (const Controller& c : d.controllers.all()) {
    for (const ControllerAxisBinding& ca : b.controller_axes) {
      // SDL's range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
      // With a dead zone of 0.1, a raw 3000 gives about 0.09 and reads 0, while 16384 gives about
      // 0.5 and passes unchanged.
      float s = std::clamp(c.axes[static_cast<size_t>(ca.axis)] / 32767.0f, -1.0f, 1.0f);
      if (ca.invert) s = -s;
      if (std::fabs(s) < dead) s = 0;
      if (std::fabs(s) > std::fabs(v)) v = s;
    }
    bool dpos = false, dneg = false;
    for (int bt : b.positive_buttons) dpos = dpos || PadButtonDown(c, bt);
    for (int bt : b.negative_buttons) dneg = dneg || PadButtonDown(c, bt);
    const float dv = Sign(dpos, dneg);
    if (std::fabs(dv) > std::fabs(v)) v = dv;
  }
  return v;
}

bool LiveButton(const Devices& d, const ButtonBinding& b) {
  for (int k : b.keys)
    if (KeyDown(d, k)) return true;
  for (const Controller& c : d.controllers.all())
    for (int bt : b.controller_buttons)
      if (PadButtonDown(c, bt)) return true;
  return false;
}

// Maps a window position into the game's fixed reference size. With view_x 240 and view_w 1440,
// window x 960 is (960 - 240) / 1440 = 0.5, so half of kReferenceWidth. Points outside the view
// come out below 0 or above the reference size; they are not clamped. The minimum of 1 avoids
// dividing by zero for an empty view.
Vector2 ToReference(const Devices& d, Vector2 window) {
  const float vw = static_cast<float>(std::max(d.view_w, 1));
  const float vh = static_cast<float>(std::max(d.view_h, 1));
  return {(window.x - static_cast<float>(d.view_x)) * kReferenceWidth / vw,
          (window.y - static_cast<float>(d.view_y)) * kReferenceHeight / vh};
}

void LatchLive(State& s) {
  Devices& d = Dev();
  // Slot i belongs to binding i. An injected value replaces the devices entirely for an axis,
  // while for a button below, injection and devices are combined and either can hold it down.
  for (size_t i = 0; i < s.axes.size() && i < d.bindings.axes.size(); ++i) {
    AxisSlot& a = s.axes[i];
    a.value = a.overridden ? a.override_value : LiveAxis(d, d.bindings.axes[i]);
  }
  for (size_t i = 0; i < s.buttons.size() && i < d.bindings.buttons.size(); ++i) {
    ButtonSlot& b = s.buttons[i];
    b.down = b.injected || b.injected_tap || LiveButton(d, d.bindings.buttons[i]);
  }
  // Used tracks are packed to the front of the pointers, so a pointer's position can differ from
  // its id. With the mouse up and touches in slots 1 and 3, entries 0 and 1 have ids 1 and 3.
  s.pointer_count = 0;
  for (size_t i = 0; i < d.tracks.size(); ++i) {
    const PointerTrack& t = d.tracks[i];
    if (!t.used) continue;
    Pointer& p = s.pointers[static_cast<size_t>(s.pointer_count++)];
    p.id = static_cast<int>(i);
    p.down = t.held;
    p.pressed = t.pressed;
    p.released = t.released;
    p.window = t.window;
    p.reference = ToReference(d, t.window);
  }
  s.any_key_down = d.any_down;
  s.focus_lost = d.focus_lost;
  s.device = d.device;
  s.pressed_key = d.pressed_key;
  s.pressed_pad_button = d.pressed_pad_button;
  // The mark is cleared only when the list is copied, so a controller plugged in during a replay
  // is still passed on once live input returns.
  if (d.controllers_dirty) {
    s.controller_names = d.controller_names;
    s.controllers_changed = true;
    d.controllers_dirty = false;
  }
}

// Taps and presses are reported in one frame only, whoever consumed the frame (devices or a replay).
void ClearLatches(State& s) {
  Devices& d = Dev();
  d.keys_tapped.fill(false);
  for (Controller& c : d.controllers.all()) c.tapped.fill(false);
  for (PointerTrack& t : d.tracks) {
    t.pressed = t.released = false;
    // A released pointer has now been reported, so its slot is free for the next touch.
    if (!t.held) t.used = false;
  }
  d.any_down = false;
  d.focus_lost = false;
  d.pressed_key = d.pressed_pad_button = -1;
  for (ButtonSlot& b : s.buttons) b.injected_tap = false;
}

void RebuildSlotsFromBindings() {
  Devices& d = Dev();
  std::vector<std::string> axes, buttons;
  for (const auto& a : d.bindings.axes) axes.push_back(a.name);
  for (const auto& b : d.bindings.buttons) buttons.push_back(b.name);
  ResetSlots(axes, buttons);
  // A replay may have put its own controller names in the State, so the real list has to be copied
  // again.
  d.controllers_dirty = true;
}

void RefreshControllerNames() {
  Devices& d = Dev();
  d.controllers.Names(d.controller_names);
  d.controllers_dirty = true;
}

// Slot 0 is the mouse, so the search starts at 1. A lifted finger keeps its slot until the frame
// is latched; asking for held keeps later events with the same finger id away from it.
PointerTrack* FindFinger(SDL_FingerID finger) {
  Devices& d = Dev();
  for (size_t i = 1; i < d.tracks.size(); ++i)
    if (d.tracks[i].used && d.tracks[i].held && d.tracks[i].finger == finger) return &d.tracks[i];
  return nullptr;
}

// SDL gives touch positions as fractions of the window: x 0.5 in a window 1920 wide is 960.
Vector2 FingerToWindow(float x, float y) {
  const Devices& d = Dev();
  return {x * static_cast<float>(d.window_w), y * static_cast<float>(d.window_h)};
}

}  // namespace

namespace input_detail {
void RestoreBindingSlots() { RebuildSlotsFromBindings(); }
}  // namespace input_detail

void InputSystem::Install() { World::Get().AddSystem(&g_latch_system); }
void InputSystem::Uninstall() { World::Get().RemoveSystem(&g_latch_system); }

// Changes only Devices. The game sees nothing of an event until the next BeginFrame, so its input
// stays the same throughout a frame.
void InputSystem::HandleEvent(const SDL_Event& e) {
  Devices& d = Dev();
  switch (e.type) {
    case SDL_KEYDOWN: {
      const auto k = static_cast<size_t>(e.key.keysym.scancode);
      if (k >= d.keys_held.size() || e.key.repeat) break;
      // Only the change from up to down counts as a press. pressed_key keeps the first key of the
      // frame, so later ones do not replace it.
      if (!d.keys_held[k]) {
        d.keys_tapped[k] = true;
        d.any_down = true;
        d.device = InputDevice::keyboard;
        if (d.pressed_key < 0) d.pressed_key = static_cast<int>(k);
      }
      d.keys_held[k] = true;
      break;
    }
    case SDL_KEYUP: {
      const auto k = static_cast<size_t>(e.key.keysym.scancode);
      // The tapped mark is left alone, so a press from this same frame is still reported.
      if (k < d.keys_held.size()) d.keys_held[k] = false;
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus never send their release to us.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) d.keys_held.fill(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        d.focus_lost = true;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (d.controllers.Refresh()) RefreshControllerNames();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (d.controllers.Remove(e.cdevice.which)) RefreshControllerNames();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Controller* c = d.controllers.Find(e.cbutton.which);
      const auto b = static_cast<size_t>(e.cbutton.button);
      // Events from a controller that is not in the set, or for a button beyond the table, are
      // dropped.
      if (!c || b >= c->held.size()) break;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down && !c->held[b]) {
        c->tapped[b] = true;
        d.any_down = true;
        d.device = InputDevice::controller;
        if (d.pressed_pad_button < 0) d.pressed_pad_button = static_cast<int>(b);
      }
      c->held[b] = down;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Controller* c = d.controllers.Find(e.caxis.which);
      const auto a = static_cast<size_t>(e.caxis.axis);
      if (c && a < c->axes.size()) c->axes[a] = e.caxis.value;
      // Half-way, so a worn stick resting off centre does not claim the player is on the controller.
      if (c && std::abs(static_cast<int>(e.caxis.value)) > kDeviceSwitchTravel) d.device = InputDevice::controller;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events; SDL's mouse copies of them would be a second pointer.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      PointerTrack& t = d.tracks[0];
      const Vector2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        // A second button-down while already held moves the pointer but is not a new press.
        if (!t.held) {
          t.pressed = true;
          d.any_down = true;
          d.device = InputDevice::pointer;
        }
        t.used = t.held = true;
        t.window = at;
      } else if (t.used && t.held) {
        // A release counts only if its press was tracked. used stays true so the next frame can
        // report the release at this position.
        t.held = false;
        t.released = true;
        t.window = at;
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      PointerTrack& t = d.tracks[0];
      // The mouse is a pointer only while its left button is down, so plain hovering is not
      // tracked.
      if (e.motion.which != SDL_TOUCH_MOUSEID && t.used && t.held)
        t.window = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      break;
    }
    case SDL_FINGERDOWN: {
      // Takes the first free touch slot. One whose finger was lifted earlier in this frame is
      // still in use, because its release has not been reported yet.
      for (size_t i = 1; i < d.tracks.size(); ++i) {
        PointerTrack& t = d.tracks[i];
        if (t.used) continue;
        t = PointerTrack{};
        t.used = t.held = t.pressed = true;
        t.finger = e.tfinger.fingerId;
        t.window = FingerToWindow(e.tfinger.x, e.tfinger.y);
        d.any_down = true;
        d.device = InputDevice::pointer;
        break;
      }
      break;  // more fingers than slots: the extra ones are ignored
    }
    case SDL_FINGERMOTION:
      if (PointerTrack* t = FindFinger(e.tfinger.fingerId)) t->window = FingerToWindow(e.tfinger.x, e.tfinger.y);
      break;
    case SDL_FINGERUP:
      if (PointerTrack* t = FindFinger(e.tfinger.fingerId)) {
        t->held = false;
        t->released = true;
        t->window = FingerToWindow(e.tfinger.x, e.tfinger.y);
      }
      break;
    default:
      break;
  }
}

// The order matters. Button states move to the previous frame before new ones overwrite them, and
// the step edges are taken once both are known. The device latches are cleared after a replayed
// frame too, so live presses do not pile up and appear when the replay ends. Recording comes after
// the latch, so the file holds what the game reads, and before controllers_changed is cleared,
// because the recorder needs that flag.
void InputSystem::BeginFrame() {
  State& s = GetState();
  ShiftButtons();
  if (!ReplayFrame(s)) LatchLive(s);
  LatchStepEdges();
  ClearLatches(s);
  RecordFrame(s);
  s.controllers_changed = false;
}

bool InputSystem::LoadDefaultBindings() { return LoadBindingsFile(Paths::DataDir() + "/input.json"); }

bool InputSystem::LoadBindingsFile(const std::string& path) {
  InputBindings b;
  std::vector<std::string> errors;
  if (!InputBindings::LoadFile(path, b, errors)) {
    for (const auto& e : errors) Log::Error(e);
    Log::Error("the input bindings in " + path + " were not loaded; the previous bindings stay");
    return false;
  }
  // These become both the defaults and the active bindings, so a player's changes made before this
  // are no longer in use. A failed load changes neither.
  Dev().defaults = b;
  SetBindings(b);
  return true;
}

// A missing file is not an error and means the defaults; a good file is used; one that cannot be
// read or parsed is moved aside and the defaults are used.
PlayerBindingsStatus InputSystem::LoadPlayerBindings(const std::string& path) {
  Devices& d = Dev();
  // Remembered before anything can fail, so SavePlayerBindings has a target even when no file
  // exists yet.
  d.player_file = path;
  d.player_status = PlayerBindingsStatus::defaults;
  std::string text, why;
  const ReadStatus read = ReadRegularFile(path, kMaxJsonBytes, Links::Refuse, text, why);
  if (read == ReadStatus::Missing) {
    SetBindings(d.defaults);
    return d.player_status;
  }
  if (d.defaults.axes.empty() && d.defaults.buttons.empty()) {
    // The game's own bindings did not load (the log said why): nothing to read the player's over, and her
    // file is not to blame.
    Log::Error("the player's controls in " + path + " are not read: the game has no bindings to read them over");
    return d.player_status;
  }
  InputBindings mine;
  std::vector<std::string> errors;
  // A failed read skips the parser and shares the handling of a file with faults below.
  if (read == ReadStatus::Failed) errors.push_back(why);
  if (read == ReadStatus::Ok && ParsePlayerBindings(path, text, d.defaults, mine, errors)) {
    SetBindings(mine);
    d.player_status = PlayerBindingsStatus::loaded;
    return d.player_status;
  }
  for (const auto& e : errors) Log::Error(e);
  std::string aside_error;
  // SavePlayerBindings writes to this same path, so moving the damaged file away keeps its
  // contents from being replaced by the next save.
  const std::optional<std::string> aside = MoveAsideUnique(path, ".unreadable-", aside_error);
  Log::Error("the player's controls in " + path + " cannot be used; the game's own controls are in use" +
             (aside ? " (the file is kept as " + *aside + ")" : " (" + aside_error + ")"));
  SetBindings(d.defaults);
  d.player_status = PlayerBindingsStatus::unreadable;
  return d.player_status;
}

PlayerBindingsStatus InputSystem::playerBindingsStatus() { return Dev().player_status; }

bool InputSystem::SavePlayerBindings() {
  const Devices& d = Dev();
  if (d.player_file.empty()) {
    Log::Warning("the controls are not kept: this run has no player's folder");
    return false;
  }
  // Saves the active bindings, not the defaults. If writing fails they stay in use for this run.
  const std::string text = PlayerBindingsText(d.bindings);
  std::string error;
  if (!WriteFileAtomically(d.player_file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, true,
                           error)) {
    Log::Warning(error + "; the changed controls last until the game is closed");
    return false;
  }
  return true;
}

void InputSystem::SetBindings(const InputBindings& b) {
  Dev().bindings = b;
  // During a replay the slots carry the recording's names, so they are left alone; closing the
  // replay rebuilds them from the bindings stored here.
  if (!InputReplayer::IsReplaying()) RebuildSlotsFromBindings();
}

const InputBindings& InputSystem::bindings() { return Dev().bindings; }

const InputBindings& InputSystem::defaultBindings() { return Dev().defaults; }

// Swaps keys and buttons without touching the slots when the names and their order are the same,
// so held states, edges and injected values carry on. Any added, removed, renamed or moved entry
// would break the match by position, so that case goes through SetBindings and starts the slots at
// rest.
void InputSystem::ChangeBindings(const InputBindings& b) {
  Devices& d = Dev();
  bool same_names = b.axes.size() == d.bindings.axes.size() && b.buttons.size() == d.bindings.buttons.size();
  for (size_t i = 0; same_names && i < b.axes.size(); ++i) same_names = b.axes[i].name == d.bindings.axes[i].name;
  for (size_t i = 0; same_names && i < b.buttons.size(); ++i)
    same_names = b.buttons[i].name == d.bindings.buttons[i].name;
  if (!same_names) return SetBindings(b);
  d.bindings = b;
}

// Pointers are tracked in window coordinates and converted when latched, so a held pointer follows
// a new layout from the next frame on. Touch positions are scaled by the window size as their
// events arrive.
void InputSystem::SetWindowLayout(int window_w, int window_h, int view_x, int view_y, int view_w, int view_h) {
  Devices& d = Dev();
  d.window_w = window_w;
  d.window_h = window_h;
  d.view_x = view_x;
  d.view_y = view_y;
  d.view_w = view_w;
  d.view_h = view_h;
}

void InputSystem::RefreshControllers() {
  if (Dev().controllers.Refresh()) RefreshControllerNames();
}

// Returns devices and frame state to rest. The bindings, the defaults, the player's file and the
// window layout are kept. The recording and the replay end first, since both depend on the slots
// that are rebuilt below.
void InputSystem::Reset() {
  InputRecorder::Stop();
  InputReplayer::Close();
  Devices& d = Dev();
  d.keys_held.fill(false);
  d.keys_tapped.fill(false);
  d.controllers.CloseAll();
  d.controller_names.clear();
  d.tracks.fill(PointerTrack{});
  d.any_down = false;
  d.focus_lost = false;
  d.device = InputDevice::keyboard;
  d.pressed_key = d.pressed_pad_button = -1;
  RebuildSlotsFromBindings();
  // Written directly so that the State reads as idle at once, without waiting for the next
  // BeginFrame.
  State& s = GetState();
  s.pointer_count = 0;
  s.any_key_down = false;
  s.focus_lost = false;
  s.device = InputDevice::keyboard;
  s.pressed_key = s.pressed_pad_button = -1;
  s.controller_names.clear();
  s.controllers_changed = true;
}

}  // namespace engine
