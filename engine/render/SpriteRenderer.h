#pragma once
/// Draws one sprite at its object's world pose (position, rotation about z, lossy scale), pivot at the
/// sprite's centre. Visible while the component is enabled on an active object; the render system draws
/// every visible renderer each frame, ordered by sorting layer, then sorting_order, then (equal order) the
/// lower world y in front, then creation order. Nothing here needs a window: scenes load headless.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;

/// How a renderer reacts to the scene's sprite masks.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Component {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  // ---- scene data (public so the animator and game code can set them every frame)
  const Sprite* sprite = nullptr;                 ///< not owned (assets live for the whole run); null draws nothing
  Color color = Color::White();                   ///< tint multiplied with the sprite's pixels, alpha included
  bool flip_x = false;
  bool flip_y = false;
  std::string sorting_layer_name = "Floor";         ///< unknown names are logged once and drawn on "Floor"
  int sorting_order = 0;
  SpriteMaskInteraction mask_interaction = SpriteMaskInteraction::None;
  Vector2 size{};                                 ///< draw size in world units before scale; zero = the sprite's own

  /// The size drawn in world units before the transform's scale: `size` when set, else the sprite's own;
  /// zero without a sprite.
  Vector2 DrawSize() const;
  /// The order of sorting_layer_name in the layer registry (cached while the name is unchanged; cheap to call
  /// every frame).
  int SortingLayerIndex() const;
  /// Increases with every renderer made; the last tie-break of the draw order.
  uint64_t creationSerial() const { return creation_serial_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t creation_serial_;
  mutable std::string cached_layer_name_;
  mutable int cached_layer_ = -1;
};

}  // namespace engine
