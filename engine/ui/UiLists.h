#pragma once
/// The enabled interface components, kept by their OnEnable/OnDisable so a frame never searches the scene.
/// Lists keep the order of enabling. Internal to the interface module (and its tests).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Selectable;
class EventSystem;
class Joystick;

template <class T>
class UiList {
 public:
  void Add(T* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
  }
  void Remove(T* c) { items_.erase(std::remove(items_.begin(), items_.end(), c), items_.end()); }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

struct UiLists {
  static inline UiList<Canvas> canvases;
  static inline UiList<Selectable> selectables;
  static inline UiList<EventSystem> event_systems;
  static inline UiList<Joystick> joysticks;
  /// Enabling serials of canvases: the tie-break of canvases with equal sorting orders.
  static inline uint64_t next_canvas_serial = 1;
};

}  // namespace engine
