#pragma once
/// Reads scene and prefab files (JSON with comments) into objects.
///
/// A scene file:  { "objects": [ <object>, ... ] }      A prefab file: { "root": <object> }
/// <object>: { "name", "id", "tag", "active", "position": [x, y(, z)], "rotation": degrees, "scale": [x, y],
///             "components": [ { "type": "Lamp", "enabled": true, "fields": { ... } } ], "children": [ ... ] }
/// or a prefab instance: { "prefab": "prefabs/x.json", the keys above to override the root's,
///             "overrides": [ { "path": "Child/Grandchild", "active": false,
///                              "components": [ { "type": "T", "fields": { ... } } ] } ], "children": [ ... ] }
/// References: "@id" (an object of this file), "@id/Child/Path" (below it, also into prefab instances),
/// "prefabs/x.json" (a prefab template). Every error names the file, the JSON path and what was expected.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/LoadContext.h"

namespace engine {

class GameObject;

struct SceneLoadResult {
  bool ok = false;
  std::vector<std::string> errors;
};

class SceneLoader {
 public:
  /// Builds the objects of a scene file in the world's staging scene (nothing runs yet). The path is
  /// relative to the data folder, or an existing file path given by the user or a test.
  [[nodiscard]] static SceneLoadResult LoadIntoStaging(const std::string& path, std::vector<IndexUse>* index_uses = nullptr);
  /// The template root of a prefab (loaded once into the prefab store), or nullptr with errors added.
  static GameObject* LoadPrefab(const std::string& path, std::vector<std::string>& errors,
                                std::vector<IndexUse>* index_uses = nullptr);
  static void ClearPrefabCache();
  /// Reads data/build.json: { "scenes": [ { "index": 0, "path": "scenes/start.json", "name": "Start" }, ... ] }.
  static bool LoadBuildList(const std::string& path, std::vector<SceneEntry>& out, std::vector<std::string>& errors);
  /// Where a scene or prefab path points on disk: an existing file as given, else under the data folder.
  static std::string ResolveFile(const std::string& path, std::string& error);
};

}  // namespace engine
