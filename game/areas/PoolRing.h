#pragma once
/// One object pool of a room: copies made once, on room entry, and handed out in turn, the one used
/// longest ago first, for ever. Handing one out moves a cursor and allocates nothing.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class PoolRing {
 public:
  using Copies = std::vector<engine::Ref<engine::GameObject>>;

  /// Takes the copies, in the order they are to be handed out.
  explicit PoolRing(Copies copies = {}) : copies_(std::move(copies)) {}

  /// The copy used longest ago (nullptr for an empty pool); the next call gives the one after it.
  engine::GameObject* Next() {
    if (copies_.empty()) return nullptr;
    engine::GameObject* go = copies_[next_].get();
    next_ = (next_ + 1) % copies_.size();
    handed_out_ = true;
    return go;
  }
  /// The copy handed out last (nullptr before the first or for an empty pool).
  engine::GameObject* Newest() const {
    if (!handed_out_) return nullptr;
    return copies_[(next_ + copies_.size() - 1) % copies_.size()].get();
  }

  bool empty() const { return copies_.empty(); }
  size_t size() const { return copies_.size(); }
  /// The copies in the order they were made (and are handed out from the start).
  const engine::Ref<engine::GameObject>& operator[](size_t i) const { return copies_[i]; }
  Copies::const_iterator begin() const { return copies_.begin(); }
  Copies::const_iterator end() const { return copies_.end(); }

 private:
  Copies copies_;
  size_t next_ = 0;
  bool handed_out_ = false;
};

}  // namespace game
