/*
 * Appends rows to the field and method tables; the templates in Reflect.h reduce a registration to
 * plain values and pass them here.
 */
#include "engine/data/Reflect.h"

namespace engine {

namespace detail {

// The returned reference points into the vector, so options must be set before the next field is
// added, which may move the rows.
FieldInfo& AddField(std::vector<FieldInfo>& table, const char* name, const char* meaning, const FieldOps* ops,
                    void* (*at)(void*, const MemberBytes&), const MemberBytes& member) {
  FieldInfo& f = table.emplace_back();
  f.name = name;
  f.meaning = meaning;
  f.ops = ops;
  f.at = at;
  f.member = member;
  return f;
}

MethodInfo& AddMethod(TypeInfo& info, const char* name, ArgKind arg, std::string arg_component,
                      void (*invoke)(Component*, const HookArg&, const MemberBytes&), const MemberBytes& target) {
  MethodInfo& m = info.methods.emplace_back();
  m.name = name;
  m.arg = arg;
  m.arg_component = std::move(arg_component);
  m.invoke = invoke;
  m.target = target;
  return m;
}

}  // namespace detail

}  // namespace engine
