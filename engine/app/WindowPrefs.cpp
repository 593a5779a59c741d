#include "engine/app/WindowPrefs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"

namespace engine {

WindowPrefs LoadWindowPrefs(const std::string& path) {
  WindowPrefs p;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return p;
  nlohmann::json j;
  std::vector<std::string> errors;
  if (!ReadJsonFile(path, path, j, errors) || !j.is_object()) {
    Log::Warning((errors.empty() ? path + ": not an object" : errors.front()) +
                 "; the window opens as it does the first time");
    return p;
  }
  // Each value on its own: one odd entry (a hand edit) leaves the others.
  if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean()) p.fullscreen = it->get<bool>();
  if (auto it = j.find("width"); it != j.end() && it->is_number_integer())
    p.width = std::clamp(it->get<int>(), 320, 16384);
  if (auto it = j.find("height"); it != j.end() && it->is_number_integer())
    p.height = std::clamp(it->get<int>(), 180, 16384);
  return p;
}

bool SaveWindowPrefs(const std::string& path, const WindowPrefs& prefs) {
  const nlohmann::json j = {{"fullscreen", prefs.fullscreen}, {"width", prefs.width}, {"height", prefs.height}};
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out.flush()) {
      Log::Warning("cannot write " + temp + "; the window's size and mode are not remembered");
      out.close();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Log::Warning("cannot replace " + path + " (" + ec.message() +
                 "); the window's size and mode are not remembered");
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
