#include "game/rooms/clock/ClockWinder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT_BASE(ClockWinder, AreaEvent) {
  t.Field("hand", &ClockWinder::hand);
  t.Field("degrees_per_second", &ClockWinder::degrees_per_second);
  t.Field("use_sound", &ClockWinder::use_sound);
  t.Field("sound", &ClockWinder::sound).Index("sound");
  t.Field("back_beyond", &ClockWinder::back_beyond);
  t.Field("reach", &ClockWinder::reach);
  t.Method("TurnHand", &ClockWinder::TurnHand);
}

namespace {

constexpr float kMarkerStep = 30;
// A hand this close to a marker stands on it: the next press goes to the marker after.
constexpr float kOnMarker = 0.5f;
// Queued presses never ask for a whole turn or more, so a marker is never skipped over unread.
constexpr float kMostAhead = 330;

// Clockwise degrees from 12 to the hand's current pointing, in [0, 360).
float ClockwiseFromTwelve(float body_degrees) {
  float c = std::fmod(-body_degrees, 360.0f);
  if (c < 0) c += 360;
  return c;
}

}  // namespace

bool ClockWinder::WindsBack() const {
  const GameManager* gm = GameManager::instance.get();
  const Player* girl = gm ? gm->current_player.get() : nullptr;
  if (!girl) return false;
  const float dx = girl->transform().position().x - transform().position().x;
  return dx < -back_beyond && dx >= -reach;
}

void ClockWinder::TurnHand() {
  if (!activable) return;
  if (GM().Flag(ProgressFlag::clock_solved)) return;
  engine::Rigidbody2D* body = hand.get();
  if (!body || !body->isInWorld()) {
    engine::Log::Error("ClockWinder on '" + gameObject()->name() + "': no hand body in the world to turn");
    return;
  }
  const float way = WindsBack() ? 1.0f : -1.0f;
  const float now = body->rotation();
  if (turning_ && way == way_) {
    if (std::abs(target_ + way * kMarkerStep - now) >= kMostAhead + kOnMarker) return;
    target_ += way * kMarkerStep;
  } else {
    // From where the hand is now (at rest, or on its way the other way) to the nearest marker this way.
    const float c = ClockwiseFromTwelve(now);
    if (way < 0) {
      const float next = kMarkerStep * (std::floor((c + kOnMarker) / kMarkerStep) + 1);
      target_ = now - (next - c);
    } else {
      const float previous = kMarkerStep * (std::ceil((c - kOnMarker) / kMarkerStep) - 1);
      target_ = now + (c - previous);
    }
    way_ = way;
    turning_ = true;
  }
  if (use_sound) PlaySfx(sound);
}

void ClockWinder::FixedUpdate() {
  if (!turning_) return;
  engine::Rigidbody2D* body = hand.get();
  // A hand that solved the clock on its way belongs to its motor from now on.
  if (!body || !body->isInWorld() || GM().Flag(ProgressFlag::clock_solved)) {
    turning_ = false;
    return;
  }
  const float now = body->rotation();
  const float left = target_ - now;
  const float step = std::max(degrees_per_second, 1.0f) * engine::Time::deltaTime();
  if (std::abs(left) <= step) {
    body->MoveRotation(target_);
    turning_ = false;
  } else {
    body->MoveRotation(now + (left > 0 ? step : -step));
  }
}

// A room left mid-turn forgets the turn; the hand stays where it got to.
void ClockWinder::OnDisable() { turning_ = false; }

}  // namespace game
