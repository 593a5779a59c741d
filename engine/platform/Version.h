#pragma once
/// The version text of this build, as the options menu shows it ("0.1.0").

namespace engine {

class Version {
 public:
  /// The build's version (the project version in CMake); never empty.
  static const char* Text();
};

}  // namespace engine
