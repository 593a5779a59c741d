#pragma once
/// How each kind of field is read from JSON, copied by Instantiate, remapped to a copied tree and written
/// back as text (--describe).
///
/// Supported: bool, int, float, std::string, registered enums (name or number), Vector2, Vector3,
/// Vector2Int, Color ([r, g, b, a] or "#rrggbb[aa]"), std::vector of any of these, registered records,
/// Ref<GameObject> and Ref<Component type> ("@id", "@id/Child/Path", or a prefab path), assets as
/// `const T*` (through AssetLoader<T>), and EventHook.
///
/// Only the JSON library's forward declaration is needed here: every look inside a JSON value happens in
/// FieldCodec.cpp, and the operations tables of the common field types are made there once, so the many
/// files that register fields stay quick to compile.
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
#include "engine/core/TypeRegistry.h"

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
/// A reference to a component of `type` on the object j names: once the file is read, set(slot, object)
/// stores the component and returns false when the object has none (error recorded).
void LoadComponentRef(const json& j, void* slot, bool (*set)(void* slot, GameObject* go), std::type_index type,
                      LoadContext& ctx, const std::string& path);
std::string ComponentRefName(std::type_index type);
/// A registered record's fields from a JSON object.
void LoadRecord(const json& j, void* record, std::type_index type, LoadContext& ctx, const std::string& path);
void RemapRecord(void* record, std::type_index type, const Remapper& r);
void WriteRecord(const void* record, std::type_index type, std::string& out);
std::string RecordName(std::type_index type);
std::string EnumName(std::type_index type);

void WriteBool(bool v, std::string& out);
void WriteInt(long long v, std::string& out);
void WriteFloat(float v, std::string& out);
void WriteString(const std::string& v, std::string& out);
void WriteFloats(const float* v, int n, std::string& out);
void WriteEnum(std::type_index type, int v, std::string& out);
}  // namespace codec

// ---- plain values

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "true or false"; }
  static void Load(const nlohmann::json& j, bool& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadBool(j, out, ctx, path);
  }
  static void Remap(bool&, const Remapper&) {}
  static void Write(bool v, std::string& out) { codec::WriteBool(v, out); }
};

template <>
struct FieldCodec<int> {
  static const char* Name() { return "a whole number"; }
  static void Load(const nlohmann::json& j, int& out, LoadContext& ctx, const std::string& path, const FieldMeta& m) {
    codec::LoadInt(j, out, ctx, path, m);
  }
  static void Remap(int&, const Remapper&) {}
  static void Write(int v, std::string& out) { codec::WriteInt(v, out); }
};

template <>
struct FieldCodec<float> {
  static const char* Name() { return "a number"; }
  static void Load(const nlohmann::json& j, float& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadFloat(j, out, ctx, path);
  }
  static void Remap(float&, const Remapper&) {}
  static void Write(float v, std::string& out) { codec::WriteFloat(v, out); }
};

template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "a string"; }
  static void Load(const nlohmann::json& j, std::string& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    codec::LoadString(j, out, ctx, path);
  }
  static void Remap(std::string&, const Remapper&) {}
  static void Write(const std::string& v, std::string& out) { codec::WriteString(v, out); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Name() { return codec::EnumName(typeid(T)); }
  static void Load(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    int v = 0;
    if (codec::EnumValue(j, typeid(T), v, ctx, path, Name())) out = static_cast<T>(v);
  }
  static void Remap(T&, const Remapper&) {}
  static void Write(T v, std::string& out) { codec::WriteEnum(typeid(T), static_cast<int>(v), out); }
};

template <>
struct FieldCodec<Vector2> {
  static const char* Name() { return "[x, y]"; }
  static void Load(const nlohmann::json& j, Vector2& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadVector2(j, out, ctx, path);
  }
  static void Remap(Vector2&, const Remapper&) {}
  static void Write(const Vector2& v, std::string& out) {
    const float f[] = {v.x, v.y};
    codec::WriteFloats(f, 2, out);
  }
};

template <>
struct FieldCodec<Vector2Int> {
  static const char* Name() { return "[x, y] of whole numbers"; }
  static void Load(const nlohmann::json& j, Vector2Int& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&) {
    codec::LoadVector2Int(j, out, ctx, path);
  }
  static void Remap(Vector2Int&, const Remapper&) {}
  static void Write(const Vector2Int& v, std::string& out) {
    const float f[] = {static_cast<float>(v.x), static_cast<float>(v.y)};
    codec::WriteFloats(f, 2, out);
  }
};

template <>
struct FieldCodec<Vector3> {
  static const char* Name() { return "[x, y] or [x, y, z]"; }
  static void Load(const nlohmann::json& j, Vector3& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadVector3(j, out, ctx, path);
  }
  static void Remap(Vector3&, const Remapper&) {}
  static void Write(const Vector3& v, std::string& out) {
    const float f[] = {v.x, v.y, v.z};
    codec::WriteFloats(f, v.z == 0 ? 2 : 3, out);
  }
};

template <>
struct FieldCodec<Color> {
  static const char* Name() { return "a colour [r, g, b(, a)] from 0 to 1, or \"#rrggbb(aa)\""; }
  static void Load(const nlohmann::json& j, Color& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadColor(j, out, ctx, path);
  }
  static void Remap(Color&, const Remapper&) {}
  static void Write(const Color& v, std::string& out) {
    const float f[] = {v.r, v.g, v.b, v.a};
    codec::WriteFloats(f, 4, out);
  }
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
  static void Write(const std::vector<T>& v, std::string& out) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      FieldCodec<T>::Write(v[i], out);
    }
    out += ']';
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
  static void Write(const std::vector<bool>& v, std::string& out);
};

// ---- references

template <>
struct FieldCodec<Ref<GameObject>> {
  static const char* Name() { return "an object reference \"@id\" or a prefab path, or null"; }
  static void Load(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&);
  static void Remap(Ref<GameObject>& v, const Remapper& r) {
    if (GameObject* g = v.get()) v = static_cast<GameObject*>(r.Map(g));
  }
  static void Write(const Ref<GameObject>& v, std::string& out);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string Name() { return codec::ComponentRefName(typeid(T)); }
  static void Load(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    out = nullptr;
    codec::LoadComponentRef(j, &out, &Set, typeid(T), ctx, path);
  }
  static void Remap(Ref<T>& v, const Remapper& r) {
    if (T* c = v.get()) v = static_cast<T*>(static_cast<Component*>(r.Map(c)));
  }
  static void Write(const Ref<T>& v, std::string& out) { out += v ? "\"(set by the code)\"" : "null"; }

 private:
  static bool Set(void* slot, GameObject* go) {
    T* c = go->GetComponent<T>();
    if (c) *static_cast<Ref<T>*>(slot) = c;
    return c != nullptr;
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
  static void Write(const T* v, std::string& out) { out += v ? "\"(set by the code)\"" : "null"; }
};

// ---- event hooks

template <>
struct FieldCodec<EventHook> {
  static const char* Name() { return "a list of calls {\"target\": \"@id\", \"method\": \"Name\", \"arg\": ...}"; }
  static void Load(const nlohmann::json& j, EventHook& out, LoadContext& ctx, const std::string& path,
                   const FieldMeta&);
  static void Remap(EventHook& h, const Remapper& r);
  static void Write(const EventHook& h, std::string& out);
};

// ---- records (any other type: must be registered with PORCELAIN_RECORD)

template <class T, class Enable>
struct FieldCodec {
  static std::string Name() { return codec::RecordName(typeid(T)); }
  static void Load(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path, const FieldMeta&) {
    codec::LoadRecord(j, &out, typeid(T), ctx, path);
  }
  static void Remap(T& v, const Remapper& r) { codec::RemapRecord(&v, typeid(T), r); }
  static void Write(const T& v, std::string& out) { codec::WriteRecord(&v, typeid(T), out); }
};

// ---- one operations table per field type

template <class T>
struct FieldOpsOf {
  static std::string Expected() { return FieldCodec<T>::Name(); }
  static void Load(void* m, const nlohmann::json& j, LoadContext& ctx, const std::string& path, const FieldMeta& meta) {
    FieldCodec<T>::Load(j, *static_cast<T*>(m), ctx, path, meta);
  }
  static void Copy(void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); }
  static void Remap(void* m, const Remapper& r) { FieldCodec<T>::Remap(*static_cast<T*>(m), r); }
  static void Write(const void* m, std::string& out) { FieldCodec<T>::Write(*static_cast<const T*>(m), out); }
  static constexpr FieldOps table{&Expected, &Load, &Copy, &Remap, &Write};
};

/// The operations of fields of type T. The common types' tables are made once, in FieldCodec.cpp.
template <class T>
const FieldOps* OpsOf() {
  return &FieldOpsOf<T>::table;
}
template <> const FieldOps* OpsOf<bool>();
template <> const FieldOps* OpsOf<int>();
template <> const FieldOps* OpsOf<float>();
template <> const FieldOps* OpsOf<std::string>();
template <> const FieldOps* OpsOf<Vector2>();
template <> const FieldOps* OpsOf<Vector2Int>();
template <> const FieldOps* OpsOf<Vector3>();
template <> const FieldOps* OpsOf<Color>();
template <> const FieldOps* OpsOf<std::vector<bool>>();
template <> const FieldOps* OpsOf<std::vector<int>>();
template <> const FieldOps* OpsOf<std::vector<float>>();
template <> const FieldOps* OpsOf<std::vector<std::string>>();
template <> const FieldOps* OpsOf<std::vector<Vector2>>();
template <> const FieldOps* OpsOf<std::vector<Vector3>>();
template <> const FieldOps* OpsOf<std::vector<Color>>();
template <> const FieldOps* OpsOf<Ref<GameObject>>();
template <> const FieldOps* OpsOf<std::vector<Ref<GameObject>>>();
template <> const FieldOps* OpsOf<EventHook>();

}  // namespace engine
