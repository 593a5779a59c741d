#pragma once
/// A node of a scene: name, tag, active flag, transform and components, and nothing else.
/// Behaviour lives in components. Game objects are created, copied and destroyed through the world;
/// a destroyed object is gone at the end of the frame of its Destroy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
struct Scene;
struct TypeInfo;

class GameObject final : public Object {
 public:
  /// Creates an active, empty object at the root of the active scene (or under parent).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return active_self_; }
  /// Active itself and all its parents, and not a prefab template.
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  /// Activation runs Awake (first time) and OnEnable of the components; deactivation runs OnDisable and
  /// stops their routines. Safe inside any callback.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  /// The first component of type T (or derived), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  /// This object's component or, depth first, a descendant's. Inactive descendants only on request.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_ && !IsPrefabTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      GameObject* go = child->gameObject();
      if (!include_inactive && !go->activeSelf()) continue;
      if (T* t = go->GetComponentInChildren<T>(include_inactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_self_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : transform_.children()) {
      child->gameObject()->GetComponentsInChildren<T>(out, include_inactive);
    }
  }
  /// Adds a component; on an active object it gets Awake and OnEnable at once.
  template <class T>
  T* AddComponent() {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  /// Adds a component made by a registered type's factory.
  Component* AddComponent(const TypeInfo& type);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// True for objects of the prefab store (templates that never run).
  bool IsPrefabTemplate() const;
  bool IsMarkedForDestroy() const { return marked_for_destroy_; }

  // ---- engine internals (world, transform, loader) ----
  void Attach(std::unique_ptr<Component> c);
  void DetachFromParentOrScene();
  void AttachAsRoot();
  void SetSceneRecursive(Scene* s);
  void OnHierarchyChanged();
  void RefreshActiveInHierarchy(bool parent_active);
  std::unique_ptr<Component> RemoveComponent(Component* c);

 private:
  friend class World;
  GameObject(std::string name, Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool marked_for_destroy_ = false;
  bool dying_ = false;
  Transform transform_{this};
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t world_index_ = 0;
};

}  // namespace engine
