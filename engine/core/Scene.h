#pragma once
/// A loaded scene: the roots of its object trees. The world also keeps two special scenes: the one that
/// holds objects marked DontDestroyOnLoad, and the store of loaded prefab templates, which never run.
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class SceneKind { Regular, Persistent, PrefabStore };

struct Scene {
  int buildIndex = -1;     ///< -1 for scenes opened by path and for the special scenes.
  std::string name;
  std::string path;        ///< The data file it was loaded from, relative to the data folder.
  SceneKind kind = SceneKind::Regular;
  std::vector<GameObject*> roots;

  bool IsRegular() const { return kind == SceneKind::Regular; }
};

}  // namespace engine
