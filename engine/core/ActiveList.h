#pragma once
/// The enabled components of one kind, kept by their OnEnable/OnDisable, so a frame never searches the
/// scene. Keeps the order of enabling.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ActiveList {
 public:
  void Add(T* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
  }
  void Remove(T* c) { items_.erase(std::remove(items_.begin(), items_.end(), c), items_.end()); }
  const std::vector<T*>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
