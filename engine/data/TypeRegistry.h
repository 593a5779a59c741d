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

#include "engine/data/HookArg.h"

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

/// One scene-data field of a type whose instances are reached as Owner*.
template <class Owner>
struct BasicField {
  std::string name;
  FieldMeta meta;
  std::string type_name;  ///< what the JSON must hold, for messages ("a number", "a list of colours"...)
  std::function<void(Owner*, const nlohmann::json&, LoadContext&, const std::string& path)> load;
  std::function<void(Owner* dst, const Owner* src)> copy;
  std::function<void(Owner*, const Remapper&)> remap;
};

using FieldInfo = BasicField<Component>;

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  FieldMeta meta;                      ///< for int arguments that index a list
  std::string arg_component;           ///< for object arguments resolved to a component of that type
  std::function<void(Component*, const HookArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::type_index base_type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;  ///< empty for abstract types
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
class RecordRegistry {
 public:
  template <class R>
  static std::vector<BasicField<R>>& Fields() {
    static std::vector<BasicField<R>> fields;
    return fields;
  }
  static void SetName(std::type_index t, std::string name);
  static const std::string* Name(std::type_index t);
};

/// Enumerations read by name or by number.
class EnumRegistry {
 public:
  static void Add(std::type_index t, std::string type_name, std::vector<std::pair<std::string, int>> values);
  /// The value of name, or false.
  static bool Parse(std::type_index t, std::string_view name, int& out);
  static const std::string* TypeName(std::type_index t);
  static std::string ValueList(std::type_index t);
};

}  // namespace engine
