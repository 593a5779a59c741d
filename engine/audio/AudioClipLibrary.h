#pragma once
/// Every clip the game has asked for, by name, read from ${GeneratedDir}/sounds/.
///
/// With a manifest.json there (the synthesiser lists each clip it wrote), a name must be listed and its
/// file must hold a sound WAV; anything else is an error at data load. With no manifest at all (a build
/// without the sounds target) a name with no file becomes a silent clip of kSilentSeconds and one warning
/// says so, so the game still runs. Main thread only.
#include <string>

namespace engine {

class AudioClip;

class AudioClipLibrary {
 public:
  /// Length of the stand-in clips of a build without generated sounds.
  static constexpr double kSilentSeconds = 0.5;

  /// The clip named name ("sfx/04_typewriter"), loaded on first request and kept until the program ends;
  /// nullptr with the reason in error. Reads only the file's header, never its samples.
  static const AudioClip* Get(const std::string& name, std::string& error);

  /// Forgets every clip and the manifest (tests only: no component may still hold a clip).
  static void Clear();
};

}  // namespace engine
