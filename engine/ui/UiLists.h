#pragma once
/// The enabled interface components, kept by their OnEnable/OnDisable so a frame never searches the scene.
/// Lists keep the order of enabling. Internal to the interface module (and its tests).
#include <cstdint>

#include "engine/core/ActiveList.h"

namespace engine {

class Canvas;
class Selectable;
class EventSystem;
class Joystick;
class WorldCanvas;

struct UiLists {
  static inline ActiveList<Canvas> canvases;
  static inline ActiveList<Selectable> selectables;
  static inline ActiveList<EventSystem> event_systems;
  static inline ActiveList<Joystick> joysticks;
  static inline ActiveList<WorldCanvas> world_canvases;
  /// Enabling serials of canvases: the tie-break of canvases with equal sorting orders.
  static inline uint64_t next_canvas_serial = 1;
};

}  // namespace engine
