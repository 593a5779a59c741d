// The audio manager on the virtual backend, where a sound's playing state follows its clip's length in
// game time exactly. The tests give every effect and piece a silent stand-in of a known length, so they
// hold whether or not this build folder has generated the game's sounds.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/Audio_manager.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

constexpr double kEffectSeconds = 0.5;
constexpr double kPieceSeconds = 3.0;

class AudioManagerTest : public GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    BootStartScene();
    audio = Audio();
    ASSERT_NE(audio, nullptr);
    for (size_t i = 0; i < audio->effect_sounds.size(); ++i) {
      Sound& s = audio->effect_sounds[i];
      s.clip = &stand_ins.emplace_back(engine::AudioClip::Silent("effect " + std::to_string(i), kEffectSeconds));
      s.source->SetClip(s.clip);
    }
    for (size_t i = 0; i < audio->background_sounds.size(); ++i)
      audio->background_sounds[i].clip =
          &stand_ins.emplace_back(engine::AudioClip::Silent("piece " + std::to_string(i), kPieceSeconds));
  }
  Audio_manager* audio = nullptr;
  std::deque<engine::AudioClip> stand_ins;  // a deque: the entries keep pointers into it
};

TEST_F(AudioManagerTest, EveryIndexTheGameUsesHasItsOwnChannel) {
  ASSERT_GE(audio->effect_sounds.size(), 44u);
  ASSERT_GE(audio->background_sounds.size(), 18u);
  for (size_t i = 0; i < audio->effect_sounds.size(); ++i) {
    ASSERT_NE(audio->effect_sounds[i].source.get(), nullptr) << i;
    EXPECT_EQ(audio->effect_sounds[i].source->clip, audio->effect_sounds[i].clip) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(audio->effect_sounds[i].source.get(), audio->effect_sounds[j].source.get());
  }
  EXPECT_NE(audio->GetAudioSource(), nullptr);
}

TEST_F(AudioManagerTest, PlayRestartsAnEffectAndDifferentEffectsOverlap) {
  audio->Play(Sfx::solved);
  StepSeconds(0.3);
  engine::AudioSource* src = audio->effect_sounds[Index(Sfx::solved)].source.get();
  EXPECT_NEAR(src->time(), 0.3f, 0.03f);
  audio->Play(Sfx::solved);
  EXPECT_LT(src->time(), 0.01f);
  EXPECT_TRUE(audio->IsPlaying(Sfx::solved));
  audio->Play(Sfx::typewriter);
  EXPECT_TRUE(audio->IsPlaying(Sfx::typewriter));
  EXPECT_TRUE(audio->IsPlaying(Sfx::solved));
}

TEST_F(AudioManagerTest, AnEffectEndsExactlyAtItsLengthAndStopOnASilentOneIsHarmless) {
  audio->Play(Sfx::typewriter);
  audio->Stop(Sfx::item);  // silent: nothing happens
  StepSeconds(kEffectSeconds - 0.02);
  EXPECT_TRUE(audio->IsPlaying(Sfx::typewriter));
  StepSeconds(0.04);
  EXPECT_FALSE(audio->IsPlaying(Sfx::typewriter));
  EXPECT_FALSE(audio->IsPlaying(Sfx::item));
}

// Each effect's channel takes the volume, pitch and loop of its entry: what is heard is that loud, runs
// that fast, and ends or goes round again.
TEST_F(AudioManagerTest, EachEffectSoundsWithItsEntrysVolumePitchAndLoop) {
  struct Case {
    float volume, pitch;
    bool loop;
    bool heard_after_0_3, heard_after_0_6;  // seconds of game time, with a half-second clip
  };
  const Case cases[] = {
      {1.0f, 1.0f, false, true, false},
      {0.3f, 1.0f, false, true, false},
      {1.0f, 2.0f, false, false, false},  // twice as fast: over in a quarter second
      {1.0f, 0.5f, false, true, true},    // half as fast: a whole second
      {0.6f, 1.0f, true, true, true},     // round again until stopped
  };
  // A manager of its own, made before any other: its entries are these cases.
  engine::World::Get().DestroyImmediate(audio->gameObject());
  ASSERT_EQ(Audio(), nullptr);
  engine::GameObject* go = engine::GameObject::Create("Audio");
  go->SetActive(false);
  go->AddComponent<engine::AudioSource>();
  auto* own = go->AddComponent<Audio_manager>();
  const engine::AudioClip half = engine::AudioClip::Silent("half", kEffectSeconds);
  for (const Case& c : cases) own->effect_sounds.push_back({"case", &half, c.volume, c.pitch, c.loop, {}});
  go->SetActive(true);
  ASSERT_EQ(Audio(), own);

  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) own->Play(i);
  StepFrames(1);
  auto& backend = static_cast<engine::VirtualAudioBackend&>(engine::AudioSystem::Get().backend());
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const engine::AudioSource* src = own->effect_sounds[static_cast<size_t>(i)].source.get();
    EXPECT_FLOAT_EQ(backend.gain(src->voice()), cases[i].volume) << "effect " << i;
  }
  StepSeconds(0.3);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_EQ(own->IsPlaying(i), cases[i].heard_after_0_3) << "effect " << i << " at 0.3 s";
  StepSeconds(0.3);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_EQ(own->IsPlaying(i), cases[i].heard_after_0_6) << "effect " << i << " at 0.6 s";
  StepSeconds(1.0);
  EXPECT_TRUE(own->IsPlaying(4)) << "a looping effect goes on until stopped";
  own->Stop(4);
  EXPECT_FALSE(own->IsPlaying(4));
}

TEST_F(AudioManagerTest, PlayBackRestartsEvenTheSamePiece) {
  audio->PlayBack(Music::the_house_is_listening);
  StepSeconds(1.0);
  engine::AudioSource* music = audio->GetAudioSource();
  EXPECT_NEAR(music->time(), 1.0f, 0.03f);
  audio->PlayBack(Music::the_house_is_listening);
  EXPECT_LT(music->time(), 0.01f);
  EXPECT_EQ(music->clip, audio->background_sounds[Index(Music::the_house_is_listening)].clip);
}

TEST_F(AudioManagerTest, AnIndexOutsideTheListFailsBeforeAnythingPlays) {
  EXPECT_THROW(audio->Play(-1), std::out_of_range);
  EXPECT_THROW(audio->Play(static_cast<int>(audio->effect_sounds.size())), std::out_of_range);
  EXPECT_THROW(audio->PlayBack(99), std::out_of_range);
  EXPECT_THROW((void)audio->IsPlaying(1000), std::out_of_range);
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsPlaying) {
  audio->PlayBack(Music::porcelain);
  engine::GameObject* dup = engine::GameObject::Create("Audio 2");
  dup->AddComponent<engine::AudioSource>();
  dup->AddComponent<Audio_manager>();
  engine::Ref<engine::GameObject> ref(dup);
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Audio(), audio);
  EXPECT_TRUE(audio->GetAudioSource()->isPlaying());
}

}  // namespace
}  // namespace game
