/*
 * Keeps an object's components and its place in the scene tree, and hands lifecycle work to World.
 * An object is listed either among its parent's children or in its scene's roots, and the detach
 * and attach methods here maintain those lists. Changes of the active flag or of the hierarchy go
 * to World::UpdateHierarchyActive.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

// Defined here because destroying components_ needs the full Component type, which the header only
// declares.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  World& w = World::Get();
  return w.CreateObject(std::move(name), parent ? parent->scene() : &w.activeScene(),
                        parent ? &parent->transform() : nullptr);
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  World::Get().UpdateHierarchyActive(this);
}

bool GameObject::IsPrefabTemplate() const { return scene_ && scene_->kind == SceneKind::PrefabStore; }

Component* GameObject::AddComponent(const TypeInfo& type) {
  auto c = type.Create();
  if (!c) return nullptr;
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // Components from the AddComponent<T> template arrive without a type, so it is looked up by
  // their dynamic class. Owner, type and list entry are all in place before World hears of the
  // component.
  if (!c->type_) c->type_ = TypeRegistry::Find(std::type_index(typeid(*c)));
  Component* raw = c.get();
  components_.push_back(std::move(c));
  World::Get().OnComponentAttached(raw);
}

std::unique_ptr<Component> GameObject::RemoveComponent(Component* c) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == c) {
      // Ownership is moved out first, so erase drops an empty pointer and the component lives on
      // with the caller.
      auto owned = std::move(*it);
      components_.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void GameObject::DetachFromParentOrScene() {
  if (Transform* p = transform_.parent_) {
    auto& ch = p->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), &transform_), ch.end());
    transform_.parent_ = nullptr;
  } else if (scene_) {
    auto& roots = scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
}

void GameObject::AttachAsRoot() {
  // Does not look for an existing entry, so detach first or the object is listed twice.
  if (scene_) scene_->roots.push_back(this);
}

// Changes only the scene pointers of the subtree; the roots lists are left to the caller.
void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (Transform* c : transform_.children_) c->owner_->SetSceneRecursive(s);
}

void GameObject::OnHierarchyChanged() { World::Get().UpdateHierarchyActive(this); }

}  // namespace engine
