/*
 * Builds the manifest by loading and decoding each listed sound file in full, measuring it, and
 * writing the sorted entries as JSON. The first file that cannot be read or decoded ends the whole
 * run with an exception, so no partial manifest is returned.
 */
#include "tools/synth/Manifest.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/synth/Ogg.h"
#include "tools/synth/Wav.h"

namespace synth {

std::string BuildManifest(const std::filesystem::path& root, const std::vector<std::filesystem::path>& wavs) {
  std::vector<nlohmann::ordered_json> entries;
  for (const auto& wav : wavs) {
    const auto bytes = ReadFileBytes(wav);
    if (!bytes) throw std::runtime_error(wav.string() + ": cannot read the file");
    std::string error;
    const auto info = DecodeSoundFile(*bytes, wav.string(), error);
    if (!info) throw std::runtime_error(wav.string() + ": " + error);
    const std::string file = std::filesystem::relative(wav, root).generic_string();
    std::string name = file;
    // The length test leaves a file called just ".wav" with its name.
    if (name.size() > 4 && (name.ends_with(".wav") || name.ends_with(".ogg"))) name.resize(name.size() - 4);
    const double seconds = static_cast<double>(info->samples.size()) / info->rate;
    // Samples are counted as frames, so the decoder must return a single channel: 1103 at 22050 Hz
    // is 0.050023 s, stored as 0.05.
    entries.push_back({{"name", name},
                       {"file", file},
                       {"seconds", std::round(seconds * 10000.0) / 10000.0},
                       {"frames", info->samples.size()},
                       {"rate", info->rate}});
  }
  std::sort(entries.begin(), entries.end(),
            [](const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) { return a["name"] < b["name"]; });
  return nlohmann::ordered_json(entries).dump(1) + "\n";
}

}  // namespace synth
