/*
 * Describes the mask's fields for reflection and keeps the component in the shared mask list
 * between OnEnable and OnDisable.
 */
#include "engine/render/SpriteMask.h"

#include "engine/data/Reflect.h"
#include "engine/render/RenderLists.h"
#include "engine/render/Sprite.h"

namespace engine {

PORCELAIN_COMPONENT(SpriteMask) {
  t.Field("sprite", &SpriteMask::sprite, "the mask's shape (not owned); null masks nothing");
  t.Field("alpha_cutoff", &SpriteMask::alpha_cutoff, "pixels at least this opaque (0..1) belong to the mask");
  t.Field("size", &SpriteMask::size, "world size before scale; zero = the sprite's own");
}

SpriteMask::~SpriteMask() { RenderLists::masks.Remove(this); }

Vector2 SpriteMask::DrawSize() const {
  // One non-zero side is enough to override the sprite: {2, 0} is returned as it stands, without a
  // height filled in.
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->worldSize() : Vector2{};
}

void SpriteMask::OnEnable() { RenderLists::masks.Add(this); }
void SpriteMask::OnDisable() { RenderLists::masks.Remove(this); }

}  // namespace engine
