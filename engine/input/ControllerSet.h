#pragma once
/// The connected SDL game controllers (SDL's mapping database names their buttons and axes), kept in
/// SDL's device order across hot-plugging, with the button and axis state their events report.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

namespace engine::input_detail {

struct Controller {
  SDL_GameController* handle = nullptr;  ///< owned; closed when the controller goes away
  SDL_JoystickID id = -1;
  std::string name;
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> tapped{};  ///< went down since the last frame
  std::array<int16_t, SDL_CONTROLLER_AXIS_MAX> axes{};
};

class ControllerSet {
 public:
  ~ControllerSet() { CloseAll(); }
  /// Opens every connected game controller not yet open, closes those gone and restores SDL's device
  /// order. Returns true when the list of names changed. Does nothing while SDL's controller subsystem
  /// is not initialised.
  bool Refresh();
  /// Closes one controller by its instance id (its removal event); true when it was open.
  bool Remove(SDL_JoystickID id);
  void CloseAll();
  /// The controller with that instance id, or nullptr.
  Controller* Find(SDL_JoystickID id);
  std::vector<Controller>& all() { return controllers_; }
  const std::vector<Controller>& all() const { return controllers_; }
  /// The names in order, for the frame state.
  void Names(std::vector<std::string>& out) const;

 private:
  std::vector<Controller> controllers_;
};

}  // namespace engine::input_detail
