#pragma once
/// The root of a scene's interface: its objects are laid out against the reference resolution, which is
/// fitted into the 1920x1080 reference picture (the render system letterboxes that into the window).
/// Canvases draw after the world, in ascending sorting_order (equal orders in the order they were enabled);
/// inside a canvas, children draw after their parents, siblings in hierarchy order. A Canvas under another
/// canvas is only a group of the outer one.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  // ---- scene data
  int sorting_order = 0;
  Vector2 reference_resolution{1920, 1080};

  /// True when no parent object holds a canvas (this one lays out and draws its tree).
  bool IsRoot() const;
  /// Increases with every enabling: the tie-break of canvases with equal sorting orders.
  uint64_t enableSerial() const { return enable_serial_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t enable_serial_ = 0;
};

}  // namespace engine
