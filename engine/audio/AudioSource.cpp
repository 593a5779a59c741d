/*
 * Carries a component's fields over to a backend voice and forwards playback calls to it. The
 * applied_ members record what the voice last received, so SyncVoice sends just the differences.
 * Playback calls go through Backend(), which gives null when there is no audio system or no voice;
 * they then do nothing, and isPlaying reports false and time reports 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"

namespace engine {

PORCELAIN_COMPONENT(AudioSource) {
  t.Field("clip", &AudioSource::clip, "the sound this channel plays (a clip from the sound list); null plays nothing");
  t.Field("volume", &AudioSource::volume, "0 to 1");
  t.Field("pitch", &AudioSource::pitch, "playback speed; 0 or less holds the sound still");
  t.Field("loop", &AudioSource::loop, "start again at the end instead of stopping");
  t.Field("play_on_awake", &AudioSource::play_on_awake,
          "Plays the clip each time the component becomes enabled on an active object.");
  t.Field("mute", &AudioSource::mute, "Silences the channel; it still keeps time.");
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
}

namespace {

float GainOf(const AudioSource& s) {
  if (s.mute || !(s.volume > 0)) return 0.0f;  // also catches NaN
  return std::min(s.volume, 1.0f);
}

}  // namespace

AudioSource::AudioSource() { AudioSystem::Get().Register(this); }

AudioSource::~AudioSource() {
  // Current rather than Get, because the audio system may already be gone when the last components
  // are destroyed.
  if (AudioSystem* sys = AudioSystem::Current()) sys->Unregister(this);
}

AudioBackend* AudioSource::Backend() const {
  AudioSystem* sys = AudioSystem::Current();
  return sys && voice_ ? &sys->backend() : nullptr;
}

void AudioSource::SyncVoice() {
  AudioBackend* b = Backend();
  if (!b) return;
  // Putting a clip on the voice stops it, so this is done just when the pointer differs; otherwise
  // each frame's sync would cut the sound off.
  if (clip != applied_clip_) {
    b->SetClip(voice_, clip);
    applied_clip_ = clip;
  }
  const float gain = GainOf(*this);
  if (gain != applied_gain_) {
    b->SetGain(voice_, gain);
    applied_gain_ = gain;
  }
  if (pitch != applied_pitch_) {
    b->SetPitch(voice_, pitch);
    applied_pitch_ = pitch;
  }
  if (loop != applied_loop_) {
    b->SetLoop(voice_, loop);
    applied_loop_ = loop;
  }
}

void AudioSource::RebindVoice(AudioBackend& backend) {
  voice_ = backend.CreateVoice();
  // A new voice is stopped, without a clip, at gain and pitch 1, not looping.
  applied_clip_ = nullptr;
  // These must equal the new voice's real settings. If applied_gain_ kept an old 0.5 and the
  // volume were still 0.5, SyncVoice would see no difference and the voice would stay at 1.
  applied_gain_ = 1;
  applied_pitch_ = 1;
  applied_loop_ = false;
  SyncVoice();
}

void AudioSource::Play() {
  AudioBackend* b = Backend();
  if (!b) return;
  if (!isActiveAndEnabled() || !clip) {
    if (!warned_) {
      // One flag covers both reasons, so a channel that has warned about a missing clip stays
      // quiet later about being inactive.
      warned_ = true;
      const std::string who = gameObject() ? "\"" + gameObject()->name() + "\"" : "an object";
      Log::Warning("AudioSource on " + who + ": " +
                   (clip ? "cannot play while its object is inactive or it is disabled" : "Play without a clip"));
    }
    return;
  }
  // Must come before Play: a clip written directly this frame would otherwise start as the old
  // one, and the sync at the end of the frame would then stop it.
  SyncVoice();
  b->Play(voice_);
}

void AudioSource::Stop() {
  if (AudioBackend* b = Backend()) b->Stop(voice_);
}

void AudioSource::Pause() {
  if (AudioBackend* b = Backend()) b->Pause(voice_);
}

void AudioSource::UnPause() {
  if (AudioBackend* b = Backend()) b->Resume(voice_);
}

bool AudioSource::isPlaying() const {
  const AudioBackend* b = Backend();
  return b && b->State(voice_) == VoiceState::Playing;
}

float AudioSource::time() const {
  const AudioBackend* b = Backend();
  return b ? static_cast<float>(b->Position(voice_)) : 0.0f;
}

void AudioSource::SetClip(const AudioClip* new_clip) {
  clip = new_clip;
  SyncVoice();
}

void AudioSource::OnEnable() {
  // The clip is checked here so that a channel left empty on purpose does not use up its one
  // warning.
  if (play_on_awake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
