/*
 * Connects a component to the world and the routine scheduler. Enabling is passed to World, which
 * runs the callbacks, while routines and delayed calls go to RoutineScheduler with this component
 * as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Component::~Component() = default;

// owner_ is null until GameObject::Attach sets it, so a component's constructor must not call
// this.
Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // On an inactive object only the flag changes, and no callback runs now.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (e) {
    World::Get().EnableComponent(this);
  } else {
    World::Get().DisableComponent(this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine r) { return RoutineScheduler::Start(this, std::move(r)); }

void Component::StopRoutine(RoutineHandle h) { RoutineScheduler::Stop(h); }

void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

namespace {
Routine DelayedCall(Component* self, const MethodInfo* m, float delay) {
  co_await WaitForSeconds(delay);
  m->Call(self, HookArg{});
}
}  // namespace

void Component::Invoke(std::string_view method, float delay) {
  const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
  // DelayedCall passes an empty HookArg, so a method that expects an argument is refused here,
  // before anything is scheduled.
  if (!m || m->arg != ArgKind::None) {
    Log::Error(std::string("Invoke: ") + (type_ ? type_->name : "this component") + " has no bindable method \"" +
               std::string(method) + "\" without arguments");
    return;
  }
  // The method name goes along so that CancelInvoke and IsInvoking can find this call by it.
  RoutineScheduler::Start(this, DelayedCall(this, m, delay), true, method);
}

void Component::CancelInvoke() { RoutineScheduler::CancelInvokes(this, {}); }

void Component::CancelInvoke(std::string_view method) { RoutineScheduler::CancelInvokes(this, method); }

bool Component::IsInvoking(std::string_view method) const { return RoutineScheduler::IsInvoking(this, method); }

}  // namespace engine
