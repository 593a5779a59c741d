#pragma once
/// Scene changes by build index, taking effect at the end of the frame.
#include "engine/core/World.h"

namespace engine {

class SceneManager {
 public:
  /// Replaces the active scene with the build-list scene at the end of this frame. Objects marked
  /// DontDestroyOnLoad stay; every other object is destroyed. An index outside the list is logged and ignored.
  static void LoadScene(int build_index) { World::Get().RequestSceneLoad(build_index); }
  static const Scene& GetActiveScene() { return World::Get().activeScene(); }
  static bool IsInBuildList(int build_index) { return World::Get().FindBuildEntry(build_index) != nullptr; }
};

/// Shorthands in the style the game's code reads.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
  return World::Get().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, Vector3 position, float rotation_deg,
                               Transform* parent = nullptr) {
  return World::Get().Instantiate(original, position, rotation_deg, parent);
}
inline void Destroy(GameObject* go) { World::Get().Destroy(go); }
inline void Destroy(Component* c) { World::Get().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* go) { World::Get().DontDestroyOnLoad(go); }

}  // namespace engine
