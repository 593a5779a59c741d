/*
 * Turns the type registries into text. A name is looked up among components, then records, then
 * enumerations, and the first hit is printed; an empty name prints every component. Defaults are
 * not stored as text: a fresh instance is created and its fields are written out, so the output
 * follows what the constructors set.
 */
#include "engine/data/Describe.h"

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/NearestName.h"

namespace engine {
namespace {

// A null instance leaves out the " = default" part. A null inherited_from marks a field as the
// type's own.
void DescribeField(const FieldInfo& f, const void* instance, const char* inherited_from, std::string& out) {
  out += "  ";
  out += f.name;
  out += ": ";
  out += f.Expected();
  if (instance) {
    out += " = ";
    f.ops->write(f.MemberOf(instance), out);
  }
  if (!f.meta.index_kind.empty()) out += " (" + f.meta.index_kind + " index)";
  if (inherited_from) out += std::string(" [from ") + inherited_from + "]";
  out += '\n';
  if (f.meaning) out += std::string("      ") + f.meaning + "\n";
}

void DescribeComponent(const TypeInfo& t, std::string& out) {
  out += t.name;
  if (const TypeInfo* b = t.base()) out += " : " + b->name;
  if (!t.create) out += " (a base type: placed through the types built on it)";
  out += '\n';
  // Null for a type that cannot be created, in which case its fields are listed without defaults.
  std::unique_ptr<Component> instance = t.Create();
  // Base types' fields first, as the loader and Instantiate see them.
  std::vector<const TypeInfo*> chain;
  // Each base is inserted at the front: for B built on A the chain grows from {B} to {A, B}, and
  // only A's fields get the "[from A]" mark.
  for (const TypeInfo* c = &t; c; c = c->base()) chain.insert(chain.begin(), c);
  const void* at = instance ? static_cast<const void*>(static_cast<const Component*>(instance.get())) : nullptr;
  for (const TypeInfo* c : chain)
    for (const FieldInfo& f : c->fields) DescribeField(f, at, c == &t ? nullptr : c->name.c_str(), out);
  std::string methods;
  for (const TypeInfo* c : chain) {
    for (const MethodInfo& m : c->methods) {
      methods += methods.empty() ? "" : ", ";
      methods += m.name + "(" + (m.arg == ArgKind::None ? "" : ArgKindName(m.arg)) + ")";
    }
  }
  if (!methods.empty()) out += "  methods: " + methods + "\n";
}

void DescribeRecord(const RecordInfo& r, std::string& out) {
  out += r.name + " (a record: an object {field: value, ...} inside a field)\n";
  // The instance is an untyped pointer, so it has to go back through the record's own destroy
  // function; delete cannot be used on it.
  void* instance = r.create ? r.create() : nullptr;
  for (const FieldInfo& f : r.fields) DescribeField(f, instance, nullptr, out);
  if (instance) r.destroy(instance);
}

}  // namespace

bool DescribeTypes(std::string_view only, std::string& out) {
  const std::vector<const TypeInfo*> types = TypeRegistry::All();
  if (only.empty()) {
    for (const TypeInfo* t : types) {
      DescribeComponent(*t, out);
      out += '\n';
    }
    return true;
  }
  if (const TypeInfo* t = TypeRegistry::Find(only)) {
    DescribeComponent(*t, out);
    return true;
  }
  // Collects the names passed over on the way, so that a miss can suggest near ones from all three
  // registries.
  std::vector<std::string_view> names;
  for (const TypeInfo* t : types) names.push_back(t->name);
  for (const RecordInfo* r : RecordRegistry::All()) {
    if (r->name == only) {
      DescribeRecord(*r, out);
      return true;
    }
    names.push_back(r->name);
  }
  // Kept in a local because names holds views into its strings, which must last until DidYouMean
  // has run.
  const auto enums = EnumRegistry::All();
  for (const auto& [name, type] : enums) {
    if (name == only) {
      out += name + " (an enumeration: a name or its number): " + EnumRegistry::ValueList(type) + "\n";
      return true;
    }
    names.push_back(name);
  }
  out += "no component, record or enumeration is called \"" + std::string(only) + "\"" + DidYouMean(only, names) + "\n";
  return false;
}

}  // namespace engine
