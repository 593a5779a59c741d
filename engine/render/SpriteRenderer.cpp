/*
 * Describes the sprite renderer's fields for reflection and keeps the component in the shared
 * sprite list between OnEnable and OnDisable. It also works out the size and the layer order to
 * draw with, from its own fields and the sprite.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/data/Reflect.h"
#include "engine/render/RenderLists.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace engine {

PORCELAIN_ENUM(SpriteMaskInteraction, {"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2});

PORCELAIN_COMPONENT(SpriteRenderer) {
  t.Field("sprite", &SpriteRenderer::sprite, "the picture drawn (not owned); null draws nothing");
  t.Field("color", &SpriteRenderer::color, "tint multiplied with the sprite's pixels, alpha included");
  t.Field("flip_x", &SpriteRenderer::flip_x, "mirror the sprite left to right");
  t.Field("flip_y", &SpriteRenderer::flip_y, "mirror the sprite top to bottom");
  t.Field("sorting_layer_name", &SpriteRenderer::sorting_layer_name,
          "unknown names are logged once and drawn on \"Floor\"");
  t.Field("sorting_order", &SpriteRenderer::sorting_order, "order within the sorting layer; higher draws later");
  t.Field("mask_interaction", &SpriteRenderer::mask_interaction, "draw only inside (or only outside) the sprite masks");
  t.Field("size", &SpriteRenderer::size, "draw size in world units before scale; zero = the sprite's own");
}

// The counter is shared, so a renderer constructed later takes a higher serial, whatever the order
// of enabling.
SpriteRenderer::SpriteRenderer() : creation_serial_(RenderLists::next_serial++) {}
SpriteRenderer::~SpriteRenderer() { RenderLists::sprites.Remove(this); }

Vector2 SpriteRenderer::DrawSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->worldSize() : Vector2{};
}

int SpriteRenderer::SortingLayerIndex() const {
  // sorting_layer_name can be changed directly, so the cached name is compared on each call
  // instead of relying on a setter. Index never returns a negative order, which leaves negative
  // values free to mean that nothing is cached.
  if (cached_layer_ < 0 || cached_layer_name_ != sorting_layer_name) {
    cached_layer_name_ = sorting_layer_name;
    cached_layer_ = SortingLayers::Index(sorting_layer_name);
  }
  return cached_layer_;
}

void SpriteRenderer::OnEnable() { RenderLists::sprites.Add(this); }
void SpriteRenderer::OnDisable() { RenderLists::sprites.Remove(this); }

}  // namespace engine
