#pragma once
/// The platform the game runs as. A build setting (the compile definition PORCELAIN_PLATFORM, 0 to 3);
/// desktop builds on Linux and Windows are `windows`, and `--platform android` makes a desktop build
/// behave as the phone build for play-testing.
#include <string_view>

namespace engine {

enum class RuntimePlatform : int { android = 0, ios = 1, windows = 2, mac = 3 };

class PlatformSetting {
 public:
  /// The platform the game behaves as now.
  static RuntimePlatform Current() { return current_; }
  /// The build's own platform.
  static RuntimePlatform BuildDefault();
  /// Makes the game behave as platform p from now on (start-up only: the game reads it as it starts).
  static void Set(RuntimePlatform p) { current_ = p; }
  /// "android", "ios", "windows" or "mac"; false for anything else.
  [[nodiscard]] static bool Parse(std::string_view name, RuntimePlatform& out);
  /// The name Parse reads for p.
  static const char* Name(RuntimePlatform p);

 private:
  static RuntimePlatform current_;
};

}  // namespace engine
