/*
 * Keeps enabled lights in the shared render list, from which the destructor also removes them so
 * that no dangling pointer stays behind, and works out each light's unscaled size.
 */
#include "engine/render/Light2D.h"

#include "engine/data/Reflect.h"
#include "engine/render/RenderLists.h"
#include "engine/render/Sprite.h"

namespace engine {

PORCELAIN_COMPONENT(Light2D) {
  t.Field("sprite", &Light2D::sprite, "the light's shape (bright centre fading out); not owned; null adds nothing");
  t.Field("color", &Light2D::color, "alpha scales the light too");
  t.Field("intensity", &Light2D::intensity, "0 adds nothing; above 1 saturates sooner (the map is clamped at white)");
  t.Field("size", &Light2D::size, "world size before scale; zero = the sprite's own");
}

Light2D::~Light2D() { RenderLists::lights.Remove(this); }

Vector2 Light2D::DrawSize() const {
  // One non-zero component is enough to override the sprite's size; with neither size nor sprite
  // the result is zero.
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->worldSize() : Vector2{};
}

void Light2D::OnEnable() { RenderLists::lights.Add(this); }
void Light2D::OnDisable() { RenderLists::lights.Remove(this); }

}  // namespace engine
