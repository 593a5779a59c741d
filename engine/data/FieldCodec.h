#pragma once
/// How each kind of field is read from JSON, copied by Instantiate and remapped to a copied tree.
///
/// Supported: bool, int, float, std::string, registered enums (name or number), Vector2, Vector3,
/// Vector2Int, Color ([r, g, b, a] or "#rrggbb[aa]"), std::vector of any of these, registered records,
/// Ref<GameObject> and Ref<Component type> ("@id", "@id/Child/Path", or a prefab path), assets as
/// `const T*` (through AssetLoader<T>), and EventHook.
#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/EventHook.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

/// Specialise for each asset type: static const T* Load(const std::string& key, std::string& error);
/// returning nullptr with error set when the asset does not exist.
template <class T>
struct AssetLoader;

template <class T, class Enable = void>
struct FieldCodec;  // records: see below

namespace detail {
template <class T>
void RecordLoad(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path);
template <class T>
void RecordRemap(T& v, const Remapper& r);
}  // namespace detail

// ---- plain values

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "true or false"; }
  static void Load(const nlohmann::json& j, bool& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    if (!j.is_boolean()) return ctx.Error(path, Name(), j);
    out = j.get<bool>();
  }
  static void Remap(bool&, const Remapper&) {}
};

template <>
struct FieldCodec<int> {
  static const char* Name() { return "a whole number"; }
  static void Load(const nlohmann::json& j, int& out, LoadContext& ctx, const std::string& path, const FieldMeta& m) {
    if (!j.is_number()) return ctx.Error(path, Name(), j);
    const double d = j.get<double>();
    if (std::floor(d) != d || d < INT_MIN || d > INT_MAX) return ctx.Error(path, "a whole 32-bit number", j);
    out = static_cast<int>(d);
    if (!m.index_kind.empty()) ctx.RecordIndex(path, m.index_kind, out);
  }
  static void Remap(int&, const Remapper&) {}
};

template <>
struct FieldCodec<float> {
  static const char* Name() { return "a number"; }
  static void Load(const nlohmann::json& j, float& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    if (!j.is_number()) return ctx.Error(path, Name(), j);
    out = j.get<float>();
  }
  static void Remap(float&, const Remapper&) {}
};

template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "a string"; }
  static void Load(const nlohmann::json& j, std::string& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    if (!j.is_string()) return ctx.Error(path, Name(), j);
    out = j.get<std::string>();
  }
  static void Remap(std::string&, const Remapper&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Name() {
    const std::string* n = EnumRegistry::TypeName(typeid(T));
    return "one of " + EnumRegistry::ValueList(typeid(T)) + (n ? " (" + *n + ")" : "");
  }
  static void Load(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    if (j.is_number_integer()) {
      out = static_cast<T>(j.get<int>());
      return;
    }
    int v = 0;
    if (j.is_string() && EnumRegistry::Parse(typeid(T), j.get<std::string>(), v)) {
      out = static_cast<T>(v);
      return;
    }
    ctx.Error(path, Name(), j);
  }
  static void Remap(T&, const Remapper&) {}
};

template <>
struct FieldCodec<Vector2> {
  static const char* Name() { return "[x, y]"; }
  static void Load(const nlohmann::json& j, Vector2& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return ctx.Error(path, Name(), j);
    out = {j[0].get<float>(), j[1].get<float>()};
  }
  static void Remap(Vector2&, const Remapper&) {}
};

template <>
struct FieldCodec<Vector2Int> {
  static const char* Name() { return "[x, y] of whole numbers"; }
  static void Load(const nlohmann::json& j, Vector2Int& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
      return ctx.Error(path, Name(), j);
    out = {j[0].get<int>(), j[1].get<int>()};
  }
  static void Remap(Vector2Int&, const Remapper&) {}
};

template <>
struct FieldCodec<Vector3> {
  static const char* Name() { return "[x, y] or [x, y, z]"; }
  static void Load(const nlohmann::json& j, Vector3& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return ctx.Error(path, Name(), j);
    for (const auto& e : j)
      if (!e.is_number()) return ctx.Error(path, Name(), j);
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
  }
  static void Remap(Vector3&, const Remapper&) {}
};

template <>
struct FieldCodec<Color> {
  static const char* Name() { return "a colour [r, g, b(, a)] from 0 to 1, or \"#rrggbb(aa)\""; }
  static void Load(const nlohmann::json& j, Color& out, LoadContext& ctx, const std::string& path, const FieldMeta&);
  static void Remap(Color&, const Remapper&) {}
};

// ---- lists

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Name() { return std::string("a list of ") + FieldCodec<T>::Name(); }
  static void Load(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta& m) {
    if (!j.is_array()) return ctx.Error(path, Name(), j);
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      FieldCodec<T>::Load(j[i], out[i], ctx, path + "/" + std::to_string(i), m);
    }
  }
  static void Remap(std::vector<T>& v, const Remapper& r) {
    for (auto& e : v) FieldCodec<T>::Remap(e, r);
  }
};

// std::vector<bool> is not a container of bools; lists of flags use it rarely enough to special-case.
template <>
struct FieldCodec<std::vector<bool>> {
  static const char* Name() { return "a list of true or false"; }
  static void Load(const nlohmann::json& j, std::vector<bool>& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    if (!j.is_array()) return ctx.Error(path, Name(), j);
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_boolean()) ctx.Error(path + "/" + std::to_string(i), "true or false", j[i]);
      out.push_back(j[i].is_boolean() && j[i].get<bool>());
    }
  }
  static void Remap(std::vector<bool>&, const Remapper&) {}
};

// ---- references

template <>
struct FieldCodec<Ref<GameObject>> {
  static const char* Name() { return "an object reference \"@id\" or a prefab path, or null"; }
  static void Load(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Error(path, Name(), j);
    Ref<GameObject>* slot = &out;
    ctx.DeferObjectRef(path, j.get<std::string>(), "an object", [slot](GameObject* go) { *slot = go; });
  }
  static void Remap(Ref<GameObject>& v, const Remapper& r) {
    if (GameObject* g = v.get()) v = static_cast<GameObject*>(r.Map(g));
  }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string Name() {
    const TypeInfo* t = TypeRegistry::Of<T>();
    return std::string("a reference \"@id\" to an object with a ") + (t ? t->name : "component") + ", or null";
  }
  static void Load(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Error(path, Name(), j);
    Ref<T>* slot = &out;
    const TypeInfo* t = TypeRegistry::Of<T>();
    const std::string expected = std::string("an object with a ") + (t ? t->name : "matching component");
    std::string text = j.get<std::string>();
    ctx.DeferObjectRef(path, text, expected, [slot, &ctx, path, text, expected](GameObject* go) {
      T* c = go->GetComponent<T>();
      if (!c) {
        ctx.Fail(path, "expected " + expected + ", but \"" + text + "\" has none");
        return;
      }
      *slot = c;
    });
  }
  static void Remap(Ref<T>& v, const Remapper& r) {
    if (T* c = v.get()) v = static_cast<T*>(static_cast<Component*>(r.Map(c)));
  }
};

// ---- assets

template <class T>
struct FieldCodec<const T*> {
  static const char* Name() { return "an asset name, or null"; }
  static void Load(const nlohmann::json& j, const T*& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Error(path, Name(), j);
    std::string error;
    out = AssetLoader<T>::Load(j.get<std::string>(), error);
    if (!out) ctx.Fail(path, error.empty() ? "no asset \"" + j.get<std::string>() + "\"" : error);
  }
  static void Remap(const T*&, const Remapper&) {}
};

// ---- event hooks

template <>
struct FieldCodec<EventHook> {
  static const char* Name() { return "a list of calls {\"target\": \"@id\", \"method\": \"Name\", \"arg\": ...}"; }
  static void Load(const nlohmann::json& j, EventHook& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&);
  static void Remap(EventHook& h, const Remapper& r);
};

// ---- records (any other type: must be registered with PORCELAIN_RECORD)

template <class T, class Enable>
struct FieldCodec {
  static std::string Name() {
    const std::string* n = RecordRegistry::Name(typeid(T));
    return std::string("an object ") + (n ? *n : "record") + " {field: value, ...}";
  }
  static void Load(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    detail::RecordLoad(j, out, ctx, path);
  }
  static void Remap(T& v, const Remapper& r) { detail::RecordRemap(v, r); }
};

namespace detail {
template <class T>
void RecordLoad(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_object()) return ctx.Error(path, FieldCodec<T>::Name(), j);
  auto& fields = RecordRegistry::Fields<T>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const BasicField<T>* f = nullptr;
    for (const auto& candidate : fields)
      if (candidate.name == it.key()) f = &candidate;
    if (!f) {
      ctx.Fail(path + "/" + it.key(), "unknown field \"" + it.key() + "\" of " + FieldCodec<T>::Name());
      continue;
    }
    f->load(&out, it.value(), ctx, path + "/" + it.key());
  }
}
template <class T>
void RecordRemap(T& v, const Remapper& r) {
  for (const auto& f : RecordRegistry::Fields<T>()) f.remap(&v, r);
}
}  // namespace detail

}  // namespace engine
