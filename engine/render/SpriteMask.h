#pragma once
/// A sprite whose opaque area (alpha at or above alpha_cutoff) is where renderers set to VisibleInsideMask
/// are drawn, and where VisibleOutsideMask renderers are hidden. Masks act on the whole scene; the mask
/// itself is never drawn. Its pose is its object's world position, rotation and scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;

class SpriteMask : public Component {
 public:
  const Sprite* sprite = nullptr;  ///< not owned; null masks nothing
  float alpha_cutoff = 0.2f;       ///< pixels at least this opaque (0..1) belong to the mask
  Vector2 size{};                  ///< world size before scale; zero = the sprite's own

  ~SpriteMask() override;
  /// The mask's size in world units before scale.
  Vector2 DrawSize() const;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
