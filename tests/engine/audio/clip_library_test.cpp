// Clip names from scene data become clips whose length is known from the file header alone; every way a
// name can fail to become a clip is an error at data load, except a build without any generated sounds.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/SceneLoader.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine {
namespace {

using test::AudioTest;
using test::TempDir;

class ClipLibrary : public AudioTest {};

TEST_F(ClipLibrary, ReadsLengthAndFormatFromTheHeaderAndKeepsOneClipPerName) {
  const AudioClip* tick = Clip("sfx/tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->name(), "sfx/tick");
  EXPECT_DOUBLE_EQ(tick->length(), 0.1);
  EXPECT_EQ(tick->frequency(), 8000);
  EXPECT_EQ(tick->channels(), 1);
  EXPECT_FALSE(tick->silent());
  EXPECT_EQ(Clip("sfx/tick"), tick);  // the same clip: sources compare clips by pointer

  const AudioClip* music = Clip("music/loop_stereo");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->channels(), 2);
  EXPECT_DOUBLE_EQ(music->length(), 0.05);

  std::vector<int16_t> samples;
  std::string error;
  ASSERT_TRUE(music->ReadSamples(samples, error)) << error;
  EXPECT_EQ(samples.size(), 800u);
}

TEST_F(ClipLibrary, NamesThatCannotBecomeClipsAreClearErrors) {
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"sfx/not_there", "no sound \"sfx/not_there\" in"},  // not in the manifest
      {"sfx/missing", "cannot open"},                      // listed, but its file is gone
      {"sfx/truncated", "truncated"},                      // listed, but cut short
      {"../sounds/sfx/tick", "is not a sound name"},
      {"/etc/passwd", "is not a sound name"},
      {"", "is not a sound name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(AudioClipLibrary::Get(c.name, error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Each error also says which clip it is about, so a data fault can be found.
  std::string error;
  AudioClipLibrary::Get("sfx/truncated", error);
  EXPECT_NE(error.find("sfx/truncated"), std::string::npos) << error;
}

TEST_F(ClipLibrary, ABrokenManifestFailsEveryNameWithTheManifestsProblem) {
  TempDir dir;
  const char* manifests[] = {"{not json", "{\"name\": \"sfx/a\"}", "[{\"name\": \"sfx/a\", \"file\": \"../../x.wav\"}]",
                             "[{\"name\": 3, \"file\": \"a.wav\"}]"};
  for (const char* text : manifests) {
    SCOPED_TRACE(text);
    dir.Write("sounds/manifest.json", text);
    AudioClipLibrary::Clear();
    Paths::SetGeneratedDir(dir.str());
    std::string error;
    EXPECT_EQ(AudioClipLibrary::Get("sfx/a", error), nullptr);
    EXPECT_NE(error.find("manifest.json"), std::string::npos) << error;
  }
}

TEST_F(ClipLibrary, WithoutGeneratedSoundsClipsAreHalfASecondOfSilenceWithOneWarning) {
  TempDir dir;
  Paths::SetGeneratedDir(dir.str());
  const AudioClip* a = Clip("sfx/04_typewriter");
  const AudioClip* b = Clip("music/02_the_house_is_listening");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->silent());
  EXPECT_DOUBLE_EQ(a->length(), AudioClipLibrary::kSilentSeconds);
  EXPECT_DOUBLE_EQ(b->length(), 0.5);
  EXPECT_EQ(CountInLog("no generated sounds"), 1u) << Log::Captured();

  // A silent clip still keeps time on a source, so the game's IsPlaying checks behave as with sound.
  GameObject* go = GameObject::Create("speaker");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(a);
  src->Play();
  Step(24);
  EXPECT_TRUE(src->isPlaying());
  Step();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(ClipLibrary, WithoutAManifestAWavOnDiskIsStillRead) {
  // A sounds folder whose manifest was never written (an interrupted build): the files that are there
  // are used, the rest fall back to silence.
  TempDir dir;
  std::filesystem::create_directories(dir.str() + "/sounds/sfx");
  std::filesystem::copy_file(test::FixtureGenerated() + "/sounds/sfx/tick.wav", dir.str() + "/sounds/sfx/tick.wav");
  Paths::SetGeneratedDir(dir.str());
  const AudioClip* tick = Clip("sfx/tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_FALSE(tick->silent());
  EXPECT_DOUBLE_EQ(tick->length(), 0.1);
  EXPECT_TRUE(Clip("sfx/other")->silent());
}

TEST_F(ClipLibrary, SceneDataNamesClipsAndReportsBadOnesWithTheirPath) {
  TempDir dir;
  dir.Write("scene.json", R"({"objects": [
    {"name": "speaker", "components": [
      {"type": "AudioSource", "fields": {"clip": "sfx/tick", "volume": 0.5, "loop": true, "play_on_awake": false}}]},
    {"name": "broken", "components": [
      {"type": "AudioSource", "fields": {"clip": "sfx/typo"}}]}
  ]})");
  const SceneLoadResult r = SceneLoader::LoadIntoStaging(dir.str() + "/scene.json");
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("sfx/typo"), std::string::npos) << r.errors[0];
  EXPECT_NE(r.errors[0].find("clip"), std::string::npos) << r.errors[0];
}

}  // namespace
}  // namespace engine
