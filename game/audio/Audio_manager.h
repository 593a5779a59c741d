#pragma once
/// The game's single sound component: numbered sound effects, each on its own channel (an effect never
/// overlaps itself, different effects overlap freely), and numbered music pieces on one music channel.
/// Lives for the whole run; a second copy destroys its own object.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Progress.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

struct Sound {
  std::string name;  ///< a label for the sound designer
  const engine::AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  engine::Ref<engine::AudioSource> source;  ///< made on creation of the manager; not scene data
};

struct Sound_back {
  std::string name;
  const engine::AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = true;
};

class Audio_manager : public engine::Component {
 public:
  static inline engine::Ref<Audio_manager> instance;

  std::vector<Sound_back> background_sounds;
  std::vector<Sound> effect_sounds;
  engine::Ref<engine::AudioSource> ausource;

  void Awake() override;
  void OnDestroy() override;

  /// Starts effect n from the beginning (restarting it if it sounds). Throws std::out_of_range for an
  /// index outside the list, before anything plays.
  void Play(int n);
  void Play(Sfx s) { Play(Index(s)); }
  void Stop(int n);
  void Stop(Sfx s) { Stop(Index(s)); }
  bool IsPlaying(int n) const;
  bool IsPlaying(Sfx s) const { return IsPlaying(Index(s)); }
  /// Puts music piece n on the music channel and starts it from the beginning, even the same piece.
  void PlayBack(int n);
  void PlayBack(Music m) { PlayBack(Index(m)); }
  engine::AudioSource* GetAudioSource() const { return ausource.get(); }
};

/// The registered audio manager, or nullptr (scenes and tests without one play nothing).
Audio_manager* Audio();

/// Plays an effect when an audio manager exists (most callers: sound is never essential to the rules).
/// Code names its effects (Sfx::door); a number comes from scene data.
void PlaySfx(int n);
inline void PlaySfx(Sfx s) { PlaySfx(Index(s)); }

}  // namespace game
