#include "engine/core/Object.h"

namespace engine {
namespace {

// Slot 0 is reserved so that a default ObjectId never names a live object.
struct Registry {
  std::vector<uint32_t> generations{1};
  std::vector<uint32_t> free_slots;
  std::vector<bool> live{false};
};

// Never destroyed: objects still alive when the program ends (templates, persistent objects) unregister
// from their destructors after every other static may be gone.
Registry& Reg() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

Object::Object() {
  Registry& r = Reg();
  uint32_t index;
  if (!r.free_slots.empty()) {
    index = r.free_slots.back();
    r.free_slots.pop_back();
  } else {
    index = static_cast<uint32_t>(r.generations.size());
    r.generations.push_back(1);
    r.live.push_back(false);
  }
  r.live[index] = true;
  id_ = ObjectId{index, r.generations[index]};
}

Object::~Object() {
  Registry& r = Reg();
  r.live[id_.index] = false;
  ++r.generations[id_.index];
  r.free_slots.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) {
  const Registry& r = Reg();
  return id.index != 0 && id.index < r.generations.size() && r.live[id.index] &&
         r.generations[id.index] == id.generation;
}

}  // namespace engine
