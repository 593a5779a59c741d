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

}  // namespace game
