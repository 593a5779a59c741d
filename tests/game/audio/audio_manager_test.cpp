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
  audio->Play(12);
  StepSeconds(0.5);
  engine::AudioSource* src = audio->effect_sounds[12].source.get();
  EXPECT_GT(src->time(), 0.4f);
  audio->Play(12);
  EXPECT_LT(src->time(), 0.01f);
  EXPECT_TRUE(audio->IsPlaying(12));
  audio->Play(4);
  EXPECT_TRUE(audio->IsPlaying(4));
  EXPECT_TRUE(audio->IsPlaying(12));
}

TEST_F(AudioManagerTest, AnEffectEndsExactlyAtItsLengthAndStopOnASilentOneIsHarmless) {
  const double length = audio->effect_sounds[4].clip->length();
  ASSERT_GT(length, 0.0);
  audio->Play(4);
  audio->Stop(13);  // silent: nothing happens
  StepSeconds(0.02 * std::floor(length / 0.02));
  const bool before_end = audio->IsPlaying(4);
  StepSeconds(0.04);
  EXPECT_TRUE(before_end || length < 0.02);
  EXPECT_FALSE(audio->IsPlaying(4));
  EXPECT_FALSE(audio->IsPlaying(13));
}

TEST_F(AudioManagerTest, PlayBackRestartsEvenTheSamePiece) {
  audio->PlayBack(2);
  StepSeconds(1.0);
  engine::AudioSource* music = audio->GetAudioSource();
  EXPECT_GT(music->time(), 0.9f);
  audio->PlayBack(2);
  EXPECT_LT(music->time(), 0.01f);
  EXPECT_EQ(music->clip, audio->background_sounds[2].clip);
}

TEST_F(AudioManagerTest, AnIndexOutsideTheListFailsBeforeAnythingPlays) {
  EXPECT_THROW(audio->Play(-1), std::out_of_range);
  EXPECT_THROW(audio->Play(static_cast<int>(audio->effect_sounds.size())), std::out_of_range);
  EXPECT_THROW(audio->PlayBack(99), std::out_of_range);
  EXPECT_THROW((void)audio->IsPlaying(1000), std::out_of_range);
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsPlaying) {
  audio->PlayBack(0);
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
