/*
 * Runs a repeating timer on game time. OnEnable seeds the generator, notes the source's pitch and
 * draws the first wait; Update does nothing until that moment passes, then draws the next wait and
 * fires the cue. Waits and pitch draw from the same state_, so adding a draw changes the intervals
 * that follow.
 */
#include "game/rooms/decor/AmbientCue.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(AmbientCue) {
  t.Field("audio", &AmbientCue::audio, "the sound played at each cue (optional)");
  t.Field("anims", &AmbientCue::anims, "animators fired `trigger` at each cue (optional)");
  t.Field("trigger", &AmbientCue::trigger, "the animators' trigger");
  t.Field("min_seconds", &AmbientCue::min_seconds, "shortest wait between cues, in seconds of game time");
  t.Field("max_seconds", &AmbientCue::max_seconds, "longest wait between cues, in seconds of game time");
  t.Field("pitch_jitter", &AmbientCue::pitch_jitter, "the sound's pitch varies by up to this share either way");
  t.Field("use_until_flag", &AmbientCue::use_until_flag, "whether a progress flag ends the cues");
  t.Field("until_flag", &AmbientCue::until_flag, "the progress flag that ends the cues once set").Index("flag");
  t.Field("seed", &AmbientCue::seed, "seeds the cue's own intervals (give each cue of a room its own)");
}

float AmbientCue::Uniform(float lo, float hi) {
  // xorshift32: enough for uneven intervals, and apart from the engine's generator.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, giving a fraction from 0 to just under 1. With lo 6 and
  // hi 14, a fraction of 0.5 gives 6 + 8 * 0.5 = 10.
  return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

double AmbientCue::SecondsToNext() const { return next_at_ - engine::Time::time(); }

void AmbientCue::OnEnable() {
  // Xorshift cannot leave zero, so the added 1 gives seed 0 a state of 1.
  state_ = static_cast<std::uint32_t>(seed) * 2654435761u + 1u;
  if (engine::AudioSource* a = audio.get()) base_pitch_ = a->pitch;
  next_at_ = engine::Time::time() + Uniform(min_seconds, std::max(min_seconds, max_seconds));
}

void AmbientCue::Update() {
  if (engine::Time::time() < next_at_) return;
  // Counted from now, not from the missed moment, so a long frame yields one cue and not a burst.
  // The max covers a max_seconds set below min_seconds.
  next_at_ = engine::Time::time() + Uniform(min_seconds, std::max(min_seconds, max_seconds));
  // The flag is read only when a cue falls due, so one set during a wait cancels the cue that was
  // pending.
  if (use_until_flag && GameManager::instance && GM().Flag(until_flag)) {
    SetEnabled(false);
    return;
  }
  if (engine::AudioSource* a = audio.get()) {
    // Scaled from base_pitch_ so the jitter does not build up from cue to cue: base 1 and jitter
    // 0.06 stay between 0.94 and 1.06.
    a->pitch = base_pitch_ * (1 + Uniform(-pitch_jitter, pitch_jitter));
    a->Play();
  }
  for (const auto& anim : anims) {
    if (engine::Animator* an = anim.get()) an->SetTrigger(trigger);
  }
}

}  // namespace game
