// Audio sources follow their clip in game time: the audio manager's IsPlaying checks (footsteps, the
// typewriter, the knife) depend on a sound ending in exactly the frame its length has elapsed.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine {
namespace {

using test::AudioTest;

class Source : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    tick = Clip("sfx/tick");  // 0.1 s
    go = GameObject::Create("speaker");
    src = go->AddComponent<AudioSource>();
    src->SetClip(tick);
  }
  // Frames until the source stops (at most limit).
  int FramesUntilSilent(int limit = 1000, double dt = 0.02) {
    for (int i = 1; i <= limit; ++i) {
      Step(1, dt);
      if (!src->isPlaying()) return i;
    }
    return -1;
  }
  const AudioClip* tick = nullptr;
  GameObject* go = nullptr;
  AudioSource* src = nullptr;
};

TEST_F(Source, StopsInTheFrameItsLengthHasElapsedAtAnyTimeScale) {
  struct Case {
    float time_scale;
    float pitch;
    double frame;
    int frames;  // frames after the one that played it
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0.02, 5},    // 0.1 s in 0.02 s frames
      {0.5f, 1.0f, 0.02, 10},   // half speed game time: twice the frames
      {1.0f, 2.0f, 0.02, 3},    // pitch 2: 0.05 s of game time, reached in the third frame
      {1.0f, 0.5f, 0.02, 10},   // pitch 0.5: 0.2 s
      {1.0f, 1.0f, 1.0 / 60, 6},  // 0.1 s in 60 Hz frames: 6 frames
      {2.0f, 1.0f, 0.01, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("timeScale " + std::to_string(c.time_scale) + " pitch " + std::to_string(c.pitch) + " frame " +
                 std::to_string(c.frame));
    Time::SetTimeScale(c.time_scale);
    src->pitch = c.pitch;
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(FramesUntilSilent(1000, c.frame), c.frames);
    EXPECT_FLOAT_EQ(src->time(), 0.0f);
  }
}

TEST_F(Source, APausedGameHoldsSoundsWhereTheyAre) {
  src->Play();
  Step(2);
  EXPECT_NEAR(src->time(), 0.04f, 1e-6);
  Time::SetTimeScale(0);
  Step(500);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.04f, 1e-6);
  Time::SetTimeScale(1);
  EXPECT_EQ(FramesUntilSilent(), 3);
}

TEST_F(Source, PlayRestartsAndStopOnASilentSourceDoesNothing) {
  src->Play();
  Step(4);  // 0.08 s in
  src->Play();
  EXPECT_FLOAT_EQ(src->time(), 0.0f);
  EXPECT_EQ(FramesUntilSilent(), 5);  // a whole new 0.1 s

  Log::ClearCaptured();
  src->Stop();
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(Log::Captured(), "");

  src->Play();
  Step(2);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), 0.0f);
  Step(10);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(Source, LoopingKeepsPlayingAndWrapsItsPosition) {
  src->loop = true;
  src->Play();
  Step(12);  // 0.24 s: two and a half loops
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.04f, 1e-5);
  Step(500);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_LT(src->time(), 0.1f);
  // Turning the loop off lets the current pass run out.
  src->loop = false;
  Step();  // the frame's end hands the change to the voice
  EXPECT_GE(FramesUntilSilent(), 1);
  EXPECT_LE(src->time(), 0.1f);
}

TEST_F(Source, PauseHoldsThePositionAndPlayAfterPauseStartsOver) {
  src->Play();
  Step(2);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  Step(20);
  EXPECT_NEAR(src->time(), 0.04f, 1e-6);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(FramesUntilSilent(), 3);

  src->UnPause();  // on a stopped source: nothing
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  Step(3);
  src->Pause();
  src->Play();
  EXPECT_FLOAT_EQ(src->time(), 0.0f);
  EXPECT_EQ(FramesUntilSilent(), 5);
}

TEST_F(Source, ClipChangesStopTheOldSound) {
  const AudioClip* music = Clip("music/loop_stereo");
  src->Play();
  src->SetClip(music);  // at once
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  EXPECT_EQ(FramesUntilSilent(), 3);  // 0.05 s

  src->Play();
  src->clip = tick;  // written directly, as scene code may: takes effect at the frame's end
  Step();
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  EXPECT_EQ(FramesUntilSilent(), 5);

  src->SetClip(nullptr);
  Log::ClearCaptured();
  src->Play();
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(CountInLog("Play without a clip"), 1u) << Log::Captured();
}

TEST_F(Source, FieldsReachTheVoice) {
  auto& backend = dynamic_cast<VirtualAudioBackend&>(AudioSystem::Get().backend());
  src->volume = 0.25f;
  src->pitch = 1.5f;
  src->loop = true;
  src->Play();
  EXPECT_FLOAT_EQ(backend.gain(src->voice()), 0.25f);
  EXPECT_FLOAT_EQ(backend.pitch(src->voice()), 1.5f);
  EXPECT_TRUE(backend.loop(src->voice()));
  src->mute = true;
  Step();
  EXPECT_FLOAT_EQ(backend.gain(src->voice()), 0.0f);
  EXPECT_TRUE(src->isPlaying());  // muted, it keeps time
  src->mute = false;
  src->volume = 7;  // out of range: full volume
  Step();
  EXPECT_FLOAT_EQ(backend.gain(src->voice()), 1.0f);

  AudioSystem::Get().SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(AudioSystem::Get().masterVolume(), 0.5f);
  AudioSystem::Get().SetMasterVolume(-1);
  EXPECT_FLOAT_EQ(AudioSystem::Get().masterVolume(), 0.0f);
  AudioSystem::Get().SetMasterVolume(1);
}

TEST_F(Source, ChannelsAreMadeWithTheSourceNotPerPlay) {
  auto& backend = dynamic_cast<VirtualAudioBackend&>(AudioSystem::Get().backend());
  const size_t voices = backend.voiceCount();
  const VoiceId voice = src->voice();
  for (int i = 0; i < 50; ++i) {
    src->Play();
    Step();
  }
  EXPECT_EQ(backend.voiceCount(), voices);
  EXPECT_EQ(src->voice(), voice);

  // Each source has its own voice: the audio manager's effects overlap freely, one effect never overlaps
  // itself.
  auto* other = go->AddComponent<AudioSource>();
  EXPECT_EQ(backend.voiceCount(), voices + 1);
  EXPECT_NE(other->voice(), src->voice());
  other->SetClip(tick);
  src->Play();
  Step(2);
  other->Play();
  EXPECT_EQ(FramesUntilSilent(), 3);
  EXPECT_TRUE(other->isPlaying());

  World::Get().DestroyImmediate(go);
  EXPECT_EQ(backend.voiceCount(), voices - 1);
}

TEST_F(Source, LifecycleStartsAndStopsTheSound) {
  GameObject* obj = GameObject::Create("on_awake");
  obj->SetActive(false);
  auto* s = obj->AddComponent<AudioSource>();
  s->SetClip(tick);
  s->loop = true;
  Log::ClearCaptured();
  s->Play();  // inactive: refused, once in the log
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(CountInLog("inactive"), 1u) << Log::Captured();

  obj->SetActive(true);  // play_on_awake
  EXPECT_TRUE(s->isPlaying());
  obj->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->play_on_awake = false;
  obj->SetActive(true);
  EXPECT_FALSE(s->isPlaying());

  // A copy gets its own channel with the template's settings.
  s->Play();
  GameObject* copy = World::Get().Instantiate(*obj);
  auto* cs = copy->GetComponent<AudioSource>();
  ASSERT_NE(cs, nullptr);
  EXPECT_NE(cs->voice(), s->voice());
  EXPECT_EQ(cs->clip, tick);
  EXPECT_TRUE(cs->loop);
  EXPECT_FALSE(cs->isPlaying());
  cs->Play();
  EXPECT_TRUE(cs->isPlaying());

  // A world reset silences everything.
  World::Reset();
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 0u);
}

TEST_F(Source, RegisteredForSceneDataAndBindings) {
  const TypeInfo* t = TypeRegistry::Find("AudioSource");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"clip", "volume", "pitch", "loop", "play_on_awake", "mute"}) EXPECT_NE(t->FindField(f), nullptr) << f;
  for (const char* m : {"Play", "Stop", "Pause", "UnPause"}) EXPECT_NE(t->FindMethod(m), nullptr) << m;
}

}  // namespace
}  // namespace engine
