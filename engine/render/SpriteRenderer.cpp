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
  t.Field("flipX", &SpriteRenderer::flipX);
  t.Field("flipY", &SpriteRenderer::flipY);
  t.Field("sortingLayerName", &SpriteRenderer::sortingLayerName);
  t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
  t.Field("maskInteraction", &SpriteRenderer::maskInteraction);
  t.Field("size", &SpriteRenderer::size);
}

SpriteRenderer::SpriteRenderer() : creation_serial_(RenderLists::next_serial++) {}
SpriteRenderer::~SpriteRenderer() { RenderLists::sprites.Remove(this); }

Vector2 SpriteRenderer::DrawSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->worldSize() : Vector2{};
}

int SpriteRenderer::SortingLayerIndex() const {
  if (cached_layer_ < 0 || cached_layer_name_ != sortingLayerName) {
    cached_layer_name_ = sortingLayerName;
    cached_layer_ = SortingLayers::Index(sortingLayerName);
  }
  return cached_layer_;
}

void SpriteRenderer::OnEnable() { RenderLists::sprites.Add(this); }
void SpriteRenderer::OnDisable() { RenderLists::sprites.Remove(this); }

}  // namespace engine
