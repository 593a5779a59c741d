#pragma once
/// The list of generated clips the game loads: one entry per WAV or Ogg Vorbis file, named by its path under the sounds folder
/// without the extension, e.g. {"name": "sfx/04_typewriter", "file": "sfx/04_typewriter.wav",
/// "seconds": 0.05, "frames": 1103, "rate": 22050}.
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

/// Reads every sound file (paths under root) and returns the manifest text, sorted by name. Throws
/// std::runtime_error naming the file that cannot be read.
std::string BuildManifest(const std::filesystem::path& root, const std::vector<std::filesystem::path>& wavs);

}  // namespace synth
