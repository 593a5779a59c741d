/*
 * Checks that every pool number used in a room's file is defined by that room, and that the
 * definitions themselves are usable. Uses are first grouped by file, so each scene is loaded into
 * staging once however many uses it has. The definitions are gathered and checked, the staging
 * scene is emptied, and only then are the uses compared with what was gathered.
 */
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "game/areas/AreaData.h"
#include "game/lint/GameLint.h"

namespace game {

void CheckRoomPools(const std::vector<engine::IndexUse>& uses, std::vector<std::string>& errors) {
  // Pool numbers belong to the room that spawns from them.
  std::map<std::string, std::vector<const engine::IndexUse*>> pools_by_file;
  for (const auto& u : uses)
    if (u.kind == "pool") pools_by_file[u.file].push_back(&u);
  engine::World& w = engine::World::Get();
  for (const auto& [file, list] : pools_by_file) {
    engine::SceneLoadResult r = engine::SceneLoader::LoadIntoStaging(file);
    // Shared by every AreaData of the file, so two of them defining pool 4 clash just as one
    // defining it twice does.
    std::set<int> defined;
    bool has_area = false;
    for (engine::GameObject* root : w.stagingScene().roots) {
      std::vector<AreaData*> areas;
      root->GetComponentsInChildren<AreaData>(areas, true);
      for (AreaData* a : areas) {
        has_area = true;
        for (const PoolObject& p : a->pool_objects) {
          if (!defined.insert(p.index).second)
            errors.push_back(file + ": pool " + std::to_string(p.index) + " is defined twice");
          if (p.size < 1) errors.push_back(file + ": pool " + std::to_string(p.index) + " has a size below 1");
          if (!p.obj) errors.push_back(file + ": pool " + std::to_string(p.index) + " has no template");
        }
        if (!a->use_pools && !a->pool_objects.empty())
          errors.push_back(file + ": the room defines pools but does not set use_pools");
      }
    }
    while (!w.stagingScene().roots.empty()) w.DestroyImmediate(w.stagingScene().roots.back());
    // Stands after the clean-up so that skipping a file leaves no roots in staging. An area with
    // no pools still counts as a room, and all its uses are then reported.
    if (!r.ok || !has_area) continue;  // prefabs and scenes without a room set-up are checked where used
    for (const engine::IndexUse* u : list) {
      if (!defined.count(static_cast<int>(u->value)))
        errors.push_back(file + ": " + u->path + ": pool " + std::to_string(u->value) + " is not defined in this room");
    }
  }
}

}  // namespace game
