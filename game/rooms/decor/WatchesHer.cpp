/*
 * Chooses one of three head sprites from the player's horizontal offset. Start settles whether the
 * head may move at all; after that LateUpdate compares the offset with two edges that depend on
 * the current look, and touches the sprite and the sound only when the look changes.
 */
#include "game/rooms/decor/WatchesHer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(WatchesHer) {
  t.Field("head", &WatchesHer::head, "the renderer of the head that turns");
  t.Field("looks", &WatchesHer::looks, "the head looking to its left, in front, to its right");
  t.Field("front_half_width", &WatchesHer::front_half_width, "world units either side counted as in front");
  t.Field("hysteresis", &WatchesHer::hysteresis, "world units past a boundary before the head turns");
  t.Field("audio", &WatchesHer::audio, "the click of a turn (optional)");
}

void WatchesHer::Start() {
  // Read once, so changing the option later does not reach a doll that has already started.
  still_ = GameManager::instance && !GM().Flag(ProgressFlag::animations_option);
  if (looks.size() != 3) {
    engine::Log::Error("WatchesHer on '" + gameObject()->name() + "': needs three looks (left, front, right), has " +
                       std::to_string(looks.size()) + "; the head stays still");
    // LateUpdate indexes looks with 0 to 2 unchecked, so still_ also guards the bounds of the
    // list.
    still_ = true;
  }
}

void WatchesHer::LateUpdate() {
  if (still_) return;
  const Player* girl = GM().current_player.get();
  engine::SpriteRenderer* r = head.get();
  if (!girl || !r) return;
  const float dx = girl->transform().position().x - transform().position().x;
  // Each boundary moves away from her by the hysteresis once crossed, so standing on one keeps the look.
  const float left_edge = -front_half_width - (looking_ == 0 ? -hysteresis : hysteresis);
  // With the defaults 1.2 and 0.3, the head turns right once she is past 1.5 and returns to the
  // front at 0.9 or less.
  const float right_edge = front_half_width + (looking_ == 2 ? -hysteresis : hysteresis);
  const int now = dx < left_edge ? 0 : (dx > right_edge ? 2 : 1);
  if (now == looking_) return;
  looking_ = now;
  r->sprite = looks[static_cast<size_t>(now)];
  if (engine::AudioSource* a = audio.get()) a->Play();
}

}  // namespace game
