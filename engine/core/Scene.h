#pragma once
/// A loaded scene: the roots of its object trees. The world also keeps two special scenes: the one that
/// holds objects marked DontDestroyOnLoad, and the store of loaded prefab templates, which never run.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class SceneKind { Regular, Persistent, PrefabStore };

struct Scene {
  int build_index = -1;     ///< -1 for scenes opened by path and for the special scenes.
  std::string name;
  std::string path;        ///< The data file it was loaded from, relative to the data folder.
  SceneKind kind = SceneKind::Regular;
  /// Different for every scene load (a reload of the same file too): work begun in one scene can tell
  /// that the scene it began in is gone.
  uint64_t loadSerial = 0;
  std::vector<GameObject*> roots;

  bool IsRegular() const { return kind == SceneKind::Regular; }
};

}  // namespace engine
