#include "engine/app/WindowPrefs.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/data/JsonFile.h"

namespace engine {
namespace {

// Three values; anything much larger was not written by the game.
constexpr std::size_t kMaxBytes = 1 << 20;

// A whole number of any size, kept within [lo, hi] (a huge one is not cut to its low bits first).
int Clamped(const nlohmann::json& v, int lo, int hi) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi) ? hi : std::max(lo, v.get<int>());
  return static_cast<int>(std::clamp<std::int64_t>(v.get<std::int64_t>(), lo, hi));
}

}  // namespace

WindowPrefs LoadWindowPrefs(const std::string& path) {
  WindowPrefs p;
  // The player's folder: a link planted under the name is not followed, a FIFO is not waited on.
  std::string text, error;
  switch (ReadRegularFile(path, kMaxBytes, Links::Refuse, text, error)) {
    case ReadStatus::Missing: return p;
    case ReadStatus::Failed:
      Log::Warning(error + "; the window opens as it does the first time");
      return p;
    case ReadStatus::Ok: break;
  }
  nlohmann::json j;
  std::vector<std::string> errors;
  if (!ParseJson(text, path, j, errors) || !j.is_object()) {
    Log::Warning((errors.empty() ? path + ": not an object" : errors.front()) +
                 "; the window opens as it does the first time");
    return p;
  }
  // Each value on its own: one odd entry (a hand edit) leaves the others.
  if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean()) p.fullscreen = it->get<bool>();
  if (auto it = j.find("width"); it != j.end() && it->is_number_integer()) p.width = Clamped(*it, 320, 16384);
  if (auto it = j.find("height"); it != j.end() && it->is_number_integer()) p.height = Clamped(*it, 180, 16384);
  return p;
}

bool SaveWindowPrefs(const std::string& path, const WindowPrefs& prefs) {
  const nlohmann::json j = {{"fullscreen", prefs.fullscreen}, {"width", prefs.width}, {"height", prefs.height}};
  const std::string text = j.dump(2) + "\n";
  std::string error;
  if (!WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, true, error)) {
    Log::Warning(error + "; the window's size and mode are not remembered");
    return false;
  }
  return true;
}

}  // namespace engine
