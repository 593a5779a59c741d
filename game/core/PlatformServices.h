#pragma once
/// What the game asks of the machine it runs on, in one place: the version text, the system language,
/// the connected controllers. Tests replace the answers.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class PlatformServices {
 public:
  static std::string VersionText();
  /// Two-letter code of the system's preferred language ("es", "it", "en"...).
  static std::string SystemLanguageCode();
  static std::vector<std::string> ControllerNames();
  /// How many connected controllers have a name; cheap enough to ask every frame.
  static size_t NamedControllerCount();

  /// Test doubles; nullopt restores the real answer.
  static void OverrideLanguage(std::optional<std::string> code) { language_override_ = std::move(code); }
  static void OverrideControllers(std::optional<std::vector<std::string>> names) { controllers_override_ = std::move(names); }

 private:
  static inline std::optional<std::string> language_override_;
  static inline std::optional<std::vector<std::string>> controllers_override_;
};

}  // namespace game
