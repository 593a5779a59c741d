#include "engine/render/SpriteMask.h"

#include "engine/data/Reflect.h"
#include "engine/render/RenderLists.h"
#include "engine/render/Sprite.h"

namespace engine {

PORCELAIN_COMPONENT(SpriteMask) {
  t.Field("sprite", &SpriteMask::sprite);
  t.Field("alpha_cutoff", &SpriteMask::alpha_cutoff);
  t.Field("size", &SpriteMask::size);
}

SpriteMask::~SpriteMask() { RenderLists::masks.Remove(this); }

Vector2 SpriteMask::DrawSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->worldSize() : Vector2{};
}

void SpriteMask::OnEnable() { RenderLists::masks.Add(this); }
void SpriteMask::OnDisable() { RenderLists::masks.Remove(this); }

}  // namespace engine
