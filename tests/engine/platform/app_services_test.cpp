// Small application services the game's start-up reads: the platform it plays as and the frame pace.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/FrameRate.h"
#include "engine/platform/QuitRequest.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/Version.h"

namespace engine {
namespace {

// Exercises settings reached through static calls, with no object to build: a value is set or
// parsed, then read back through the same class or through Time. Platform, frame rate and quit
// flag are shared by the whole process, so each test that changes one puts it back before it ends.
// Otherwise later tests in the same run would read the leftovers.
TEST(RuntimePlatformSetting, NamesAndValuesMatchTheGamesPlatformNumbers) {
  struct Case {
    const char* name;
    int value;
  };
  const Case cases[] = {{"android", 0}, {"ios", 1}, {"windows", 2}, {"mac", 3}};
  for (const Case& c : cases) {
    // Starting from mac means a Parse that returned true without writing p would fail the value
    // check for the first three names.
    RuntimePlatform p = RuntimePlatform::mac;
    ASSERT_TRUE(PlatformSetting::Parse(c.name, p)) << c.name;
    EXPECT_EQ(static_cast<int>(p), c.value);
    EXPECT_STREQ(PlatformSetting::Name(p), c.name);
  }
  // A refused name must leave p as it was. The list shows matching is exact: capitals, a trailing
  // space and the number itself are all refused.
  RuntimePlatform p = RuntimePlatform::ios;
  for (const char* bad : {"", "Android", "linux", "windows ", "2"}) {
    EXPECT_FALSE(PlatformSetting::Parse(bad, p)) << bad;
    EXPECT_EQ(p, RuntimePlatform::ios);
  }
}

TEST(RuntimePlatformSetting, DesktopBuildsAreWindowsUntilTheAppSaysOtherwise) {
  EXPECT_EQ(PlatformSetting::BuildDefault(), RuntimePlatform::windows);
  EXPECT_EQ(PlatformSetting::Current(), RuntimePlatform::windows);
  PlatformSetting::Set(RuntimePlatform::android);  // --platform android
  EXPECT_EQ(PlatformSetting::Current(), RuntimePlatform::android);
  PlatformSetting::Set(PlatformSetting::BuildDefault());
}

TEST(FrameRateTarget, ReachesTheClockAndIsKeptInRange) {
  struct Case {
    int asked;
    int target;
    double seconds;
  };
  // Zero and negative requests become target -1, yet a frame still lasts 1/60 s. 100000 is cut to
  // kMaxTarget.
  const Case cases[] = {{30, 30, 1.0 / 30}, {60, 60, 1.0 / 60}, {0, -1, 1.0 / 60}, {-5, -1, 1.0 / 60},
                        {100000, FrameRate::kMaxTarget, 1.0 / FrameRate::kMaxTarget}};
  for (const Case& c : cases) {
    FrameRate::SetTarget(c.asked);
    EXPECT_EQ(Time::targetFrameRate(), c.target) << c.asked;
    EXPECT_DOUBLE_EQ(FrameRate::FrameSeconds(), c.seconds) << c.asked;
  }
  Time::Reset();
}

TEST(AppServices, QuitIsAFlagAndTheVersionIsTheBuilds) {
  QuitRequest::Clear();
  EXPECT_FALSE(QuitRequest::requested());
  QuitRequest::Request();
  EXPECT_TRUE(QuitRequest::requested());
  QuitRequest::Clear();
  EXPECT_STREQ(Version::Text(), PORCELAIN_VERSION);
}

}  // namespace
}  // namespace engine
