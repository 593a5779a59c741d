/*
 * Keeps a map from link names to addresses, read from a JSON file, and opens them by name. Link
 * and LinkNames load the default file on first use through EnsureLoaded, while LoadLinks replaces
 * the map whenever it is called; all of them share one static LinkState. An address must pass
 * UrlOpener::IsAllowed to enter the map, and UrlOpener::Open checks it again when it is used.
 */
#include "engine/platform/Settings.h"

#include "engine/data/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

struct LinkState {
  bool loaded = false;
  std::string path;
  // The transparent comparison lets Link search with a string_view without building a string.
  std::map<std::string, std::string, std::less<>> links;
};

LinkState& State() {
  static LinkState s;
  return s;
}

std::string DefaultPath() { return Paths::DataDir() + "/settings/links.json"; }

void EnsureLoaded() {
  if (State().loaded) return;
  std::vector<std::string> errors;
  Settings::LoadLinks(errors);
  for (const std::string& e : errors) Log::Error(e);
}

}  // namespace

bool Settings::LoadLinks(std::vector<std::string>& errors) { return LoadLinks(DefaultPath(), errors); }

bool Settings::LoadLinks(const std::string& path, std::vector<std::string>& errors) {
  LinkState& s = State();
  s = LinkState{};
  // Set before the file is read, so a missing or broken file is tried and logged once, not at each
  // lookup. Clear allows another try.
  s.loaded = true;
  s.path = path;
  // errors may arrive with problems from elsewhere, so success means that this call added none: 3
  // before and 3 after gives true.
  const size_t errors_before = errors.size();
  nlohmann::json j;
  if (!ReadJsonFile(path, path, j, errors)) return false;
  if (!j.is_object() || !j.contains("links") || !j["links"].is_object()) {
    errors.push_back(path + ": expected an object {\"links\": {\"name\": \"https://...\", ...}}");
    return false;
  }
  for (const auto& [name, value] : j["links"].items()) {
    const std::string where = path + ": /links/" + name;
    if (!value.is_string()) {
      errors.push_back(where + ": expected an address (a string), found " + value.dump());
      continue;
    }
    std::string why;
    if (!UrlOpener::IsAllowed(value.get<std::string>(), why)) {
      errors.push_back(where + ": \"" + value.get<std::string>() + "\" cannot be opened: " + why);
      continue;
    }
    s.links[name] = value.get<std::string>();
  }
  return errors.size() == errors_before;
}

std::string Settings::Link(std::string_view name) {
  EnsureLoaded();
  const LinkState& s = State();
  if (auto it = s.links.find(name); it != s.links.end()) return it->second;
  std::string known;
  for (const auto& [n, url] : s.links) known += (known.empty() ? "" : ", ") + n;
  Log::Error("no link \"" + std::string(name) + "\" in " + s.path +
             (known.empty() ? " (it gives none)" : " (it gives " + known + ")"));
  return {};
}

bool Settings::OpenLink(std::string_view name) {
  const std::string url = Link(name);
  // For an unknown name Link has already logged the error, and stopping at "" avoids a second line
  // from Open.
  return !url.empty() && UrlOpener::Open(url);
}

std::vector<std::string> Settings::LinkNames() {
  EnsureLoaded();
  std::vector<std::string> names;
  for (const auto& [n, url] : State().links) names.push_back(n);
  return names;
}

void Settings::Clear() { State() = LinkState{}; }

}  // namespace engine
