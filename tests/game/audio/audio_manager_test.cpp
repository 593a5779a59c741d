// The audio manager on the virtual backend, where a sound's playing state follows its clip's length in
// game time exactly.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/Audio_manager.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

class AudioManagerTest : public GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    BootStartScene();
    audio = Audio();
    ASSERT_NE(audio, nullptr);
  }
  Audio_manager* audio = nullptr;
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
  StepSeconds(0.5);
  engine::AudioSource* src = audio->effect_sounds[Index(Sfx::solved)].source.get();
  EXPECT_GT(src->time(), 0.4f);
  audio->Play(Sfx::solved);
  EXPECT_LT(src->time(), 0.01f);
  EXPECT_TRUE(audio->IsPlaying(Sfx::solved));
  audio->Play(Sfx::typewriter);
  EXPECT_TRUE(audio->IsPlaying(Sfx::typewriter));
  EXPECT_TRUE(audio->IsPlaying(Sfx::solved));
}

TEST_F(AudioManagerTest, AnEffectEndsExactlyAtItsLengthAndStopOnASilentOneIsHarmless) {
  const double length = audio->effect_sounds[Index(Sfx::typewriter)].clip->length();
  ASSERT_GT(length, 0.0);
  audio->Play(Sfx::typewriter);
  audio->Stop(Sfx::item);  // silent: nothing happens
  StepSeconds(0.02 * std::floor(length / 0.02));
  const bool before_end = audio->IsPlaying(Sfx::typewriter);
  StepSeconds(0.04);
  EXPECT_TRUE(before_end || length < 0.02);
  EXPECT_FALSE(audio->IsPlaying(Sfx::typewriter));
  EXPECT_FALSE(audio->IsPlaying(Sfx::item));
}

TEST_F(AudioManagerTest, PlayBackRestartsEvenTheSamePiece) {
  audio->PlayBack(Music::the_house_is_listening);
  StepSeconds(1.0);
  engine::AudioSource* music = audio->GetAudioSource();
  EXPECT_GT(music->time(), 0.9f);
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
