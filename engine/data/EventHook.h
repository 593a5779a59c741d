#pragma once
/// An event hook: a list of calls configured in scene data ("target object, method, optional argument"),
/// run in order when the hook is invoked. Code may add listeners too (not copied by Instantiate).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/HookArg.h"

namespace engine {

class Component;
class GameObject;
struct MethodInfo;

struct HookCall {
  Ref<GameObject> target;
  std::string component;  ///< optional type name that picks the component on the target
  std::string method;
  HookArg arg;
  bool pass_value = false;  ///< the argument is the value the hook is invoked with ("$value" in data)

  // Bound once the targets are known (loader, Bind):
  Ref<Component> target_component;
  const MethodInfo* info = nullptr;
  bool builtin_set_active = false;   ///< GameObject.SetActive(bool)
  bool builtin_set_enabled = false;  ///< SetEnabled(bool) of the component named by `component`
};

struct EventHook {
  EventHook() = default;
  // Listeners are code, not data: copies (Instantiate) take the configured calls only.
  EventHook(const EventHook& o) : calls(o.calls) {}
  EventHook& operator=(const EventHook& o) {
    calls = o.calls;
    return *this;
  }
  EventHook(EventHook&&) = default;
  EventHook& operator=(EventHook&&) = default;

  std::vector<HookCall> calls;
  std::vector<std::function<void()>> listeners;

  /// Runs every call and listener; a call whose target is gone is skipped with a warning.
  void Invoke() const;
  /// As Invoke, handing `value` to calls configured with "$value".
  void Invoke(bool value) const;
  bool empty() const { return calls.empty() && listeners.empty(); }
  void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
};

/// Binds a call's method on its (resolved) target: picks the component, checks the argument kind.
/// Returns "" or what is wrong.
[[nodiscard]] std::string BindHookCall(HookCall& call);

}  // namespace engine
