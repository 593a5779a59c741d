/*
 * Loads the scene list, then each prefab and scene in turn, gathering both their errors and every
 * index they use. The indices are judged only afterwards, because the list sizes come from a
 * callback that may load scenes itself. Scenes pass through the world's single staging scene,
 * which is emptied after each one.
 */
#include "engine/data/DataLint.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneLoader.h"

namespace engine {
namespace {

// The results are relative to folder, not to the subfolder searched: rel "prefabs" gives
// "prefabs/player.json". A missing subfolder gives an empty list, not an error.
std::vector<std::string> JsonFilesUnder(const std::string& folder, const std::string& rel) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path root = fs::path(folder) / rel;
  if (!fs::exists(root, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file() && it->path().extension() == ".json")
      out.push_back(fs::relative(it->path(), folder).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The roots are read afresh on each turn, since the loop relies on DestroyImmediate taking the
// destroyed root out of the list.
void DropStaging() {
  World& w = World::Get();
  while (!w.stagingScene().roots.empty()) w.DestroyImmediate(w.stagingScene().roots.back());
}

}  // namespace

std::vector<std::string> DataLint::Run(const std::string& build_list_path,
                                       const std::function<LintLimits(std::vector<std::string>&)>& limits,
                                       const std::function<void(const std::vector<IndexUse>&, std::vector<std::string>&)>& extra_checks) {
  std::vector<std::string> errors;
  std::vector<SceneEntry> build;
  SceneLoader::LoadBuildList(build_list_path, build, errors);
  // Must precede the limits callback and the scene checks below, since FindBuildEntry searches
  // this list. It stays installed in the world after the run.
  World::Get().SetBuildList(build);
  for (const auto& e : build) {
    std::string err;
    if (SceneLoader::ResolveFile(e.path, err).empty())
      errors.push_back(build_list_path + ": scene " + std::to_string(e.build_index) + ": " + err);
  }

  std::vector<IndexUse> uses;
  for (const std::string& p : JsonFilesUnder(Paths::DataDir(), "prefabs")) SceneLoader::LoadPrefab(p, errors, &uses);
  for (const std::string& s : JsonFilesUnder(Paths::DataDir(), "scenes")) {
    SceneLoadResult r = SceneLoader::LoadIntoStaging(s, &uses);
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
    DropStaging();
  }

  // Without a callback both lists are empty, so every index other than a scene is reported as
  // having no known list.
  const LintLimits lim = limits ? limits(errors) : LintLimits{};
  DropStaging();
  for (const IndexUse& u : uses) {
    const std::string where = u.file + ": " + u.path + ": ";
    if (u.kind == "scene") {
      if (!World::Get().FindBuildEntry(static_cast<int>(u.value)))
        errors.push_back(where + "scene " + std::to_string(u.value) + " is not in the scene list");
      continue;
    }
    // Tested before the sizes, so a kind present in both is skipped.
    if (std::find(lim.unchecked.begin(), lim.unchecked.end(), u.kind) != lim.unchecked.end()) continue;
    auto it = lim.sizes.find(u.kind);
    if (it == lim.sizes.end()) {
      errors.push_back(where + "no list is known for indices of kind \"" + u.kind + "\"");
      continue;
    }
    // With a size of 3, the values 0 to 2 pass, while -1 and 3 are reported.
    if (u.value < 0 || u.value >= it->second)
      errors.push_back(where + u.kind + " index " + std::to_string(u.value) + " is outside the list of " +
                       std::to_string(it->second));
  }
  if (extra_checks) extra_checks(uses, errors);
  return errors;
}

}  // namespace engine
