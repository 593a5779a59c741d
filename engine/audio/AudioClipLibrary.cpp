/*
 * Finds clips by name and keeps one shared instance of each. Get first lets Refresh bring the
 * index in line with the current generated folder, then looks in the cache, and after that lets
 * the manifest's state decide: a broken manifest fails every name not yet cached, a listed one
 * maps the name to a file, and an absent one probes the folder and falls back to silence. The
 * index, the cache and the warning flag share one static Library, so they are reset together.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/data/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

// Absent and Broken are kept apart because a missing manifest permits silent clips, while an
// unusable one has to be reported as an error.
enum class ManifestState { Unread, Absent, Listed, Broken };

struct Library {
  std::string generated_dir;  ///< the folder the state below was read from
  std::string sounds_dir;
  ManifestState manifest = ManifestState::Unread;
  std::string manifest_error;
  std::unordered_map<std::string, std::string> files;  ///< name -> file under sounds_dir
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
  // Clips read from an earlier generated folder: components may still point at them.
  std::vector<std::unique_ptr<AudioClip>> retired;
  bool warned_silent = false;
};

Library& State() {
  static Library lib;
  return lib;
}

std::string ManifestPath(const Library& lib) { return lib.sounds_dir + "/manifest.json"; }

void ReadManifest(Library& lib) {
  const std::string path = ManifestPath(lib);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    lib.manifest = ManifestState::Absent;
    return;
  }
  // Set before parsing so that each early return below leaves the manifest Broken. Entries stored
  // before a bad one stay in files, but Get does not look there in this state.
  lib.manifest = ManifestState::Broken;
  nlohmann::json j;
  std::vector<std::string> errors;
  if (!ReadJsonFile(path, path, j, errors)) {
    lib.manifest_error = errors.front();
    return;
  }
  if (!j.is_array()) {
    lib.manifest_error = path + " is not a JSON list of sounds";
    return;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    const std::string where = path + " entry " + std::to_string(i);
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
        !e["file"].is_string()) {
      lib.manifest_error = where + " has no \"name\" and \"file\" strings";
      return;
    }
    const std::string file = e["file"].get<std::string>();
    if (!Paths::IsSafeRelative(file)) {
      lib.manifest_error = where + ": \"" + file + "\" is not a file inside " + lib.sounds_dir;
      return;
    }
    // A name listed twice keeps the file of its last entry.
    lib.files[e["name"].get<std::string>()] = file;
  }
  lib.manifest = ManifestState::Listed;
}

// A new generated folder (tests, or the app setting it after a clip was asked for) starts a new index.
void Refresh(Library& lib) {
  // The manifest is read once per folder, so edits made to it while the game runs are not seen
  // until the folder changes or Clear is called.
  if (lib.manifest != ManifestState::Unread && lib.generated_dir == Paths::GeneratedDir()) return;
  // Moving the unique_ptr leaves the clip itself at its address, so pointers handed out earlier
  // stay valid.
  for (auto& [name, clip] : lib.clips) lib.retired.push_back(std::move(clip));
  lib.clips.clear();
  lib.files.clear();
  lib.manifest_error.clear();
  lib.warned_silent = false;
  lib.generated_dir = Paths::GeneratedDir();
  lib.sounds_dir = lib.generated_dir + "/sounds";
  ReadManifest(lib);
}

std::unique_ptr<AudioClip> FromFile(const std::string& name, const std::string& path, std::string& error) {
  WavFormat format;
  if (!(IsOggPath(path) ? ReadOggHeader(path, format, error) : ReadWavHeader(path, format, error))) {
    error = "sound \"" + name + "\": " + error;
    return nullptr;
  }
  return std::make_unique<AudioClip>(name, path, format.rate, format.channels, format.frames);
}

}  // namespace

const AudioClip* AudioClipLibrary::Get(const std::string& name, std::string& error) {
  Library& lib = State();
  Refresh(lib);
  if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second.get();
  // Without a manifest the name becomes part of a path, so it must stay inside the sounds folder.
  if (!Paths::IsSafeRelative(name)) {
    error = "\"" + name + "\" is not a sound name (like \"sfx/04_typewriter\")";
    return nullptr;
  }

  std::unique_ptr<AudioClip> clip;
  switch (lib.manifest) {
    case ManifestState::Broken:
      error = "sound \"" + name + "\": " + lib.manifest_error;
      return nullptr;
    case ManifestState::Listed: {
      auto it = lib.files.find(name);
      if (it == lib.files.end()) {
        error = "no sound \"" + name + "\" in " + ManifestPath(lib) + " (" + std::to_string(lib.files.size()) +
                " sounds listed)";
        return nullptr;
      }
      clip = FromFile(name, lib.sounds_dir + "/" + it->second, error);
      break;
    }
    case ManifestState::Absent:
    // Refresh has always left Unread by this point; the label is here to complete the switch.
    case ManifestState::Unread: {
      std::string path = lib.sounds_dir + "/" + name + ".wav";
      std::error_code ec;
      // The .wav is preferred when both files exist.
      if (!std::filesystem::exists(path, ec)) path = lib.sounds_dir + "/" + name + ".ogg";
      if (std::filesystem::exists(path, ec)) {
        clip = FromFile(name, path, error);
        break;
      }
      if (!lib.warned_silent) {
        lib.warned_silent = true;
        Log::Warning("no generated sounds in " + lib.sounds_dir +
                     " (build the \"sounds\" target); every missing clip plays as silence");
      }
      // The silent clip is cached like a real one, so a file that appears later under this name is
      // not picked up from the same folder.
      clip = std::make_unique<AudioClip>(AudioClip::Silent(name, kSilentSeconds));
      break;
    }
  }
  // A failure is not cached, so the next request for the name tries the file again.
  if (!clip) return nullptr;
  const AudioClip* out = clip.get();
  lib.clips.emplace(name, std::move(clip));
  return out;
}

void AudioClipLibrary::Clear() {
  Library& lib = State();
  // This frees the retired clips as well, and the fresh Unread state makes the next Get read the
  // manifest again.
  lib = Library{};
}

}  // namespace engine
