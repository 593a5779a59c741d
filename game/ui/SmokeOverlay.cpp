/*
 * Copies a sprite's colour onto an interface image in LateUpdate.
 */
#include "game/ui/SmokeOverlay.h"

#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game {

PORCELAIN_COMPONENT(SmokeOverlay) {
  t.Field("animated", &SmokeOverlay::animated);
  t.Field("image", &SmokeOverlay::image);
}

void SmokeOverlay::LateUpdate() {
  const engine::SpriteRenderer* from = animated.get();
  engine::Image* to = image.get();
  // With either reference unset, the image keeps the colour it has.
  if (from && to) to->color = from->color;
}

}  // namespace game
