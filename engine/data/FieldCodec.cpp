#include "engine/data/FieldCodec.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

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

namespace codec {

void LoadBool(const json& j, bool& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_boolean()) return ctx.Error(path, FieldCodec<bool>::Name(), j);
  out = j.get<bool>();
}

void LoadInt(const json& j, int& out, LoadContext& ctx, const std::string& path, const FieldMeta& m) {
  if (!j.is_number()) return ctx.Error(path, FieldCodec<int>::Name(), j);
  const double d = j.get<double>();
  if (std::floor(d) != d || d < INT_MIN || d > INT_MAX) return ctx.Error(path, "a whole 32-bit number", j);
  out = static_cast<int>(d);
  if (!m.index_kind.empty()) ctx.RecordIndex(path, m.index_kind, out);
}

void LoadFloat(const json& j, float& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_number()) return ctx.Error(path, FieldCodec<float>::Name(), j);
  out = j.get<float>();
}

void LoadString(const json& j, std::string& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_string()) return ctx.Error(path, FieldCodec<std::string>::Name(), j);
  out = j.get<std::string>();
}

void LoadVector2(const json& j, Vector2& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    return ctx.Error(path, FieldCodec<Vector2>::Name(), j);
  out = {j[0].get<float>(), j[1].get<float>()};
}

void LoadVector2Int(const json& j, Vector2Int& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
    return ctx.Error(path, FieldCodec<Vector2Int>::Name(), j);
  out = {j[0].get<int>(), j[1].get<int>()};
}

void LoadVector3(const json& j, Vector3& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return ctx.Error(path, FieldCodec<Vector3>::Name(), j);
  for (const auto& e : j)
    if (!e.is_number()) return ctx.Error(path, FieldCodec<Vector3>::Name(), j);
  out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
}

void LoadBoolList(const json& j, std::vector<bool>& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_array()) return ctx.Error(path, FieldCodec<std::vector<bool>>::Name(), j);
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_boolean()) ctx.Error(path + "/" + std::to_string(i), "true or false", j[i]);
    out.push_back(j[i].is_boolean() && j[i].get<bool>());
  }
}

long ListSize(const json& j, LoadContext& ctx, const std::string& path, const std::string& expected) {
  if (!j.is_array()) {
    ctx.Error(path, expected, j);
    return -1;
  }
  return static_cast<long>(j.size());
}

const json& ListItem(const json& j, size_t i) { return j[i]; }

bool ReferenceText(const json& j, std::string& out, LoadContext& ctx, const std::string& path,
                   const std::string& expected) {
  if (j.is_null()) return false;
  if (!j.is_string()) {
    ctx.Error(path, expected, j);
    return false;
  }
  out = j.get<std::string>();
  return true;
}

bool EnumValue(const json& j, std::type_index type, int& out, LoadContext& ctx, const std::string& path,
               const std::string& expected) {
  if (j.is_number_integer()) {
    out = j.get<int>();
    return true;
  }
  if (j.is_string() && EnumRegistry::Parse(type, j.get<std::string>(), out)) return true;
  ctx.Error(path, expected, j);
  return false;
}

bool ForEachMember(const json& j, LoadContext& ctx, const std::string& path, const std::string& expected,
                   const std::function<void(const std::string&, const json&)>& f) {
  if (!j.is_object()) {
    ctx.Error(path, expected, j);
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) f(it.key(), it.value());
  return true;
}

void LoadColor(const json& j, Color& out, LoadContext& ctx, const std::string& path) {
  const char* name = FieldCodec<Color>::Name();
  if (j.is_string()) {
    if (!ParseHexColor(j.get<std::string>(), out)) ctx.Error(path, name, j);
    return;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return ctx.Error(path, name, j);
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.Error(path, name, j);
    v[i] = j[i].get<float>();
    if (v[i] < 0 || v[i] > 1) return ctx.Error(path + "/" + std::to_string(i), "a number from 0 to 1", j[i]);
  }
  out = Color{v[0], v[1], v[2], v[3]};
}

}  // namespace codec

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
