#pragma once
/// The language the player's system is set to, as a lower-case language code ("es", "it", "en").
#include <string>
#include <string_view>

namespace engine {

class SystemLanguage {
 public:
  /// Set to a locale ("it_IT") to pretend the system speaks it (tests, play-testing translations).
  static constexpr const char* kEnvOverride = "PORCELAIN_LANGUAGE";

  /// The first usable language of the override or of the system's preferred locales; "en" when there is
  /// none. Reads the system each call: call it at start-up, not per frame.
  static std::string Code();
  /// The language code of one locale name ("es_ES.UTF-8" and "es-419" give "es"), or "" for names that
  /// carry no language ("C", "POSIX", "", "1234").
  static std::string FromLocale(std::string_view locale);
};

}  // namespace engine
