#pragma once
/// The sound device through OpenAL Soft: one source per voice, one buffer per clip shared by every voice
/// that plays it.
///
/// Timing stays with the virtual backend this extends, so isPlaying and the play position are the same
/// with or without a device and a recorded run replays exactly; the device follows: its pitch is the
/// voice's pitch times the game's time scale, it is held while the game is paused (timeScale 0), and a
/// voice whose clip has run out in game time is stopped on the device too.
///
/// A clip's samples are read at its first play and handed to OpenAL; this process keeps no copy. Clips
/// longer than residentSeconds (music) leave the device when no voice holds them any more.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/VirtualAudioBackend.h"

namespace engine {

class OpenALAudioBackend final : public VirtualAudioBackend {
 public:
  /// Opens the named device (nullptr: the system's default) and makes its context current. nullptr, with
  /// the reason in error, when there is no such device or it cannot be opened.
  static std::unique_ptr<OpenALAudioBackend> Open(const char* device_name, std::string& error);
  ~OpenALAudioBackend() override;

  const char* name() const override { return "OpenAL"; }
  /// The device's name as OpenAL reports it.
  const std::string& deviceName() const { return device_name_; }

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
  void SetMasterVolume(float volume) override;
  void SetTimeScale(float scale) override;

  /// What the device is doing with voice v (tests): Playing, Paused (held or paused) or Stopped.
  VoiceState DeviceState(VoiceId v) const;
  /// Clips whose samples are on the device.
  size_t bufferCount() const { return buffers_.size(); }
  /// Clips up to this length stay on the device once played; longer ones only while a voice holds them.
  static constexpr double kResidentSeconds = 10.0;
  /// Changes that length (tests); clips already released or kept stay as they are.
  void SetResidentSeconds(double seconds) { resident_seconds_ = seconds; }

 protected:
  void OnVoiceEnded(VoiceId v) override;

 private:
  // The OpenAL device and context, kept untyped so this header needs no OpenAL header (whose struct
  // names differ between releases).
  OpenALAudioBackend(void* device, void* context);
  struct DeviceVoice {
    unsigned source = 0;  ///< 0 when OpenAL had no source left: the voice is silent
    const AudioClip* attached = nullptr;
    bool held = false;  ///< stopped or paused by us, waiting to run: a play starts or resumes it
  };
  DeviceVoice* Device(VoiceId v);
  struct ClipBuffer {
    unsigned id = 0;
    int users = 0;  ///< voices with the buffer attached
  };
  /// Stops the voice and takes its clip's buffer off it, releasing a long clip no voice holds any more.
  void Detach(DeviceVoice& dv);
  /// The buffer holding clip's samples, read and uploaded on first use; 0 for silent or unreadable clips.
  unsigned Buffer(const AudioClip* clip);
  float Speed(VoiceId v) const;
  /// Sets the device pitch and runs or holds the source to match the voice's state and speed.
  void ApplySpeed(VoiceId v);

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string device_name_;
  std::vector<DeviceVoice> device_voices_;  ///< by VoiceId - 1, like the virtual voices
  std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
  double resident_seconds_ = kResidentSeconds;
  std::unordered_set<const AudioClip*> unreadable_;
  float time_scale_ = 1;
  bool warned_no_source_ = false;
};

}  // namespace engine
