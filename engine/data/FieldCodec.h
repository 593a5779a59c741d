#pragma once
/// How each kind of field is read from JSON, copied by Instantiate and remapped to a copied tree.
///
/// Supported: bool, int, float, std::string, registered enums (name or number), Vector2, Vector3,
/// Vector2Int, Color ([r, g, b, a] or "#rrggbb[aa]"), std::vector of any of these, registered records,
/// Ref<GameObject> and Ref<Component type> ("@id", "@id/Child/Path", or a prefab path), assets as
/// `const T*` (through AssetLoader<T>), and EventHook.
///
/// Only the JSON library's forward declaration is needed here: every look inside a JSON value happens in
/// FieldCodec.cpp, so the many files that register fields stay quick to compile.
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

/// The JSON work of the codecs, done once in FieldCodec.cpp.
namespace codec {
using json = nlohmann::json;
void LoadBool(const json& j, bool& out, LoadContext& ctx, const std::string& path);
void LoadInt(const json& j, int& out, LoadContext& ctx, const std::string& path, const FieldMeta& m);
void LoadFloat(const json& j, float& out, LoadContext& ctx, const std::string& path);
void LoadString(const json& j, std::string& out, LoadContext& ctx, const std::string& path);
void LoadVector2(const json& j, Vector2& out, LoadContext& ctx, const std::string& path);
void LoadVector2Int(const json& j, Vector2Int& out, LoadContext& ctx, const std::string& path);
void LoadVector3(const json& j, Vector3& out, LoadContext& ctx, const std::string& path);
void LoadColor(const json& j, Color& out, LoadContext& ctx, const std::string& path);
void LoadBoolList(const json& j, std::vector<bool>& out, LoadContext& ctx, const std::string& path);
/// The number of entries of a list, or -1 (error recorded) when j is not a list.
long ListSize(const json& j, LoadContext& ctx, const std::string& path, const std::string& expected);
const json& ListItem(const json& j, size_t i);
/// The text of a reference or asset name; false for null (nothing to do) or a wrong kind (error recorded).
bool ReferenceText(const json& j, std::string& out, LoadContext& ctx, const std::string& path,
                   const std::string& expected);
/// The value of a registered enumeration given by name or number; false (error recorded) otherwise.
bool EnumValue(const json& j, std::type_index type, int& out, LoadContext& ctx, const std::string& path,
               const std::string& expected);
/// Calls f(key, value) for each member of an object; false (error recorded) when j is not an object.
bool ForEachMember(const json& j, LoadContext& ctx, const std::string& path, const std::string& expected,
                   const std::function<void(const std::string& key, const json& value)>& f);
}  // namespace codec

// ---- plain values

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "true or false"; }
  static void Load(const nlohmann::json& j, bool& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadBool(j, out, ctx, path);
  }
  static void Remap(bool&, const Remapper&) {}
};

template <>
struct FieldCodec<int> {
  static const char* Name() { return "a whole number"; }
  static void Load(const nlohmann::json& j, int& out, LoadContext& ctx, const std::string& path, const FieldMeta& m) {
    codec::LoadInt(j, out, ctx, path, m);
  }
  static void Remap(int&, const Remapper&) {}
};

template <>
struct FieldCodec<float> {
  static const char* Name() { return "a number"; }
  static void Load(const nlohmann::json& j, float& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadFloat(j, out, ctx, path);
  }
  static void Remap(float&, const Remapper&) {}
};

template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "a string"; }
  static void Load(const nlohmann::json& j, std::string& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    codec::LoadString(j, out, ctx, path);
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
    int v = 0;
    if (codec::EnumValue(j, typeid(T), v, ctx, path, Name())) out = static_cast<T>(v);
  }
  static void Remap(T&, const Remapper&) {}
};

template <>
struct FieldCodec<Vector2> {
  static const char* Name() { return "[x, y]"; }
  static void Load(const nlohmann::json& j, Vector2& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadVector2(j, out, ctx, path);
  }
  static void Remap(Vector2&, const Remapper&) {}
};

template <>
struct FieldCodec<Vector2Int> {
  static const char* Name() { return "[x, y] of whole numbers"; }
  static void Load(const nlohmann::json& j, Vector2Int& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    codec::LoadVector2Int(j, out, ctx, path);
  }
  static void Remap(Vector2Int&, const Remapper&) {}
};

template <>
struct FieldCodec<Vector3> {
  static const char* Name() { return "[x, y] or [x, y, z]"; }
  static void Load(const nlohmann::json& j, Vector3& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadVector3(j, out, ctx, path);
  }
  static void Remap(Vector3&, const Remapper&) {}
};

template <>
struct FieldCodec<Color> {
  static const char* Name() { return "a colour [r, g, b(, a)] from 0 to 1, or \"#rrggbb(aa)\""; }
  static void Load(const nlohmann::json& j, Color& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadColor(j, out, ctx, path);
  }
  static void Remap(Color&, const Remapper&) {}
};

// ---- lists

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Name() { return std::string("a list of ") + FieldCodec<T>::Name(); }
  static void Load(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta& m) {
    const long n = codec::ListSize(j, ctx, path, Name());
    if (n < 0) return;
    out.clear();
    out.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < out.size(); ++i) {
      FieldCodec<T>::Load(codec::ListItem(j, i), out[i], ctx, path + "/" + std::to_string(i), m);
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
    codec::LoadBoolList(j, out, ctx, path);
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
    std::string text;
    if (!codec::ReferenceText(j, text, ctx, path, Name())) return;
    Ref<GameObject>* slot = &out;
    ctx.DeferObjectRef(path, std::move(text), "an object", [slot](GameObject* go) { *slot = go; });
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
    std::string text;
    if (!codec::ReferenceText(j, text, ctx, path, Name())) return;
    Ref<T>* slot = &out;
    const TypeInfo* t = TypeRegistry::Of<T>();
    const std::string expected = std::string("an object with a ") + (t ? t->name : "matching component");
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
    std::string key;
    if (!codec::ReferenceText(j, key, ctx, path, Name())) return;
    std::string error;
    out = AssetLoader<T>::Load(key, error);
    if (!out) ctx.Fail(path, error.empty() ? "no asset \"" + key + "\"" : error);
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
    auto& fields = RecordRegistry::Fields<T>();
    codec::ForEachMember(j, ctx, path, Name(), [&](const std::string& key, const nlohmann::json& value) {
      for (const auto& f : fields) {
        if (f.name == key) {
          f.load(&out, value, ctx, path + "/" + key);
          return;
        }
      }
      ctx.Fail(path + "/" + key, "unknown field \"" + key + "\" of " + Name());
    });
  }
  static void Remap(T& v, const Remapper& r) {
    for (const auto& f : RecordRegistry::Fields<T>()) f.remap(&v, r);
  }
};

}  // namespace engine
