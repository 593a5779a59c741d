/*
 * Keeps the state and play position of each voice in slots addressed by id. Play, Pause, Resume
 * and Stop only change a voice's state; Advance alone moves positions on, wraps loops and ends
 * clips. Derived backends hear of an ending through OnVoiceEnded and can query the same state.
 * Operations on an id that is not live do nothing, and queries return a neutral value.
 */
#include "engine/audio/VirtualAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// Frame lengths summed in double drift by far less than this; a clip ends in the frame that reaches it.
constexpr double kEndTolerance = 1e-9;

}  // namespace

VirtualAudioBackend::Voice* VirtualAudioBackend::Find(VoiceId v) {
  // Ids start at 1, so 0 can never name a voice.
  if (v == 0 || v > voices_.size() || !voices_[v - 1].used) return nullptr;
  return &voices_[v - 1];
}

const VirtualAudioBackend::Voice* VirtualAudioBackend::Find(VoiceId v) const {
  return const_cast<VirtualAudioBackend*>(this)->Find(v);
}

// Freed ids are reused, latest first: after voices 1, 2 and 3, destroying 2 makes the next id 2.
// An id must therefore not be used after its voice is destroyed.
VoiceId VirtualAudioBackend::CreateVoice() {
  VoiceId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    voices_.emplace_back();
    id = static_cast<VoiceId>(voices_.size());
  }
  voices_[id - 1] = Voice{};
  voices_[id - 1].used = true;
  ++live_;
  return id;
}

void VirtualAudioBackend::DestroyVoice(VoiceId v) {
  Voice* voice = Find(v);
  // A second destroy stops here, which keeps an id from entering free_ twice.
  if (!voice) return;
  *voice = Voice{};
  free_.push_back(v);
  --live_;
}

void VirtualAudioBackend::SetClip(VoiceId v, const AudioClip* clip) {
  if (Voice* voice = Find(v)) {
    voice->clip = clip;
    voice->state = VoiceState::Stopped;
    voice->position = 0;
  }
}

void VirtualAudioBackend::SetGain(VoiceId v, float gain) {
  if (Voice* voice = Find(v)) voice->gain = std::max(0.0f, gain);
}

void VirtualAudioBackend::SetPitch(VoiceId v, float pitch) {
  if (Voice* voice = Find(v)) voice->pitch = pitch;
}

void VirtualAudioBackend::SetLoop(VoiceId v, bool loop) {
  if (Voice* voice = Find(v)) voice->loop = loop;
}

void VirtualAudioBackend::Play(VoiceId v) {
  Voice* voice = Find(v);
  // Advance reads the clip of a Playing voice without a null check, so a voice without one must
  // never start.
  if (!voice || !voice->clip) return;
  voice->state = VoiceState::Playing;
  voice->position = 0;
}

void VirtualAudioBackend::Stop(VoiceId v) {
  if (Voice* voice = Find(v)) {
    voice->state = VoiceState::Stopped;
    voice->position = 0;
  }
}

void VirtualAudioBackend::Pause(VoiceId v) {
  Voice* voice = Find(v);
  if (voice && voice->state == VoiceState::Playing) voice->state = VoiceState::Paused;
}

void VirtualAudioBackend::Resume(VoiceId v) {
  Voice* voice = Find(v);
  if (voice && voice->state == VoiceState::Paused) voice->state = VoiceState::Playing;
}

VoiceState VirtualAudioBackend::State(VoiceId v) const {
  const Voice* voice = Find(v);
  return voice ? voice->state : VoiceState::Stopped;
}

double VirtualAudioBackend::Position(VoiceId v) const {
  const Voice* voice = Find(v);
  return voice ? voice->position : 0.0;
}

void VirtualAudioBackend::SetMasterVolume(float volume) { master_volume_ = std::clamp(volume, 0.0f, 1.0f); }

void VirtualAudioBackend::Advance(double game_seconds) {
  // Written this way round, the test also turns away NaN.
  if (!(game_seconds > 0)) return;
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& voice = voices_[i];
    if (!voice.used || voice.state != VoiceState::Playing || !(voice.pitch > 0)) continue;
    const double length = voice.clip->length();
    voice.position += game_seconds * voice.pitch;
    if (voice.position + kEndTolerance < length) continue;
    if (voice.loop) {
      // A 2-second loop at 1.9 moved on by 0.3 reaches 2.2 and wraps to 0.2. A clip of zero length
      // skips fmod, which would give NaN.
      voice.position = length > 0 ? std::fmod(voice.position, length) : 0.0;
      // A position a hair short of the end passes fmod unchanged, yet counts as the end, so it
      // becomes the start.
      if (length - voice.position <= kEndTolerance) voice.position = 0;
      continue;
    }
    voice.state = VoiceState::Stopped;
    voice.position = 0;
    OnVoiceEnded(static_cast<VoiceId>(i + 1));
  }
}

void VirtualAudioBackend::StopAll() {
  for (size_t i = 0; i < voices_.size(); ++i) {
    // Stop is virtual, so a device backend silences its source here too.
    if (voices_[i].used && voices_[i].state != VoiceState::Stopped) Stop(static_cast<VoiceId>(i + 1));
  }
}

float VirtualAudioBackend::gain(VoiceId v) const {
  const Voice* voice = Find(v);
  return voice ? voice->gain : 0.0f;
}
float VirtualAudioBackend::pitch(VoiceId v) const {
  const Voice* voice = Find(v);
  return voice ? voice->pitch : 0.0f;
}
bool VirtualAudioBackend::loop(VoiceId v) const {
  const Voice* voice = Find(v);
  return voice && voice->loop;
}
const AudioClip* VirtualAudioBackend::clip(VoiceId v) const {
  const Voice* voice = Find(v);
  return voice ? voice->clip : nullptr;
}

}  // namespace engine
