/*
 * Holds three tables filled by registration and read by loading, copying and messages: component
 * types, records and enumerations. Types and records are owned by a map sorted by name and are
 * also reachable by C++ type; enumerations are keyed by C++ type alone. Add returns a reference
 * that the caller goes on to fill with fields, methods and factory. Lookups on a type climb from
 * it through its registered bases.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <map>

#include "engine/core/Component.h"

namespace engine {
namespace {

// by_name owns the entries and by_type only points at them. Each entry has its own heap
// allocation, so those pointers hold while the maps grow. std::less<> lets a string_view be looked
// up without building a string.
struct Types {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name;
  std::unordered_map<std::type_index, TypeInfo*> by_type;
};
// Built on first use, so a registration made during static initialisation of another source file
// finds the table ready.
Types& T() {
  static Types t;
  return t;
}

struct Records {
  std::map<std::string, std::unique_ptr<RecordInfo>, std::less<>> by_name;
  std::unordered_map<std::type_index, RecordInfo*> by_type;
};
Records& R() {
  static Records r;
  return r;
}

struct EnumInfo {
  std::string type_name;
  std::vector<std::pair<std::string, int>> values;
};
std::unordered_map<std::type_index, EnumInfo>& E() {
  static std::unordered_map<std::type_index, EnumInfo> e;
  return e;
}

}  // namespace

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "true or false";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object reference \"@id\"";
  }
  return "?";
}

// void stands for "no base". The base is looked up at each call rather than stored, so a derived
// type may be registered before its base.
const TypeInfo* TypeInfo::base() const {
  if (base_type == std::type_index(typeid(void))) return nullptr;
  return TypeRegistry::Find(base_type);
}

// The search starts at the most derived type, so a field there hides a base field of the same
// name.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (const auto& m : t->methods)
      if (m.name == n) return &m;
  }
  return nullptr;
}

// Comparing addresses is enough, since lookups hand out the registry's own entry and not a copy.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

// The recursion reaches the root type before calling f, so for C derived from B derived from A the
// order is A, B, C.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
  if (const TypeInfo* b = base()) b->ForEachField(f);
  for (const auto& field : fields) f(field);
}

std::unique_ptr<Component> TypeInfo::Create() const {
  if (!create) return nullptr;
  std::unique_ptr<Component> c(create());
  // The factory returns a bare component; this link is what later lets cloning and error messages
  // find its registration.
  c->type_ = this;
  return c;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  Types& t = T();
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  t.by_name[name] = std::move(info);
  t.by_type[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = T().by_name.find(name);
  return it == T().by_name.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto it = T().by_type.find(type);
  return it == T().by_type.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, info] : T().by_name) all.push_back(info.get());
  return all;
}

const FieldInfo* RecordInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

RecordInfo& RecordRegistry::Add(std::string name, std::type_index t) {
  Records& r = R();
  auto info = std::make_unique<RecordInfo>();
  info->name = name;
  info->type = t;
  RecordInfo* raw = info.get();
  r.by_name[name] = std::move(info);
  r.by_type[t] = raw;
  return *raw;
}

const RecordInfo* RecordRegistry::Find(std::type_index t) {
  auto it = R().by_type.find(t);
  return it == R().by_type.end() ? nullptr : it->second;
}

const std::string* RecordRegistry::Name(std::type_index t) {
  const RecordInfo* r = Find(t);
  return r ? &r->name : nullptr;
}

std::vector<const RecordInfo*> RecordRegistry::All() {
  std::vector<const RecordInfo*> all;
  for (const auto& [name, info] : R().by_name) all.push_back(info.get());
  return all;
}

// Registering the same type again replaces its whole list of values.
void EnumRegistry::Add(std::type_index t, std::string type_name, std::vector<std::pair<std::string, int>> values) {
  E()[t] = EnumInfo{std::move(type_name), std::move(values)};
}

// out is written only on success, so a caller's default survives an unknown name or type.
bool EnumRegistry::Parse(std::type_index t, std::string_view name, int& out) {
  auto it = E().find(t);
  if (it == E().end()) return false;
  for (const auto& [n, v] : it->second.values) {
    if (n == name) {
      out = v;
      return true;
    }
  }
  return false;
}

const std::string* EnumRegistry::TypeName(std::type_index t) {
  auto it = E().find(t);
  return it == E().end() ? nullptr : &it->second.type_name;
}

// When two names share a value, the one listed first at registration is returned.
const std::string* EnumRegistry::NameOf(std::type_index t, int v) {
  auto it = E().find(t);
  if (it == E().end()) return nullptr;
  for (const auto& [n, value] : it->second.values)
    if (value == v) return &n;
  return nullptr;
}

std::vector<std::pair<std::string, std::type_index>> EnumRegistry::All() {
  std::vector<std::pair<std::string, std::type_index>> all;
  for (const auto& [type, info] : E()) all.emplace_back(info.type_name, type);
  // The hash map's order is unspecified; sorting keeps the listing stable.
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return all;
}

// Text for messages: values A and B give "A", "B" with the quotes included. An unregistered type
// gets a general phrase instead.
std::string EnumRegistry::ValueList(std::type_index t) {
  auto it = E().find(t);
  if (it == E().end()) return "a registered value";
  std::string s;
  for (const auto& [n, v] : it->second.values) {
    if (!s.empty()) s += ", ";
    s += "\"" + n + "\"";
  }
  return s;
}

}  // namespace engine
