#include "engine/data/FieldCodec.h"

#include <cstdlib>

namespace engine {
namespace {

bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  auto byte = [&](size_t i) { return static_cast<float>(std::strtol(s.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
  out = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  return true;
}

}  // namespace

void FieldCodec<Color>::Load(const nlohmann::json& j, Color& out, LoadContext& ctx, const std::string& path,
                             const FieldMeta&) {
  if (j.is_string()) {
    if (!ParseHexColor(j.get<std::string>(), out)) ctx.Error(path, Name(), j);
    return;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return ctx.Error(path, Name(), j);
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.Error(path, Name(), j);
    v[i] = j[i].get<float>();
    if (v[i] < 0 || v[i] > 1) return ctx.Error(path + "/" + std::to_string(i), "a number from 0 to 1", j[i]);
  }
  out = Color{v[0], v[1], v[2], v[3]};
}

void FieldCodec<EventHook>::Load(const nlohmann::json& j, EventHook& out, LoadContext& ctx, const std::string& path,
                                 const FieldMeta&) {
  out.calls.clear();
  if (j.is_null()) return;
  if (!j.is_array()) return ctx.Error(path, Name(), j);
  out.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string p = path + "/" + std::to_string(i);
    const auto& e = j[i];
    HookCall& call = out.calls[i];
    if (!e.is_object()) {
      ctx.Error(p, Name(), e);
      continue;
    }
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& k = it.key();
      if (k != "target" && k != "component" && k != "method" && k != "arg")
        ctx.Fail(p + "/" + k, "unknown key \"" + k + "\" of a hook call (target, component, method, arg)");
    }
    if (!e.contains("target") || !e["target"].is_string()) {
      ctx.Error(p + "/target", "an object reference \"@id\"", e.value("target", nlohmann::json()));
      continue;
    }
    if (!e.contains("method") || !e["method"].is_string()) {
      ctx.Error(p + "/method", "a method name", e.value("method", nlohmann::json()));
      continue;
    }
    call.method = e["method"].get<std::string>();
    if (e.contains("component")) {
      if (e["component"].is_string()) call.component = e["component"].get<std::string>();
      else ctx.Error(p + "/component", "a component type name", e["component"]);
    }
    if (e.contains("arg")) {
      const auto& a = e["arg"];
      if (a.is_boolean()) {
        call.arg.kind = ArgKind::Bool;
        call.arg.b = a.get<bool>();
      } else if (a.is_number_integer()) {
        call.arg.kind = ArgKind::Int;
        call.arg.i = a.get<int>();
        call.arg.f = static_cast<float>(call.arg.i);
      } else if (a.is_number()) {
        call.arg.kind = ArgKind::Float;
        call.arg.f = a.get<float>();
      } else if (a.is_string()) {
        const std::string s = a.get<std::string>();
        if (s == "$value") {
          call.pass_value = true;
        } else if (!s.empty() && s[0] == '@') {
          call.arg.kind = ArgKind::Object;
          HookArg* slot = &call.arg;
          ctx.DeferObjectRef(p + "/arg", s, "an object", [slot](GameObject* go) { slot->o = go; });
        } else {
          call.arg.kind = ArgKind::String;
          call.arg.s = s;
        }
      } else if (!a.is_null()) {
        ctx.Error(p + "/arg", "true, false, a number, a string or \"@id\"", a);
      }
    }
    Ref<GameObject>* slot = &call.target;
    ctx.DeferObjectRef(p + "/target", e["target"].get<std::string>(), "an object",
                       [slot](GameObject* go) { *slot = go; });
  }
  ctx.DeferHook(path, &out);
}

void FieldCodec<EventHook>::Remap(EventHook& h, const Remapper& r) {
  for (auto& c : h.calls) {
    if (GameObject* g = c.target.get()) c.target = static_cast<GameObject*>(r.Map(g));
    if (Component* comp = c.target_component.get()) c.target_component = static_cast<Component*>(r.Map(comp));
    if (GameObject* o = c.arg.o.get()) c.arg.o = static_cast<GameObject*>(r.Map(o));
  }
}

}  // namespace engine
