#include "game/player/Z_up.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(Z_up) {
  t.Field("sprt", &Z_up::sprt);
  t.Field("pl", &Z_up::pl);
  t.Field("under", &Z_up::under);
  t.Field("above", &Z_up::above);
  t.Field("sprite_son", &Z_up::sprite_son);
  t.Field("look_children", &Z_up::look_children);
  t.Field("use_particles", &Z_up::use_particles);
  t.Field("particles", &Z_up::particles);
}

void Z_up::Start() {
  if (GameManager* gm = GameManager::instance.get()) pl = gm->current_player;
  if (look_children) {
    for (const engine::Transform* child : transform().children()) {
      if (auto* r = child->gameObject()->GetComponent<engine::SpriteRenderer>()) sprite_son.emplace_back(r);
    }
  }
  sprt = GetComponent<engine::SpriteRenderer>();
}

void Z_up::Update() {
  const Player* player = pl.get();
  if (!player) return;  // a room without a girl: nothing to sort against
  // Higher on screen than the object means behind it, so the object is drawn over her; level or lower,
  // she is in front.
  const bool she_is_behind = player->transform().position().y > transform().position().y;
  const std::string& layer = she_is_behind ? above : under;
  for (const auto& r : sprite_son) {
    if (engine::SpriteRenderer* s = r.get()) s->sorting_layer_name = layer;
  }
  if (engine::SpriteRenderer* own = sprt.get()) own->sorting_layer_name = layer;
  if (use_particles) {
    for (const auto& p : particles) {
      if (engine::ParticleSystem2D* ps = p.get()) ps->sorting_layer_name = layer;
    }
  }
}

}  // namespace game
