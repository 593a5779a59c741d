#pragma once
/// An additive light: its sprite, tinted by colour and scaled by intensity, is added to the scene's light
/// map at the object's world position, rotation and scale. Lights only show in scenes with an enabled
/// LightingSettings (otherwise the scene is fully bright).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;

class Light2D : public Component {
 public:
  const Sprite* sprite = nullptr;  ///< the light's shape (bright centre fading out); not owned; null adds nothing
  Color color = Color::White();    ///< alpha scales the light too
  float intensity = 1;             ///< 0 adds nothing; above 1 saturates sooner (the map is clamped at white)
  Vector2 size{};                  ///< world size before scale; zero = the sprite's own

  ~Light2D() override;
  Vector2 DrawSize() const;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
