// The device backend, driven through OpenAL Soft's "null" output so a test run never makes a sound and
// behaves the same on machines with and without a sound card. Where even that cannot open, the tests
// that need a device skip; the fallback test needs none.
#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine {
namespace {

using test::AudioTest;

// Before OpenAL Soft first reads its configuration (at the first device opened in this process).
const bool kNullOutput = [] {
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("ALSOFT_LOGLEVEL", "0", 1);
  return true;
}();

// The no-device warning is given once per run of the program: whether this process has given it yet.
bool g_no_device_warned = false;

class OpenAL : public AudioTest {
 protected:
  void TearDown() override {
    AudioSystem::Install(true);  // closes any device a test opened
    AudioTest::TearDown();
  }
};

TEST_F(OpenAL, WithNoDeviceTheGameRunsOnTheVirtualBackendAndSaysSoOnce) {
  std::string error;
  EXPECT_EQ(OpenALAudioBackend::Open("no such sound device", error), nullptr);
  EXPECT_NE(error.find("no such sound device"), std::string::npos) << error;

  GameObject* go = GameObject::Create("speaker");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(Clip("sfx/tick"));

  AudioSystem& sys = AudioSystem::Install(false, "no such sound device");
  const size_t after_first = CountInLog("without sound");
  AudioSystem::Install(false, "no such sound device");
  EXPECT_FALSE(sys.hasDevice());
  EXPECT_EQ(after_first, g_no_device_warned ? 0u : 1u) << Log::Captured();
  EXPECT_EQ(CountInLog("without sound"), after_first) << Log::Captured();
  g_no_device_warned = true;

  // The sources made before keep working, in game time.
  src->Play();
  Step(4);
  EXPECT_TRUE(src->isPlaying());
  Step();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(OpenAL, PlaysThroughTheDeviceWithTheSameTimingAsTheVirtualBackend) {
  AudioSystem& sys = AudioSystem::Install(false);
  if (!sys.hasDevice()) {
    g_no_device_warned = true;
    GTEST_SKIP() << "OpenAL Soft's null output could not be opened here";
  }
  auto& al = dynamic_cast<OpenALAudioBackend&>(sys.backend());

  const AudioClip* tick = Clip("sfx/tick");
  const AudioClip* music = Clip("music/loop_stereo");
  GameObject* go = GameObject::Create("speaker");
  auto* a = go->AddComponent<AudioSource>();
  auto* b = go->AddComponent<AudioSource>();
  auto* m = go->AddComponent<AudioSource>();
  a->SetClip(tick);
  b->SetClip(tick);
  m->SetClip(music);
  m->loop = true;
  EXPECT_EQ(al.bufferCount(), 0u);  // nothing is read before it is played

  a->Play();
  b->Play();
  m->Play();
  EXPECT_EQ(al.bufferCount(), 2u);  // one buffer per clip, shared by the voices playing it
  EXPECT_EQ(al.DeviceState(m->voice()), VoiceState::Playing);

  // The device's clock is the game's: held while the game is paused, going on after it.
  Time::SetTimeScale(0);
  Step();
  EXPECT_EQ(al.DeviceState(m->voice()), VoiceState::Paused);
  EXPECT_TRUE(m->isPlaying());
  Time::SetTimeScale(1);
  Step();
  EXPECT_EQ(al.DeviceState(m->voice()), VoiceState::Playing);

  m->Pause();
  EXPECT_EQ(al.DeviceState(m->voice()), VoiceState::Paused);
  m->UnPause();
  EXPECT_EQ(al.DeviceState(m->voice()), VoiceState::Playing);

  // isPlaying follows game time exactly, as on the virtual backend; the device is stopped with it.
  a->Play();
  EXPECT_TRUE(a->isPlaying());
  Step(4);
  EXPECT_TRUE(a->isPlaying());
  Step();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(al.DeviceState(a->voice()), VoiceState::Stopped);

  m->Stop();
  EXPECT_EQ(al.DeviceState(m->voice()), VoiceState::Stopped);
  EXPECT_FALSE(m->isPlaying());

  sys.SetMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(sys.masterVolume(), 0.3f);

  // Back to the virtual backend: the sources carry on, silent, with their settings.
  m->Play();
  AudioSystem::Install(true);
  EXPECT_FALSE(AudioSystem::Get().hasDevice());
  EXPECT_FLOAT_EQ(AudioSystem::Get().masterVolume(), 0.3f);
  EXPECT_FALSE(m->isPlaying());  // stopped by the change of backend
  m->Play();
  Step(100);
  EXPECT_TRUE(m->isPlaying());
  AudioSystem::Get().SetMasterVolume(1);
}

TEST_F(OpenAL, LongClipsLeaveTheDeviceWhenNoChannelHoldsThem) {
  AudioSystem& sys = AudioSystem::Install(false);
  if (!sys.hasDevice()) {
    g_no_device_warned = true;
    GTEST_SKIP() << "OpenAL Soft's null output could not be opened here";
  }
  auto& al = dynamic_cast<OpenALAudioBackend&>(sys.backend());
  al.SetResidentSeconds(0.07);  // the 0.05 s stereo clip counts as short, the 0.1 s tick as long music
  const AudioClip* tick = Clip("sfx/tick");
  const AudioClip* music = Clip("music/loop_stereo");
  GameObject* go = GameObject::Create("speaker");
  auto* a = go->AddComponent<AudioSource>();
  auto* b = go->AddComponent<AudioSource>();
  a->SetClip(tick);
  b->SetClip(tick);
  a->Play();
  b->Play();
  EXPECT_EQ(al.bufferCount(), 1u);
  a->SetClip(music);  // b still holds the long clip
  a->Play();
  EXPECT_EQ(al.bufferCount(), 2u);
  b->SetClip(music);  // nobody holds the long clip now
  EXPECT_EQ(al.bufferCount(), 1u);
  b->Play();
  a->SetClip(nullptr);
  b->SetClip(nullptr);
  EXPECT_EQ(al.bufferCount(), 1u);  // the short clip stays for its next play

  // Played again, the long clip is read again and sounds as before.
  a->SetClip(tick);
  a->Play();
  EXPECT_EQ(al.bufferCount(), 2u);
  EXPECT_EQ(al.DeviceState(a->voice()), VoiceState::Playing);
  World::Get().DestroyImmediate(go);
  EXPECT_EQ(al.bufferCount(), 1u);
  al.SetResidentSeconds(OpenALAudioBackend::kResidentSeconds);
}

TEST_F(OpenAL, AClipThatCannotBeReadPlaysSilentlyButKeepsTime) {
  AudioSystem& sys = AudioSystem::Install(false);
  if (!sys.hasDevice()) {
    g_no_device_warned = true;
    GTEST_SKIP() << "OpenAL Soft's null output could not be opened here";
  }
  // A clip whose file disappears after the data was loaded: the error is logged once, at its first play.
  test::TempDir dir;
  std::filesystem::create_directories(dir.str() + "/sounds/sfx");
  std::filesystem::copy_file(test::FixtureGenerated() + "/sounds/sfx/tick.wav", dir.str() + "/sounds/sfx/gone.wav");
  Paths::SetGeneratedDir(dir.str());
  const AudioClip* gone = Clip("sfx/gone");
  std::filesystem::remove(dir.str() + "/sounds/sfx/gone.wav");

  GameObject* go = GameObject::Create("speaker");
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(gone);
  s->Play();
  s->Play();
  EXPECT_EQ(CountInLog("plays silently"), 1u) << Log::Captured();
  EXPECT_TRUE(s->isPlaying());
  Step(5);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace engine
