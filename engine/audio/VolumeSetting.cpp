/*
 * Holds the player's volume, applies it to the audio system and keeps it in a small JSON file.
 * Load remembers the path and falls back to full volume when the file is missing or unusable; Set
 * applies a new value and writes it to that path.
 */
#include "engine/audio/VolumeSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/data/JsonFile.h"

namespace engine {
namespace {

struct State {
  std::string path;
  float volume = 1;
};
State& S() {
  static State s;
  return s;
}

void Apply(float v) {
  S().volume = v;
  // Get installs a virtual backend if there is none, and a later change of backend carries the
  // volume over.
  AudioSystem::Get().SetMasterVolume(v);
}

}  // namespace

void VolumeSetting::Load(const std::string& path) {
  // Kept even if the read fails, so a later Set can still write the file.
  S().path = path;
  std::string text, error;
  // The player's folder: a link planted under the name is not followed, a FIFO is not waited on.
  switch (ReadRegularFile(path, 1 << 16, Links::Refuse, text, error)) {
    case ReadStatus::Missing: return Apply(1);
    case ReadStatus::Failed:
      Log::Warning(error + "; the sound plays at full volume");
      return Apply(1);
    case ReadStatus::Ok: break;
  }
  nlohmann::json j;
  std::vector<std::string> errors;
  const bool parsed = ParseJson(text, path, j, errors);
  const nlohmann::json* v = parsed && j.is_object() && j.contains("volume") ? &j["volume"] : nullptr;
  if (!v || !v->is_number() || !std::isfinite(v->get<double>())) {
    Log::Warning((errors.empty() ? path + ": not {\"volume\": 0 to 1}" : errors.front()) +
                 "; the sound plays at full volume");
    return Apply(1);
  }
  Apply(std::clamp(v->get<float>(), 0.0f, 1.0f));
}

float VolumeSetting::value() { return S().volume; }

bool VolumeSetting::Set(float volume) {
  // NaN and infinities become 1, and 1.7 is clamped to 1.
  Apply(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
  // Without a path the volume is applied but not saved, hence false.
  if (S().path.empty()) return false;
  const std::string text = nlohmann::json({{"volume", S().volume}}).dump() + "\n";
  std::string error;
  if (!WriteFileAtomically(S().path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, true, error)) {
    Log::Warning(error + "; the volume lasts until the game is closed");
    return false;
  }
  return true;
}

void VolumeSetting::Reset() {
  // Forgets the path but leaves the file itself alone; Set saves nothing until the next Load.
  S().path.clear();
  Apply(1);
}

}  // namespace engine
