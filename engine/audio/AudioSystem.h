#pragma once
/// The audio service of the frame: owns the backend, moves every voice on by the frame's game time at
/// the start of each frame, and hands fields written during the frame to the voices at its end.
///
/// Sounds follow game time, not real time: a paused game (timeScale 0) holds them, slow motion slows them.
/// This keeps isPlaying exact and a recorded run deterministic; the device backend follows the same clock.
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AudioBackend;
class AudioSource;

class AudioSystem final : public WorldSystem {
 public:
  /// Installs the audio system into the world. headless: the virtual backend. Otherwise the OpenAL
  /// device device_name (nullptr: the default one); with no device the virtual backend stands in and the
  /// log says so once. Call before scenes load: sources alive at a change of backend are stopped.
  static AudioSystem& Install(bool headless, const char* device_name = nullptr);
  /// Installs a given backend (tests). Sources alive are stopped and moved to it.
  static AudioSystem& InstallBackend(std::unique_ptr<AudioBackend> backend);
  /// The installed system; installs the virtual backend if none is (tests that never call Install).
  static AudioSystem& Get();
  /// Closes the device at program end; sources destroyed afterwards touch nothing.
  static void Shutdown();
  /// The installed system, or nullptr before any Install / Get and after Shutdown.
  static AudioSystem* Current();

  /// The backend in use; replaced by Install, so do not keep the reference across one.
  AudioBackend& backend() { return *backend_; }
  /// True when sound reaches a device.
  bool hasDevice() const;

  /// The listener's volume over every channel, 0 to 1.
  void SetMasterVolume(float volume);
  float masterVolume() const;

  // ---- sources ----
  /// Gives a new source its voice (AudioSource's constructor).
  void Register(AudioSource* s);
  /// Frees a source's voice (AudioSource's destructor).
  void Unregister(AudioSource* s);
  /// Live sources (tests).
  size_t sourceCount() const { return sources_.size(); }

  // ---- the frame ----
  /// Moves every voice on by the game time since the last frame.
  void BeginFrame() override;
  /// Hands fields written during the frame to the voices.
  void EndFrame() override;
  /// Stops every voice.
  void OnWorldReset() override;

 private:
  AudioSystem() = default;
  static AudioSystem& Instance();
  void Replace(std::unique_ptr<AudioBackend> backend);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  double last_game_time_ = 0;
};

}  // namespace engine
