#pragma once
/// The backend of headless runs and tests, and the clock of the device backend: each voice follows its
/// clip's length and play position in game time and makes no sound.
#include <cstddef>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class VirtualAudioBackend : public AudioBackend {
 public:
  // The operations behave as AudioBackend documents them.
  const char* name() const override { return "virtual"; }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId v) override;
  void SetClip(VoiceId v, const AudioClip* clip) override;
  void SetGain(VoiceId v, float gain) override;
  void SetPitch(VoiceId v, float pitch) override;
  void SetLoop(VoiceId v, bool loop) override;
  void Play(VoiceId v) override;
  void Stop(VoiceId v) override;
  void Pause(VoiceId v) override;
  void Resume(VoiceId v) override;
  VoiceState State(VoiceId v) const override;
  double Position(VoiceId v) const override;
  void SetMasterVolume(float volume) override;
  float masterVolume() const override { return master_volume_; }
  void Advance(double game_seconds) override;
  void StopAll() override;

  /// Live voices (tests and the log).
  size_t voiceCount() const { return live_; }
  /// What voice v was given (0, false or nullptr for an id that is not live).
  float gain(VoiceId v) const;
  /// The pitch as given, before any clamping.
  float pitch(VoiceId v) const;
  /// Whether voice v loops.
  bool loop(VoiceId v) const;
  /// The clip on voice v.
  const AudioClip* clip(VoiceId v) const;

 protected:
  struct Voice {
    bool used = false;
    const AudioClip* clip = nullptr;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
    double position = 0;
  };
  /// The voice behind v, or nullptr for an id that is not live.
  Voice* Find(VoiceId v);
  const Voice* Find(VoiceId v) const;
  /// Called when a voice reaches the end of its clip during Advance (it is already Stopped).
  virtual void OnVoiceEnded(VoiceId v) {}

 private:
  std::vector<Voice> voices_;  ///< VoiceId v is voices_[v - 1]
  std::vector<VoiceId> free_;
  size_t live_ = 0;
  float master_volume_ = 1;
};

}  // namespace engine
