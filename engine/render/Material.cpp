/*
 * Turns JSON text into image-effect materials and keeps those loaded by key in a library for the
 * whole run. Load looks in the library first, then resolves the path, reads the file and passes
 * its text to Parse. Parsing is strict: the first bad or unknown field rejects the whole material
 * and leaves the reason in error.
 */
#include "engine/render/Material.h"

#include "engine/data/JsonFile.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"

namespace engine {

namespace {

// Writes out only after every check has passed. Three numbers get an alpha of 1, so [1, 0.5, 0]
// becomes {1, 0.5, 0, 1}.
bool ReadColor(const nlohmann::json& j, Color& out) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  for (const auto& e : j)
    if (!e.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  return true;
}

}  // namespace

std::unique_ptr<Material> Material::Parse(const std::string& name, const std::string& text, std::string& error) {
  nlohmann::json j;
  std::vector<std::string> errors;
  if (!ParseJson(text, "material \"" + name + "\"", j, errors)) {
    // Relies on ParseJson adding at least one message whenever it fails.
    error = errors.front();
    return nullptr;
  }
  if (!j.is_object()) {
    error = "material \"" + name + "\": not a JSON object";
    return nullptr;
  }
  auto m = std::make_unique<Material>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const nlohmann::json& v = it.value();
    const std::string where = "material \"" + name + "\": field \"" + k + "\"";
    if (k == "kind") {
      static const std::map<std::string, Kind> kinds = {
          {"copy", Kind::Copy}, {"tint", Kind::Tint}, {"noise", Kind::Noise}, {"wave", Kind::Wave}};
      // A value that isn't a string takes the same path as an unknown name, since get<std::string>
      // would throw on it.
      const auto found = v.is_string() ? kinds.find(v.get<std::string>()) : kinds.end();
      if (found == kinds.end()) {
        error = where + ": expected one of \"copy\", \"tint\", \"noise\", \"wave\"";
        return nullptr;
      }
      m->kind = found->second;
    } else if (k == "color" || k == "add") {
      if (!ReadColor(v, k == "color" ? m->color : m->add)) {
        error = where + ": expected a colour [r, g, b(, a)]";
        return nullptr;
      }
    } else if (k == "intensity" || k == "amplitude" || k == "wavelength" || k == "speed") {
      if (!v.is_number()) {
        error = where + ": expected a number";
        return nullptr;
      }
      float& f = k == "intensity" ? m->intensity : k == "amplitude" ? m->amplitude : k == "wavelength" ? m->wavelength : m->speed;
      f = v.get<float>();
    } else {
      error = where + ": unknown field";
      return nullptr;
    }
  }
  // Checked after the loop and for every kind, so a bad wavelength fails even in a "tint" file. A
  // file that omits it keeps the default of 120 and passes.
  if (m->wavelength <= 0) {
    error = "material \"" + name + "\": wavelength must be above 0";
    return nullptr;
  }
  return m;
}

const Material* Material::Load(const std::string& key, std::string& error) {
  // Entries are never removed or replaced here, so the raw pointers handed out stay valid. Only
  // successes are stored: a key that failed is read again on the next request.
  static std::map<std::string, std::unique_ptr<Material>, std::less<>> library;
  if (auto it = library.find(key); it != library.end()) return it->second.get();
  const std::string path = Paths::Resolve(Paths::DataDir(), key, error);
  if (path.empty()) {
    error = "material " + error;
    return nullptr;
  }
  std::string text, why;
  if (ReadRegularFile(path, kMaxJsonBytes, Links::Follow, text, why) != ReadStatus::Ok) {
    error = "material file \"" + path + "\" not found" + (why.empty() ? "" : " (" + why + ")");
    return nullptr;
  }
  std::unique_ptr<Material> m = Parse(key, text, error);
  if (!m) return nullptr;
  const Material* raw = m.get();
  library.emplace(key, std::move(m));
  return raw;
}

}  // namespace engine
