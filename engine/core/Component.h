#pragma once
/// Base of every behaviour. The world calls the lifecycle in the order of the frame:
/// Awake (once, when its object is first active), OnEnable, Start (once, before the first FixedUpdate or
/// Update), FixedUpdate / physics callbacks, Update, LateUpdate, OnDisable, OnDestroy.
///
/// Components are made by their registered factory or by AddComponent, and owned by their object.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  /// Enabling calls OnEnable (and later Start); disabling calls OnDisable and stops this component's
  /// routines and delayed calls. Only takes effect on an active object; safe inside callbacks.
  void SetEnabled(bool e);
  /// Enabled and on an object active in the hierarchy: what Unity-style code calls isActiveAndEnabled.
  bool isActiveAndEnabled() const;

  /// Convenience lookups on the owning object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;

  /// Starts a routine owned by this component: it runs at once up to its first wait. Returns an empty
  /// handle, and logs a warning, when this component is not active and enabled.
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();
  /// Calls the registered bindable method `method` (no argument) after `delay` seconds of game time.
  void Invoke(std::string_view method, float delay);
  /// Cancels every pending delayed call of this component.
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  /// The registered type of this component, set by the factory; nullptr for unregistered types.
  const TypeInfo* type() const { return type_; }

  // ---- lifecycle (override what you need) ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}

 private:
  friend class GameObject;
  friend class World;
  friend struct TypeInfo;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool in_active_list_ = false;
  bool destroyed_ = false;
  size_t active_index_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return owner_->GetComponentInChildren<T>(include_inactive);
}
}  // namespace engine
