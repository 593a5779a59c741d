/*
 * Answers questions about the machine from the engine, but a language or controller list set
 * through an override takes the place of the real one. The version text has no override.
 */
#include "game/core/PlatformServices.h"

#include "engine/input/Input.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/Version.h"

namespace game {

std::string PlatformServices::VersionText() { return engine::Version::Text(); }

std::string PlatformServices::SystemLanguageCode() {
  if (language_override_) return *language_override_;
  return engine::SystemLanguage::Code();
}

std::vector<std::string> PlatformServices::ControllerNames() {
  if (controllers_override_) return *controllers_override_;
  return engine::Input::GetJoystickNames();
}

size_t PlatformServices::NamedControllerCount() {
  const std::vector<std::string>& names = controllers_override_ ? *controllers_override_ : engine::Input::GetJoystickNames();
  size_t n = 0;
  // Unnamed entries add nothing, so the list {"Pad", ""} counts as 1.
  for (const std::string& name : names) n += name.empty() ? 0 : 1;
  return n;
}

}  // namespace game
