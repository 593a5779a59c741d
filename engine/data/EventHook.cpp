/*
 * Connects calls described in data to methods on live objects, in two stages. BindHookCall
 * resolves the names once and stores in the call either a method with its component or one of two
 * built-in switches. Invoke then runs the stored result without searching again, so a call must be
 * bound first. Targets can disappear between the stages, which is why Run tests them each time.
 */
#include "engine/data/EventHook.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

void Run(const HookCall& call, const bool* value) {
  GameObject* target = call.target.get();
  if (!target) {
    Log::Warning("an event hook calls " + call.method + " on an object that no longer exists");
    return;
  }
  // Works on a copy, so a value passed in this time does not overwrite the argument stored in the
  // call.
  HookArg arg = call.arg;
  // When the hook is invoked without a value, such a call falls back on its stored argument.
  if (call.pass_value && value) {
    arg.b = *value;
    arg.kind = ArgKind::Bool;
  }
  if (call.builtin_set_active) {
    target->SetActive(arg.b);
    return;
  }
  Component* c = call.target_component.get();
  if (call.builtin_set_enabled) {
    if (c) c->SetEnabled(arg.b);
    return;
  }
  if (!c || !call.info) {
    Log::Warning("an event hook calls " + call.method + " on '" + target->name() + "', which lacks it");
    return;
  }
  // A std::exception ends this call only; the hook's remaining calls and listeners still run.
  try {
    call.info->Call(c, arg);
  } catch (const std::exception& e) {
    Log::Error("event hook call " + call.method + " on '" + target->name() + "' stopped: " + e.what());
  }
}

}  // namespace

void EventHook::Invoke() const {
  for (const auto& c : calls) Run(c, nullptr);
  for (const auto& l : listeners) l();
}

// Only calls marked pass_value see the value. Listeners take no argument and run after all the
// calls, as in the other overload.
void EventHook::Invoke(bool value) const {
  for (const auto& c : calls) Run(c, &value);
  for (const auto& l : listeners) l();
}

// Returns an empty string on success, otherwise the error text. Callers must go by that text and
// not by call.info, which is already set when an argument mismatch is returned.
std::string BindHookCall(HookCall& call) {
  GameObject* target = call.target.get();
  if (!target) return "the call's target does not exist";
  // Clears any earlier binding, so a call can be bound again.
  call.info = nullptr;
  call.builtin_set_active = false;
  call.builtin_set_enabled = false;
  call.target_component = nullptr;
  const bool wants_object = call.component == "GameObject";
  if (!wants_object) {
    const TypeInfo* wanted = call.component.empty() ? nullptr : TypeRegistry::Find(call.component);
    if (!call.component.empty() && !wanted) return "unknown component type \"" + call.component + "\"";
    // The first component in the object's order that has the method is taken. A named type also
    // accepts types built on it; without a name every component is a candidate.
    for (const auto& comp : target->components()) {
      const TypeInfo* t = comp->type();
      if (!t || (wanted && !t->IsA(*wanted))) continue;
      if (const MethodInfo* m = t->FindMethod(call.method)) {
        call.info = m;
        call.target_component = comp.get();
        break;
      }
    }
  }
  // Reached only if no matching component has a bindable SetEnabled of its own, which would take
  // precedence. The lookup below cannot give null, as an unknown type has already returned.
  if (!call.info && call.method == "SetEnabled" && !call.component.empty() && !wants_object) {
    // Any component can be switched on and off from data: {"component": "PostProcessLayer", "method": "SetEnabled"}.
    const TypeInfo* wanted = TypeRegistry::Find(call.component);
    for (const auto& comp : target->components()) {
      if (comp->type() && comp->type()->IsA(*wanted)) {
        call.target_component = comp.get();
        call.builtin_set_enabled = true;
        break;
      }
    }
    if (!call.builtin_set_enabled) return "'" + target->name() + "' has no " + call.component + " to switch";
    if (call.arg.kind != ArgKind::Bool && !call.pass_value) return "SetEnabled takes true or false";
    return "";
  }
  // With no component named, a component's own SetActive wins over the object's built-in one.
  // Naming "GameObject" skips the component search and goes straight to the built-in.
  if (!call.info) {
    if (call.method == "SetActive" && (wants_object || call.component.empty())) {
      call.builtin_set_active = true;
      if (call.arg.kind != ArgKind::Bool && !call.pass_value) return "SetActive takes true or false";
      return "";
    }
    return "no component of '" + target->name() + "'" + (call.component.empty() ? "" : " of type " + call.component) +
           " has a bindable method \"" + call.method + "\"";
  }
  const ArgKind want = call.info->arg;
  if (call.pass_value) {
    if (want != ArgKind::Bool) return "\"$value\" passes true or false, but " + call.method + " takes " + ArgKindName(want);
    return "";
  }
  if (want == call.arg.kind) return "";
  // A whole number in the data suits a float method: 3 becomes 3.0. No other kinds are converted,
  // so a float given to an int method is an error.
  if (want == ArgKind::Float && call.arg.kind == ArgKind::Int) {
    call.arg.f = static_cast<float>(call.arg.i);
    call.arg.kind = ArgKind::Float;
    return "";
  }
  return std::string(call.method) + " takes " + ArgKindName(want) + ", but the call gives " + ArgKindName(call.arg.kind);
}

}  // namespace engine
