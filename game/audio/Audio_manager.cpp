/*
 * Plays numbered effects and music through one manager, reached by Audio(). Awake registers the
 * first instance, keeps its object across scene loads and gives each entry of effect_sounds an
 * AudioSource of its own. Play, Stop and IsPlaying pick that source by the entry's position in the
 * list, while PlayBack swaps the clip on the object's own music source.
 */
#include "game/audio/Audio_manager.h"

#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_RECORD(Sound) {
  r.Field("name", &Sound::name);
  r.Field("clip", &Sound::clip);
  r.Field("volume", &Sound::volume);
  r.Field("pitch", &Sound::pitch);
  r.Field("loop", &Sound::loop);
}

PORCELAIN_RECORD(Sound_back) {
  r.Field("name", &Sound_back::name);
  r.Field("clip", &Sound_back::clip);
  r.Field("volume", &Sound_back::volume);
  r.Field("pitch", &Sound_back::pitch);
  r.Field("loop", &Sound_back::loop);
}

PORCELAIN_COMPONENT(Audio_manager) {
  t.Field("background_sounds", &Audio_manager::background_sounds);
  t.Field("effect_sounds", &Audio_manager::effect_sounds);
  // Data binds the numbered forms; the named ones are for code.
  using ByNumber = void (Audio_manager::*)(int);
  engine::IndexArg(t.Method("Play", static_cast<ByNumber>(&Audio_manager::Play)), "sound");
  engine::IndexArg(t.Method("Stop", static_cast<ByNumber>(&Audio_manager::Stop)), "sound");
  engine::IndexArg(t.Method("PlayBack", static_cast<ByNumber>(&Audio_manager::PlayBack)), "music");
}

Audio_manager* Audio() { return Audio_manager::instance.get(); }

void PlaySfx(int n) {
  if (Audio_manager* a = Audio()) a->Play(n);
}

void Audio_manager::Awake() {
  // Fetched before the loop below adds more AudioSources to the same object, so that the one found
  // is the music channel.
  ausource = GetComponent<engine::AudioSource>();
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else {
    engine::Destroy(gameObject());
  }
  for (Sound& s : effect_sounds) {
    engine::AudioSource* src = gameObject()->AddComponent<engine::AudioSource>();
    src->play_on_awake = false;
    src->SetClip(s.clip);
    src->volume = s.volume;
    src->pitch = s.pitch;
    src->loop = s.loop;
    s.source = src;
  }
}

void Audio_manager::OnDestroy() {
  // Only the registered manager clears the pointer; a duplicate being destroyed must leave the
  // first one reachable.
  if (instance.get() == this) instance = nullptr;
}

void Audio_manager::Play(int n) {
  // A negative n becomes a huge size_t, so at() rejects it as well. An entry whose source has not
  // been made yet stays silent.
  engine::AudioSource* src = effect_sounds.at(static_cast<size_t>(n)).source.get();
  if (src) src->Play();
}

void Audio_manager::Stop(int n) {
  engine::AudioSource* src = effect_sounds.at(static_cast<size_t>(n)).source.get();
  if (src) src->Stop();
}

bool Audio_manager::IsPlaying(int n) const {
  const engine::AudioSource* src = effect_sounds.at(static_cast<size_t>(n)).source.get();
  return src && src->isPlaying();
}

void Audio_manager::PlayBack(int n) {
  // Looked up before the channel is touched, so a bad number throws and leaves the current music
  // as it was.
  const Sound_back& piece = background_sounds.at(static_cast<size_t>(n));
  if (engine::AudioSource* music = ausource.get()) {
    music->SetClip(piece.clip);
    music->Play();
  }
}

}  // namespace game
