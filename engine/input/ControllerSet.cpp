/*
 * Keeps the list of open controllers in step with SDL's devices. Refresh rebuilds it in device
 * order, moving over the handles that are already open and opening the new ones; Remove and
 * CloseAll let handles go, and Find and Names read the list. An entry holds its SDL handle as a
 * raw pointer, so code that drops an entry has to deal with the handle itself.
 */
#include "engine/input/ControllerSet.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::input_detail {

bool ControllerSet::Refresh() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
  std::vector<std::string> before;
  Names(before);

  // Drop handles whose device has gone without a removal event reaching us.
  for (auto it = controllers_.begin(); it != controllers_.end();) {
    if (!SDL_GameControllerGetAttached(it->handle)) {
      SDL_GameControllerClose(it->handle);
      it = controllers_.erase(it);
    } else {
      ++it;
    }
  }
  const int count = SDL_NumJoysticks();
  std::vector<Controller> ordered;
  // SDL_NumJoysticks is negative on an error; cast without the clamp, -1 would ask reserve for an
  // enormous size.
  ordered.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The index i shifts as devices come and go, while the instance id stays with a device as long
    // as it is connected, so entries are matched by id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    auto found = std::find_if(controllers_.begin(), controllers_.end(), [id](const Controller& c) { return c.id == id; });
    if (found != controllers_.end()) {
      ordered.push_back(std::move(*found));
      // The move copies the raw pointer, so both entries hold it here; without this reset the
      // closing loop below would close a handle the new list still uses.
      found->handle = nullptr;
      continue;
    }
    SDL_GameController* handle = SDL_GameControllerOpen(i);
    if (!handle) {
      Log::Warning(std::string("input: cannot open game controller: ") + SDL_GetError());
      continue;
    }
    Controller c;
    c.handle = handle;
    c.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    const char* name = SDL_GameControllerName(handle);
    c.name = name ? name : "";
    // A stick resting off centre when plugged in must not read as a push until it moves.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
      c.axes[static_cast<size_t>(a)] = SDL_GameControllerGetAxis(handle, static_cast<SDL_GameControllerAxis>(a));
    Log::Info("input: game controller connected: " + c.name);
    ordered.push_back(std::move(c));
  }
  // Anything left was not among the connected devices.
  for (auto& c : controllers_)
    if (c.handle) SDL_GameControllerClose(c.handle);
  controllers_ = std::move(ordered);

  std::vector<std::string> after;
  Names(after);
  return before != after;
}

bool ControllerSet::Remove(SDL_JoystickID id) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(), [id](const Controller& c) { return c.id == id; });
  if (it == controllers_.end()) return false;
  Log::Info("input: game controller disconnected: " + it->name);
  SDL_GameControllerClose(it->handle);
  controllers_.erase(it);
  return true;
}

void ControllerSet::CloseAll() {
  // The destructor runs this too, perhaps after SDL's controller subsystem has shut down; the
  // handles are then forgotten without a call into SDL.
  for (auto& c : controllers_)
    if (c.handle && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(c.handle);
  controllers_.clear();
}

Controller* ControllerSet::Find(SDL_JoystickID id) {
  for (auto& c : controllers_)
    if (c.id == id) return &c;
  return nullptr;
}

void ControllerSet::Names(std::vector<std::string>& out) const {
  out.clear();
  for (const auto& c : controllers_) out.push_back(c.name);
}

}  // namespace engine::input_detail
