// Channels are made once, with their sources: starting, stopping and timing sounds, and the audio
// system's part of every frame, allocate nothing. Counted through the sanitizer's allocator hooks, so this
// runs in the sanitizer build (the one CI tests) and skips elsewhere.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/audio_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define PORCELAIN_COUNT_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PORCELAIN_COUNT_ALLOCATIONS 1
#endif
#endif

#ifdef PORCELAIN_COUNT_ALLOCATIONS
// Part of the sanitizer runtime's public interface; declared here because the header is not always
// installed with the compiler.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace engine {
namespace {

using test::AudioTest;

// Only this thread's allocations count: OpenAL mixes on its own thread.
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

#ifdef PORCELAIN_COUNT_ALLOCATIONS
void OnMalloc(const volatile void*, size_t) {
  if (t_counting) ++t_allocations;
}
void OnFree(const volatile void*) {}
const bool kHooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
#else
const bool kHooked = false;
#endif

class Allocations : public AudioTest {
 protected:
  // Plays, stops and steps every source the way the audio manager and its callers do, many times over.
  size_t CountWhilePlaying(const std::vector<AudioSource*>& sources) {
    t_allocations = 0;
    t_counting = true;
    AudioSystem& sys = AudioSystem::Get();
    for (int frame = 0; frame < 30; ++frame) {
      Time::BeginFrame(0.02);
      sys.BeginFrame();
      for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource* s = sources[i];
        if (!s->isPlaying()) s->Play();  // the footstep / typewriter pattern
        if ((frame + i) % 7 == 0) s->Play();
        if ((frame + i) % 11 == 0) s->Stop();
        if ((frame + i) % 13 == 0) {
          s->Pause();
          s->UnPause();
        }
        s->volume = 0.5f + 0.01f * static_cast<float>(frame % 10);
        (void)s->time();
      }
      sys.EndFrame();
    }
    t_counting = false;
    return t_allocations;
  }
  std::vector<AudioSource*> MakeSources(int n) {
    GameObject* go = GameObject::Create("audio manager");
    std::vector<AudioSource*> out;
    const AudioClip* clips[] = {Clip("sfx/tick"), Clip("music/loop_stereo")};
    for (int i = 0; i < n; ++i) {
      auto* s = go->AddComponent<AudioSource>();
      s->SetClip(clips[i % 2]);
      s->loop = i % 3 == 0;
      s->Play();  // the first play of a clip reads it onto a device
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(Allocations, PlayingAndSteppingAllocateNothing) {
  if (!kHooked) GTEST_SKIP() << "allocation counting needs the sanitizer build";
  const auto sources = MakeSources(48);
  EXPECT_EQ(CountWhilePlaying(sources), 0u);
}

TEST_F(Allocations, NorOnTheDevice) {
  if (!kHooked) GTEST_SKIP() << "allocation counting needs the sanitizer build";
  setenv("ALSOFT_DRIVERS", "null", 1);
  if (!AudioSystem::Install(false).hasDevice()) GTEST_SKIP() << "no OpenAL output here";
  const auto sources = MakeSources(48);
  // OpenAL Soft grows its own pool of pending source changes the first time many sources start in one
  // frame; after that first pass nothing is allocated by it or by us.
  CountWhilePlaying(sources);
  EXPECT_EQ(CountWhilePlaying(sources), 0u);
  AudioSystem::Install(true);
}

}  // namespace
}  // namespace engine
