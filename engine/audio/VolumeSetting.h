#pragma once
/// The player's volume over every sound, kept beside the saved game as volume.json ({"volume": 0.75}), not
/// in it. Read at start; each change is applied to the audio system at once and written atomically.
#include <string>

namespace engine {

class VolumeSetting {
 public:
  /// Reads the file and applies its volume, remembering the path for Set. A missing file gives full volume
  /// quietly; one that cannot be used gives it with one warning naming the file.
  static void Load(const std::string& path);
  /// The volume in use, 0 to 1.
  static float value();
  /// Applies the volume (kept within 0..1) and writes the file Load gave. False when there is none (runs
  /// that keep no settings) or, with one warning, when it could not be written; the volume applies anyway.
  [[nodiscard]] static bool Set(float volume);
  /// Forgets the file and goes back to full volume (tests).
  static void Reset();
};

}  // namespace engine
