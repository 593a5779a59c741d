#pragma once
/// The root of an interface tree that stands in the world instead of on the screen: labels on statues,
/// writings on walls. Its rect is `size` layout pixels centred on this object's world position, at
/// `pixels_per_unit` layout pixels to a world unit (100, as the sprites are drawn), seen through the frame's
/// camera, so it moves and zooms with the room. Children lay out in it with RectLayout like any interface
/// (Text, Image); a text of font_size 30 stands 0.3 units tall.
///
/// It draws in an overlay pass of the render system, after the world (over sprites, unaffected by the
/// room's darkness and post-processing) and before the screen canvases, in ascending sorting_order. Pointers
/// never hit it. Do not put a Canvas on the same object or under it: that would draw it on the screen too.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class UiPainter;
struct LayoutNode;

class WorldCanvas : public Component {
 public:
  /// Overlay order of the pass: before the screen interface (UiSystem::kOverlayOrder).
  static constexpr int kOverlayOrder = 50;

  // ---- scene data
  Vector2 size{100, 100};     ///< the rect, in layout pixels
  float pixels_per_unit = 100;  ///< layout pixels per world unit
  int sorting_order = 0;

  /// The rect's layout node for the camera: layout pixels mapped to 1920x1080 reference pixels.
  LayoutNode RootNode(const Camera& camera) const;

  /// Draws every enabled world canvas through the camera (the render pass calls it; tests may too).
  static void DrawAll(UiPainter& painter, const Camera& camera);
  /// Graphics drawn by the last DrawAll.
  static int drawnGraphics();
  /// Whether DrawAll would draw anything through the camera now.
  static bool DrawsAny(const Camera& camera);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
