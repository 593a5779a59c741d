/*
 * Puts one randomly chosen sprite on the object's renderer or image when it wakes; separately,
 * CallRestart passes the player's retry on to the game manager.
 */
#include "game/ui/menu/RandomSpritePicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(RandomSpritePicker) {
  t.Field("possible_sprites", &RandomSpritePicker::possible_sprites);
  t.Method("CallRestart", &RandomSpritePicker::CallRestart);
}

void RandomSpritePicker::Awake() {
  if (possible_sprites.empty()) return;
  // The number is used as an index unchecked, so the upper bound must be exclusive: three sprites
  // give 0, 1 or 2.
  const int n = engine::Random::Range(0, static_cast<int>(possible_sprites.size()));
  const engine::Sprite* picked = possible_sprites[static_cast<size_t>(n)];
  // The death screen is drawn on the interface, where pictures are Images rather than sprite renderers.
  if (auto* r = GetComponent<engine::SpriteRenderer>()) {
    r->sprite = picked;
  } else if (auto* img = GetComponent<engine::Image>()) {
    img->sprite = picked;
  }
}

void RandomSpritePicker::CallRestart() { GM().RestartLevel(); }

}  // namespace game
