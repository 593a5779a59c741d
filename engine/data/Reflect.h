#pragma once
/// Registration of component types, records and enumerations, written once next to each class:
///
///   PORCELAIN_COMPONENT(Lamp) {
///     t.Field("stand", &Lamp::stand);
///     t.Field("light_obj", &Lamp::light_obj);
///     t.Method("TurnOn", &Lamp::TurnOn);
///   }
///   PORCELAIN_COMPONENT_BASE(Area2Events, AreaEvent) { ... }   // fields of AreaEvent are inherited
///   PORCELAIN_RECORD(GameEvents_Marks) { r.Field("event_name", &GameEvents_Marks::event_name); ... }
///   PORCELAIN_ENUM(Language, {"spanish", 0}, {"english", 1}, {"italian", 2});
///
/// A field may carry a one-line meaning for level designers, shown by `porcelain --describe`:
///   t.Field("speed", &Player::speed, "walking speed, in world units per second");
/// Field options: .Index("flag") marks a number (or list of numbers) as an index for the data lint.
///
/// A registration is cheap: each field is one row of its type's table (name, operations shared by every
/// field of the same C++ type, where the member is), and each method one row with a small call stub; no
/// std::function is made.
#include <cstring>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_pointer_v<D>) return ArgKind::Object;
  else static_assert(sizeof(A) == 0, "bindable methods take no argument or one bool, int, float, string or object");
}

/// Turns a hook argument into the C++ parameter; object arguments may name a component type.
template <class A>
bool ConvertArg(const HookArg& a, std::remove_cvref_t<A>& out) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) out = a.b;
  else if constexpr (std::is_same_v<D, int>) out = a.i;
  else if constexpr (std::is_same_v<D, float>) out = a.f;
  else if constexpr (std::is_same_v<D, std::string>) out = a.s;
  else if constexpr (std::is_same_v<D, GameObject*>) out = a.o.get();
  else {
    using C = std::remove_pointer_t<D>;
    GameObject* go = a.o.get();
    out = go ? go->GetComponent<C>() : nullptr;
  }
  return true;
}

template <class A>
std::string ArgComponentName() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_pointer_v<D> && !std::is_same_v<D, GameObject*>) {
    const TypeInfo* t = TypeRegistry::Of<std::remove_pointer_t<D>>();
    return t ? t->name : std::string();
  } else {
    return {};
  }
}

}  // namespace detail

/// Returned by Field() so options can follow: t.Field("index", &Key::index_event).Index("flag");
class FieldOptions {
 public:
  explicit FieldOptions(FieldInfo& f) : f_(f) {}
  /// Marks a number (or list of numbers) as an index into a list of `kind`, for the data lint.
  FieldOptions& Index(std::string kind) {
    f_.meta.index_kind = std::move(kind);
    return *this;
  }

 private:
  FieldInfo& f_;
};

namespace detail {

template <class P>
MemberBytes BytesOf(P p) {
  static_assert(sizeof(P) <= sizeof(MemberBytes::bytes), "a member pointer larger than expected");
  MemberBytes b{};
  std::memcpy(b.bytes, &p, sizeof p);
  return b;
}
template <class P>
P PointerFrom(const MemberBytes& b) {
  P p;
  std::memcpy(&p, b.bytes, sizeof p);
  return p;
}

// The only code made per registered field: where the member is in an instance (per class and field type).
template <class C, class T>
void* ComponentMember(void* owner, const MemberBytes& m) {
  return &(static_cast<C*>(static_cast<Component*>(owner))->*PointerFrom<T C::*>(m));
}
template <class R, class T>
void* RecordMember(void* owner, const MemberBytes& m) {
  return &(static_cast<R*>(owner)->*PointerFrom<T R::*>(m));
}

template <class C, class R>
void CallMethod(Component* c, const HookArg&, const MemberBytes& m) {
  (static_cast<C*>(c)->*PointerFrom<R (C::*)()>(m))();
}
template <class C, class R, class A>
void CallMethodWith(Component* c, const HookArg& a, const MemberBytes& m) {
  std::remove_cvref_t<A> v{};
  ConvertArg<A>(a, v);
  (static_cast<C*>(c)->*PointerFrom<R (C::*)(A)>(m))(v);
}
template <class C, class Fn>
void CallFunction(Component* c, const HookArg&, const MemberBytes& m) {
  PointerFrom<Fn>(m)(*static_cast<C*>(c));
}
template <class C, class A, class Fn>
void CallFunctionWith(Component* c, const HookArg& a, const MemberBytes& m) {
  std::remove_cvref_t<A> v{};
  ConvertArg<A>(a, v);
  PointerFrom<Fn>(m)(*static_cast<C*>(c), v);
}

/// Appends a row to a field table; returns it for options.
FieldInfo& AddField(std::vector<FieldInfo>& table, const char* name, const char* meaning, const FieldOps* ops,
                    void* (*at)(void*, const MemberBytes&), const MemberBytes& member);
MethodInfo& AddMethod(TypeInfo& info, const char* name, ArgKind arg, std::string arg_component,
                      void (*invoke)(Component*, const HookArg&, const MemberBytes&), const MemberBytes& target);

}  // namespace detail

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A scene-data field, with an optional one-line meaning for level designers (--describe).
  template <class T, class Owner>
  FieldOptions Field(const char* name, T Owner::*member, const char* meaning = nullptr) {
    static_assert(std::is_base_of_v<Owner, C>, "the field must belong to this type or a base");
    return FieldOptions(detail::AddField(info_.fields, name, meaning, OpsOf<T>(), &detail::ComponentMember<C, T>,
                                         detail::BytesOf<T C::*>(member)));
  }

  /// A bindable method: void M(), or void M(bool|int|float|std::string|GameObject*|SomeComponent*).
  template <class R, class Owner>
  MethodInfo& Method(const char* name, R (Owner::*m)()) {
    return detail::AddMethod(info_, name, ArgKind::None, {}, &detail::CallMethod<C, R>,
                             detail::BytesOf<R (C::*)()>(m));
  }
  template <class R, class Owner, class A>
  MethodInfo& Method(const char* name, R (Owner::*m)(A)) {
    return detail::AddMethod(info_, name, detail::ArgKindOf<A>(), detail::ArgComponentName<A>(),
                             &detail::CallMethodWith<C, R, A>, detail::BytesOf<R (C::*)(A)>(m));
  }
  /// A bindable method written as a function of the component (for overloads), capturing nothing:
  /// [](C& c, int i) {...}.
  template <class A, class F>
  MethodInfo& MethodFn(const char* name, F f) {
    auto fn = +f;
    using Fn = decltype(fn);
    if constexpr (std::is_void_v<A>) {
      return detail::AddMethod(info_, name, ArgKind::None, {}, &detail::CallFunction<C, Fn>, detail::BytesOf(fn));
    } else {
      return detail::AddMethod(info_, name, detail::ArgKindOf<A>(), detail::ArgComponentName<A>(),
                               &detail::CallFunctionWith<C, A, Fn>, detail::BytesOf(fn));
    }
  }

 private:
  TypeInfo& info_;
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}

  template <class T>
  FieldOptions Field(const char* name, T R::*member, const char* meaning = nullptr) {
    return FieldOptions(detail::AddField(info_.fields, name, meaning, OpsOf<T>(), &detail::RecordMember<R, T>,
                                         detail::BytesOf(member)));
  }

 private:
  RecordInfo& info_;
};

/// Sets the index kind of a method's int argument: t.Method("Play", &UI::Play).meta.index_kind = "sound";
inline MethodInfo& IndexArg(MethodInfo& m, std::string kind) {
  m.meta.index_kind = std::move(kind);
  return m;
}

namespace detail {
template <class C, class Base>
bool RegisterComponent(const char* name, void (*reflect)(TypeBuilder<C>&)) {
  TypeInfo& info = TypeRegistry::Add(name, typeid(C));
  if constexpr (!std::is_same_v<Base, void>) info.base_type = typeid(Base);
  if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
    info.create = []() -> Component* { return new C(); };
  }
  TypeBuilder<C> t(info);
  reflect(t);
  return true;
}
template <class R>
bool RegisterRecord(const char* name, void (*reflect)(RecordBuilder<R>&)) {
  RecordInfo& info = RecordRegistry::Add(name, typeid(R));
  if constexpr (std::is_default_constructible_v<R>) {
    info.create = []() -> void* { return new R(); };
    info.destroy = [](void* p) { delete static_cast<R*>(p); };
  }
  RecordBuilder<R> r(info);
  reflect(r);
  return true;
}
}  // namespace detail

}  // namespace engine

#define PORCELAIN_CONCAT_INNER(a, b) a##b
#define PORCELAIN_CONCAT(a, b) PORCELAIN_CONCAT_INNER(a, b)

/// Registers a component type under its class name; the block that follows declares its fields and methods
/// on `t`.
#define PORCELAIN_COMPONENT(Type) PORCELAIN_COMPONENT_BASE(Type, void)

#define PORCELAIN_COMPONENT_BASE(Type, BaseType)                                                          \
  static void PORCELAIN_CONCAT(PorcelainReflect_, Type)(::engine::TypeBuilder<Type> & t);                  \
  [[maybe_unused]] static const bool PORCELAIN_CONCAT(porcelain_registered_, Type) =                      \
      ::engine::detail::RegisterComponent<Type, BaseType>(#Type, &PORCELAIN_CONCAT(PorcelainReflect_, Type)); \
  static void PORCELAIN_CONCAT(PorcelainReflect_, Type)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)

#define PORCELAIN_RECORD(Type)                                                                             \
  static void PORCELAIN_CONCAT(PorcelainRecord_, Type)(::engine::RecordBuilder<Type> & r);                 \
  [[maybe_unused]] static const bool PORCELAIN_CONCAT(porcelain_record_, Type) =                          \
      ::engine::detail::RegisterRecord<Type>(#Type, &PORCELAIN_CONCAT(PorcelainRecord_, Type));           \
  static void PORCELAIN_CONCAT(PorcelainRecord_, Type)([[maybe_unused]] ::engine::RecordBuilder<Type> & r)

#define PORCELAIN_ENUM(Type, ...)                                                                          \
  [[maybe_unused]] static const bool PORCELAIN_CONCAT(porcelain_enum_, Type) =                            \
      (::engine::EnumRegistry::Add(typeid(Type), #Type, {__VA_ARGS__}), true)
