#pragma once
/// Something in a room that happens now and then on its own: a creak on the stairs, a draught through the
/// curtains, the one tick of a stopped clock. At uneven intervals of game time (between min_seconds and
/// max_seconds, so the pause holds it) it plays its sound, a little higher or lower each time, and fires
/// `trigger` on each of its animators. It never comes in the first min_seconds of a visit, and never
/// loudly: the room's fear is quiet. With use_until_flag it stops for good once that progress flag is set
/// (the clock's missing tick, once the clock runs).
///
/// The intervals come from a small generator of its own, seeded per object, so a cue never shifts the
/// room's other random draws.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class AmbientCue : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audio;           ///< played at each cue (optional)
  std::vector<engine::Ref<engine::Animator>> anims;  ///< each fired `trigger` at each cue (optional)
  std::string trigger = "gust";
  float min_seconds = 6;
  float max_seconds = 14;
  float pitch_jitter = 0.06f;  ///< the sound's pitch varies by up to this share either way
  bool use_until_flag = false;
  int until_flag = 0;
  int seed = 1;

  /// Seconds of game time until the next cue.
  double SecondsToNext() const;

  void OnEnable() override;
  void Update() override;

 private:
  float Uniform(float lo, float hi);
  double next_at_ = 0;
  float base_pitch_ = 1;
  std::uint32_t state_ = 1;
};

}  // namespace game
