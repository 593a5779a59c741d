#pragma once
/// The reflection registry: every component type registers its name, its factory, its scene-data fields
/// and its bindable methods once, next to its class. Loading, copying (Instantiate), reference remapping,
/// event hooks, delayed calls by name and the data lint all read this one declaration.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/HookArg.h"

namespace engine {

class Component;
class GameObject;
class Object;
class LoadContext;

/// Maps objects of a copied tree to their copies; anything outside the tree maps to itself.
class Remapper {
 public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  Object* Map(Object* o) const {
    auto it = map_.find(o);
    return it == map_.end() ? o : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

/// What a numeric field or argument indexes, for the data lint ("flag", "value", "sound", "music", "scene",
/// "pool", "item"); empty for plain numbers.
struct FieldMeta {
  std::string index_kind;
};

/// What the registry does with a field of one C++ type. One table per type, shared by every field of that
/// type in every component (the rows below hold no code of their own), so a registration costs a row, not
/// a set of functions. `member` is the field itself, found through FieldInfo::MemberOf.
struct FieldOps {
  /// What the JSON must hold, for messages and --describe ("a number", "a list of colours"...).
  std::string (*expected)();
  void (*load)(void* member, const nlohmann::json& j, LoadContext& ctx, const std::string& path, const FieldMeta& m);
  /// Copies one value (Instantiate).
  void (*copy)(void* dst, const void* src);
  /// Points references into a copied tree at the copies.
  void (*remap)(void* member, const Remapper& r);
  /// Appends the value as scene-data JSON text (--describe shows defaults this way).
  void (*write)(const void* member, std::string& out);
};

/// A data member pointer of any class, kept as its bytes (member pointers are trivially copyable); only the
/// accessor made for its exact type reads it back.
struct MemberBytes {
  alignas(void*) unsigned char bytes[2 * sizeof(void*)];
};

/// One scene-data field: a row of its type's table, in the manner of a spawn-field table.
struct FieldInfo {
  const char* name = "";
  const char* meaning = nullptr;  ///< one line for the level designer (--describe); may be null
  const FieldOps* ops = nullptr;
  FieldMeta meta;
  void* (*at)(void* owner, const MemberBytes& m) = nullptr;
  MemberBytes member{};

  /// The field inside owner, which is the Component* of a component (or the record itself, for a record's
  /// fields), converted to void* as it is.
  void* MemberOf(void* owner) const { return at(owner, member); }
  const void* MemberOf(const void* owner) const { return at(const_cast<void*>(owner), member); }
  void Load(void* owner, const nlohmann::json& j, LoadContext& ctx, const std::string& path) const {
    ops->load(MemberOf(owner), j, ctx, path, meta);
  }
  void Copy(void* dst, const void* src) const { ops->copy(MemberOf(dst), MemberOf(src)); }
  void Remap(void* owner, const Remapper& r) const { ops->remap(MemberOf(owner), r); }
  std::string Expected() const { return ops->expected(); }
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  FieldMeta meta;                      ///< for int arguments that index a list
  std::string arg_component;           ///< for object arguments resolved to a component of that type
  void (*invoke)(Component* c, const HookArg& a, const MemberBytes& m) = nullptr;
  MemberBytes target{};                ///< the member function (or plain function) invoke calls

  void Call(Component* c, const HookArg& a) const { invoke(c, a, target); }
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::type_index base_type{typeid(void)};
  Component* (*create)() = nullptr;  ///< null for abstract types
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  /// The registered base type, or nullptr.
  const TypeInfo* base() const;
  /// Finds a field by name here or in a base type.
  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  /// True when this type is t or derives from it (by registration).
  bool IsA(const TypeInfo& t) const;
  /// Calls f for every field, base types' first.
  void ForEachField(const std::function<void(const FieldInfo&)>& f) const;
  /// Makes a component of this type; nullptr for abstract types.
  std::unique_ptr<Component> Create() const;
};

class TypeRegistry {
 public:
  static TypeInfo& Add(std::string name, std::type_index type);
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  template <class T>
  static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
  static std::vector<const TypeInfo*> All();
};

/// Records (plain structs inside fields, such as a list of progress flags) register their fields the same way.
struct RecordInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::vector<FieldInfo> fields;
  void* (*create)() = nullptr;  ///< a default record (--describe shows its defaults); free it with destroy
  void (*destroy)(void*) = nullptr;
  const FieldInfo* FindField(std::string_view n) const;
};

class RecordRegistry {
 public:
  static RecordInfo& Add(std::string name, std::type_index t);
  static const RecordInfo* Find(std::type_index t);
  static const std::string* Name(std::type_index t);
  static std::vector<const RecordInfo*> All();
};

/// Enumerations read by name or by number.
class EnumRegistry {
 public:
  static void Add(std::type_index t, std::string type_name, std::vector<std::pair<std::string, int>> values);
  /// The value of name, or false.
  [[nodiscard]] static bool Parse(std::type_index t, std::string_view name, int& out);
  static const std::string* TypeName(std::type_index t);
  static std::string ValueList(std::type_index t);
  /// The name of value v, or nullptr when no name has it.
  static const std::string* NameOf(std::type_index t, int v);
  /// Every enumeration's name and type, by name.
  static std::vector<std::pair<std::string, std::type_index>> All();
};

}  // namespace engine
