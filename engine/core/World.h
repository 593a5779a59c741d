#pragma once
/// The world: every live object, the loaded scenes, the frame loop and the lifecycle calls.
///
/// One frame, in the order the game relies on:
///  1. systems' BeginFrame (input is polled);
///  2. fixed steps of 0.02 s as many as game time owes (at most 0.333 s of catch-up): FixedUpdate of every
///     enabled component, the physics step with its trigger and collision callbacks, then routines waiting
///     for the physics step;
///  3. Update, then routines waiting for a frame or for seconds;  4. LateUpdate;  5. Render;
///  6. routines waiting for the end of the frame;
///  7. objects marked for destruction are destroyed, then a requested scene load takes effect.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class GameObject;
class Transform;

/// A service that takes part in the frame (input, physics, animation, audio, rendering).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame() {}
  /// Runs the physics step of length dt and dispatches its callbacks.
  virtual void PhysicsStep(float dt) {}
  /// After Update and its routines, before LateUpdate (animation advances here).
  virtual void AfterUpdate() {}
  virtual void AfterLateUpdate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  /// The world is being cleared (tests): drop every reference to objects.
  virtual void OnWorldReset() {}
};

struct SceneEntry {
  int build_index = -1;
  std::string path;  ///< relative to the data folder
  std::string name;
};

/// How scene files become objects. The object model does not know the file format: the data layer
/// (engine/data/SceneLoader.cpp) installs its reader when it is linked in.
struct SceneReader {
  /// Builds the objects of a scene file in the staging scene; false with every error added on failure.
  bool (*read_into_staging)(const std::string& path, std::vector<std::string>& errors) = nullptr;
  /// Forgets the loaded prefab templates (the world is being reset).
  void (*forget_prefabs)() = nullptr;
};

class World {
 public:
  static World& Get();
  /// Destroys every object (running their OnDisable/OnDestroy), all routines, and resets time.
  static void Reset();

  /// Runs one frame; real_delta is the real time since the last frame (the virtual clock's frame length
  /// in headless runs).
  void Frame(double real_delta);

  // ---- scenes ----
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  Scene& prefabStore() { return *prefab_store_; }
  /// Objects built here never run until moved into a live scene (loader use).
  Scene& stagingScene() { return *staging_; }
  void SetBuildList(std::vector<SceneEntry> list) { build_list_ = std::move(list); }
  const std::vector<SceneEntry>& buildList() const { return build_list_; }
  const SceneEntry* FindBuildEntry(int build_index) const;
  /// Asks for a scene change at the end of this frame. An index not in the build list is logged and ignored.
  void RequestSceneLoad(int build_index);
  /// Asks for a scene change to a scene file (relative to the data folder, or absolute for fixtures).
  void RequestSceneLoadPath(const std::string& path);
  bool HasPendingSceneLoad() const { return pending_load_.requested; }
  /// Loads a scene file now, replacing the active scene; returns false (and logs every error) on failure,
  /// leaving the current scene untouched. Used at start-up and by tests; in play use RequestSceneLoad.
  [[nodiscard]] bool LoadSceneNow(const std::string& path, int build_index);
  /// Sets how scene files are read (the data layer does, once, as the program starts).
  static void SetSceneReader(const SceneReader& reader);

  // ---- objects ----
  GameObject* CreateObject(std::string name, Scene* scene, Transform* parent);
  /// Deep copy of a template tree with references inside the tree remapped to the copies.
  /// The copy keeps the original's local pose; it joins the active scene (or parent's) and runs its
  /// Awake/OnEnable at once when active.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, float rotation_deg, Transform* parent = nullptr);
  /// Copies into a given scene without running anything (loader use: staging scene).
  GameObject* CloneInto(const GameObject& original, Scene* scene, Transform* parent);
  /// Marks for destruction at the end of the frame.
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  /// Destroys now, running OnDisable and OnDestroy. Avoid inside callbacks; the loader and tests use it.
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);
  GameObject* FindWithTag(std::string_view tag) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  /// The first active object with that name (depth first over the live scenes), or nullptr.
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const;
  /// Every object the world holds, prefab templates and staged objects included (check scene()), in no
  /// particular order; for tests and tools.
  const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects_; }
  size_t objectCount() const { return objects_.size(); }

  // ---- systems ----
  void AddSystem(WorldSystem* s);
  void RemoveSystem(WorldSystem* s);
  const std::vector<WorldSystem*>& systems() const { return systems_; }

  // ---- lifecycle internals (GameObject, Component, physics) ----
  void UpdateHierarchyActive(GameObject* go);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void OnComponentAttached(Component* c);
  bool IsLiveScene(const Scene* s) const;
  /// Calls f on every enabled component of go (objects active in the hierarchy only), catching errors.
  void SendToComponents(GameObject* go, const std::function<void(Component*)>& f);
  /// Runs f, logging (not propagating) an exception; the name says which call failed and again, when
  /// given, when it runs next ("; it runs again next frame").
  static void SafeCall(Component* c, const char* what, const std::function<void()>& f, const char* again = nullptr);

 private:
  World();
  void RunPendingStarts();
  void FixedStep();
  void CallOnBehaviours(void (Component::*fn)(), const char* what, const char* again);
  void Compact();
  void ProcessDestroyQueue();
  void ProcessSceneLoad();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void FreeTree(GameObject* go);
  void UnloadScene(Scene& s);
  GameObject* CloneRecursive(const GameObject& src, class Remapper& map,
                             std::vector<std::pair<Component*, const Component*>>& comps, Scene* scene);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> active_, persistent_, prefab_store_, staging_;
  std::vector<Component*> behaviours_;
  bool holes_ = false;
  int iterating_ = 0;
  std::vector<Ref<Component>> start_queue_, start_scratch_;
  std::vector<Ref<GameObject>> destroy_queue_;
  std::vector<Ref<Component>> destroy_components_;
  std::vector<WorldSystem*> systems_;
  std::vector<SceneEntry> build_list_;
  struct PendingLoad {
    bool requested = false;
    int build_index = -1;
    std::string path;
  } pending_load_;
  double accumulator_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* World::FindObjectOfType(bool include_inactive) const {
  for (const auto& go : objects_) {
    if (!go->scene() || !IsLiveScene(go->scene())) continue;
    if (!include_inactive && !go->activeInHierarchy()) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}
}  // namespace engine
