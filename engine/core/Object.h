#pragma once
/// Identity of engine objects (game objects and components) and weak references to them.
///
/// Every live object owns a slot in one registry. A Ref<T> remembers the slot and its generation, so a
/// reference to a destroyed object reads as empty instead of dangling: the game tests references that may
/// legitimately be missing ("if (humo_anim)") exactly as it would with a null pointer.
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;       ///< 0 is never a live slot.
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }
  /// True until the object has been destroyed (end of the frame of its Destroy, or a scene unload).
  static bool IsAlive(ObjectId id);

 private:
  ObjectId id_;
};

/// A weak, typed reference to an Object. Reads as null once the target is gone. Copying is cheap.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) { Reset(p); }           // NOLINT: references are assigned from raw pointers everywhere
  template <class U>
  Ref(const Ref<U>& o) { Reset(o.get()); }  // NOLINT

  void Reset(T* p) {
    ptr_ = p;
    id_ = p ? static_cast<const Object*>(p)->id() : ObjectId{};
  }
  /// The target, or nullptr once it has been destroyed.
  T* get() const { return (ptr_ && Object::IsAlive(id_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  /// The pointer as assigned, without the liveness check; only for identity bookkeeping.
  T* raw() const { return ptr_; }
  ObjectId id() const { return id_; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_{};
};

}  // namespace engine
