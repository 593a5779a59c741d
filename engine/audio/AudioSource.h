#pragma once
/// A playback channel on a game object: one clip at a time, with volume, pitch and loop.
///
/// Its backend voice is made with the component and kept until it is destroyed, so Play never allocates.
/// Sounds follow game time (see AudioBackend.h): isPlaying() turns false in the first frame whose game
/// time reaches the clip's length divided by the pitch, and a game at timeScale 0 holds every sound.
///
/// The fields are scene data; code may also write them. Volume, pitch, loop and mute written directly
/// reach the voice at the end of the frame (or at the next Play); a new clip written directly stops the
/// old one at the end of the frame, SetClip stops it at once.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClip* clip = nullptr;
  float volume = 1;  ///< 0 to 1
  float pitch = 1;   ///< playback speed; 0 or less holds the sound still
  bool loop = false;
  /// Plays the clip each time the component becomes enabled on an active object.
  bool play_on_awake = true;
  /// Silences the channel; it still keeps time.
  bool mute = false;

  /// Starts the clip from the beginning, restarting it if it is playing. Needs a clip and an active,
  /// enabled component; otherwise nothing plays and the log says why once per channel.
  void Play();
  /// Stops and rewinds; does nothing on a silent channel.
  void Stop();
  /// Holds a playing sound where it is (isPlaying() is false while held).
  void Pause();
  /// Goes on with a paused sound; does nothing otherwise.
  void UnPause();
  /// Whether the clip is sounding now (not paused, not stopped, not run out).
  bool isPlaying() const;
  /// Play position in seconds within the clip; 0 when stopped.
  float time() const;
  /// Puts clip (may be nullptr) on the channel, stopping what was sounding.
  void SetClip(const AudioClip* new_clip);

  /// Plays the clip when play_on_awake is set.
  void OnEnable() override;
  /// Stops the sound: an inactive object is silent.
  void OnDisable() override;

  // ---- the audio system ----
  /// Pushes fields written since the last call to the voice (end of every frame, and each Play).
  void SyncVoice();
  /// The backend has been replaced: take a new voice on it (what was sounding stops).
  void RebindVoice(AudioBackend& backend);
  /// The backend is going away (program end): drop the voice without touching it.
  void ForgetVoice() { voice_ = 0; }
  VoiceId voice() const { return voice_; }
  size_t system_index = 0;  ///< position in the audio system's list

 private:
  AudioBackend* Backend() const;
  VoiceId voice_ = 0;
  // What the voice holds, to notice fields written directly.
  const AudioClip* applied_clip_ = nullptr;
  float applied_gain_ = 1;
  float applied_pitch_ = 1;
  bool applied_loop_ = false;
  bool warned_ = false;
};

}  // namespace engine
