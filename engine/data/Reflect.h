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
/// Field options: .Index("flag") marks a number (or list of numbers) as an index for the data lint.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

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
template <class Owner>
class FieldOptions {
 public:
  FieldOptions(BasicField<Owner>& f, std::function<void(BasicField<Owner>&)> rebind) : f_(f), rebind_(std::move(rebind)) {}
  FieldOptions& Index(std::string kind) {
    f_.meta.index_kind = std::move(kind);
    rebind_(f_);
    return *this;
  }

 private:
  BasicField<Owner>& f_;
  std::function<void(BasicField<Owner>&)> rebind_;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class T, class Owner>
  FieldOptions<Component> Field(const char* name, T Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>, "the field must belong to this type or a base");
    BasicField<Component> f;
    f.name = name;
    f.type_name = std::string(FieldCodec<T>::Name());
    auto cast = [](Component* c) { return static_cast<Owner*>(static_cast<C*>(c)); };
    auto ccast = [](const Component* c) { return static_cast<const Owner*>(static_cast<const C*>(c)); };
    auto bind = [member, cast](BasicField<Component>& fld) {
      fld.load = [member, cast, meta = fld.meta](Component* o, const nlohmann::json& j, LoadContext& ctx,
                                                   const std::string& path) {
        FieldCodec<T>::Load(j, cast(o)->*member, ctx, path, meta);
      };
    };
    bind(f);
    f.copy = [member, cast, ccast](Component* dst, const Component* src) { cast(dst)->*member = ccast(src)->*member; };
    f.remap = [member, cast](Component* o, const Remapper& r) { FieldCodec<T>::Remap(cast(o)->*member, r); };
    info_.fields.push_back(std::move(f));
    return FieldOptions<Component>(info_.fields.back(), bind);
  }

  /// A bindable method: void M(), or void M(bool|int|float|std::string|GameObject*|SomeComponent*).
  template <class R, class Owner>
  MethodInfo& Method(const char* name, R (Owner::*m)()) {
    return AddMethod(name, ArgKind::None, {}, [m](Component* c, const HookArg&) {
      (static_cast<Owner*>(static_cast<C*>(c))->*m)();
    });
  }
  template <class R, class Owner, class A>
  MethodInfo& Method(const char* name, R (Owner::*m)(A)) {
    return AddMethod(name, detail::ArgKindOf<A>(), detail::ArgComponentName<A>(), [m](Component* c, const HookArg& a) {
      std::remove_cvref_t<A> v{};
      detail::ConvertArg<A>(a, v);
      (static_cast<Owner*>(static_cast<C*>(c))->*m)(v);
    });
  }
  /// A bindable method written as a function of the component (for overloads): [](C& c, int i) {...}.
  template <class A, class F>
  MethodInfo& MethodFn(const char* name, F f) {
    if constexpr (std::is_void_v<A>) {
      return AddMethod(name, ArgKind::None, {}, [f](Component* c, const HookArg&) { f(*static_cast<C*>(c)); });
    } else {
      return AddMethod(name, detail::ArgKindOf<A>(), detail::ArgComponentName<A>(), [f](Component* c, const HookArg& a) {
        std::remove_cvref_t<A> v{};
        detail::ConvertArg<A>(a, v);
        f(*static_cast<C*>(c), v);
      });
    }
  }

 private:
  MethodInfo& AddMethod(const char* name, ArgKind k, std::string comp, std::function<void(Component*, const HookArg&)> call) {
    MethodInfo m;
    m.name = name;
    m.arg = k;
    m.arg_component = std::move(comp);
    m.call = std::move(call);
    info_.methods.push_back(std::move(m));
    return info_.methods.back();
  }
  TypeInfo& info_;
};

template <class R>
class RecordBuilder {
 public:
  template <class T>
  FieldOptions<R> Field(const char* name, T R::*member) {
    auto& fields = RecordRegistry::Fields<R>();
    BasicField<R> f;
    f.name = name;
    f.type_name = std::string(FieldCodec<T>::Name());
    auto bind = [member](BasicField<R>& fld) {
      fld.load = [member, meta = fld.meta](R* o, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        FieldCodec<T>::Load(j, o->*member, ctx, path, meta);
      };
    };
    bind(f);
    f.copy = [member](R* dst, const R* src) { dst->*member = src->*member; };
    f.remap = [member](R* o, const Remapper& r) { FieldCodec<T>::Remap(o->*member, r); };
    fields.push_back(std::move(f));
    return FieldOptions<R>(fields.back(), bind);
  }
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
    info.create = [] { return std::unique_ptr<Component>(new C()); };
  }
  TypeBuilder<C> t(info);
  reflect(t);
  return true;
}
template <class R>
bool RegisterRecord(const char* name, void (*reflect)(RecordBuilder<R>&)) {
  RecordRegistry::SetName(typeid(R), name);
  RecordBuilder<R> r;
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
