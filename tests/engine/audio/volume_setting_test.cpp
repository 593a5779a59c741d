// The player's volume beside the save: a change is heard at once and comes back at the next start; a file
// that cannot be used gives full volume and a warning naming it, never a crash or silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VolumeSetting.h"
#include "engine/core/Log.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

// Runs the stored volume through load, change and reset against a headless audio system, comparing
// the setting with the master volume each time. Both are reached through static calls and outlive
// a test, so teardown resets the setting. Each test starts with an empty directory and a cleared
// log, which lets it assert on missing files and on warnings.
class VolumeSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    Log::SetCapture(50);
    Log::ClearCaptured();
    AudioSystem::Install(/*headless=*/true);
    dir = test_support::ScratchPath("volume_setting");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    VolumeSetting::Reset();
    Log::SetCapture(0);
  }
  std::string dir;
};

TEST_F(VolumeSettingTest, AChangeIsHeardAtOnceAndComesBackAtTheNextStart) {
  const std::string path = dir + "/volume.json";
  VolumeSetting::Load(path);
  EXPECT_EQ(VolumeSetting::value(), 1.0f) << "no file: full volume";
  ASSERT_TRUE(VolumeSetting::Set(0.25f));
  EXPECT_FLOAT_EQ(AudioSystem::Get().masterVolume(), 0.25f);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // Stands in for a restart: the volume returns to 1 but the file stays, so the 0.25 seen after
  // the next load can only come from disk.
  VolumeSetting::Reset();
  EXPECT_EQ(AudioSystem::Get().masterVolume(), 1.0f);
  VolumeSetting::Load(path);
  EXPECT_FLOAT_EQ(VolumeSetting::value(), 0.25f);
  EXPECT_FLOAT_EQ(AudioSystem::Get().masterVolume(), 0.25f);
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured();
}

TEST_F(VolumeSettingTest, AFileThatCannotBeUsedGivesFullVolumeAndAWarning) {
  const struct {
    const char* what;
    const char* text;
    float volume;
    bool warned;
  } cases[] = {
      {"not JSON", "{\"volume\": ", 1, true},
      {"not a number", "{\"volume\": \"loud\"}", 1, true},
      {"no volume", "{}", 1, true},
      {"too loud: kept within", "{\"volume\": 7}", 1, false},
      {"below silent: kept within", "{\"volume\": -2}", 0, false},
  };
  const std::string path = dir + "/volume.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path) << c.text;
    // Without this, a warning from an earlier row would still be found in the rows that expect
    // none.
    Log::ClearCaptured();
    VolumeSetting::Load(path);
    EXPECT_EQ(VolumeSetting::value(), c.volume);
    EXPECT_EQ(AudioSystem::Get().masterVolume(), c.volume);
    // Comparing the two booleans checks both ways: a warning must name the path when expected, and
    // the path must be absent when 7 becomes 1 or -2 becomes 0.
    EXPECT_EQ(Log::Captured().find(path) != std::string::npos, c.warned) << Log::Captured();
  }
}

}  // namespace
}  // namespace engine
