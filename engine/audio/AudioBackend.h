#pragma once
/// What the audio sources play through: a set of voices, one per AudioSource, made when the source is
/// made and kept until it is destroyed, so starting a sound never allocates.
///
/// Every voice follows its clip in game time: its position advances by the game time of each frame
/// times its pitch, so a paused game (timeScale 0) holds every sound where it is, and isPlaying turns
/// false in the first frame whose game time reaches the clip's length. Looping voices play until stopped.
/// Main thread only.
#include <cstdint>

namespace engine {

class AudioClip;

/// A voice of one backend; 0 is never a voice.
using VoiceId = uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// "virtual" or "OpenAL", for the log.
  virtual const char* name() const = 0;

  /// A new, stopped voice with no clip. May allocate; never call it per play.
  virtual VoiceId CreateVoice() = 0;
  /// Stops and frees the voice; the id may be reused.
  virtual void DestroyVoice(VoiceId v) = 0;

  /// Puts a clip (or nullptr) on the voice; stops it. The clip must outlive the voice (library clips do).
  virtual void SetClip(VoiceId v, const AudioClip* clip) = 0;
  /// Linear gain, 0 silent, 1 as recorded.
  virtual void SetGain(VoiceId v, float gain) = 0;
  /// Playback speed, 1 as recorded; 0 or less holds the sound still.
  virtual void SetPitch(VoiceId v, float pitch) = 0;
  virtual void SetLoop(VoiceId v, bool loop) = 0;

  /// Starts the clip from its beginning, restarting it if it is playing. Does nothing without a clip.
  virtual void Play(VoiceId v) = 0;
  /// Stops and rewinds; nothing happens on a stopped voice.
  virtual void Stop(VoiceId v) = 0;
  /// Holds a playing voice where it is; nothing happens otherwise.
  virtual void Pause(VoiceId v) = 0;
  /// Goes on from where a paused voice was held; nothing happens otherwise.
  virtual void Resume(VoiceId v) = 0;

  virtual VoiceState State(VoiceId v) const = 0;
  /// Play position in seconds within the clip (0 when stopped).
  virtual double Position(VoiceId v) const = 0;

  /// Gain applied over every voice (the listener's volume), 0 to 1.
  virtual void SetMasterVolume(float volume) = 0;
  virtual float masterVolume() const = 0;

  /// Moves every playing voice on by game_seconds of game time; once per frame, from the audio system.
  virtual void Advance(double game_seconds) = 0;
  /// The game's time scale this frame; a device backend slows, speeds or holds what it plays to match.
  virtual void SetTimeScale(float scale) {}
  /// Stops every voice (a world reset).
  virtual void StopAll() = 0;
};

}  // namespace engine
