#include "engine/render/SpriteRenderer.h"

#include "engine/data/Reflect.h"
#include "engine/render/RenderLists.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace engine {

PORCELAIN_ENUM(SpriteMaskInteraction, {"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2});

PORCELAIN_COMPONENT(SpriteRenderer) {
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("flip_x", &SpriteRenderer::flip_x);
  t.Field("flip_y", &SpriteRenderer::flip_y);
  t.Field("sorting_layer_name", &SpriteRenderer::sorting_layer_name);
  t.Field("sorting_order", &SpriteRenderer::sorting_order);
  t.Field("mask_interaction", &SpriteRenderer::mask_interaction);
  t.Field("size", &SpriteRenderer::size);
}

SpriteRenderer::SpriteRenderer() : creation_serial_(RenderLists::next_serial++) {}
SpriteRenderer::~SpriteRenderer() { RenderLists::sprites.Remove(this); }

Vector2 SpriteRenderer::DrawSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->worldSize() : Vector2{};
}

int SpriteRenderer::SortingLayerIndex() const {
  if (cached_layer_ < 0 || cached_layer_name_ != sorting_layer_name) {
    cached_layer_name_ = sorting_layer_name;
    cached_layer_ = SortingLayers::Index(sorting_layer_name);
  }
  return cached_layer_;
}

void SpriteRenderer::OnEnable() { RenderLists::sprites.Add(this); }
void SpriteRenderer::OnDisable() { RenderLists::sprites.Remove(this); }

}  // namespace engine
