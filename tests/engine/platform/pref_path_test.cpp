// The writable folder holds the saved game: it must be found or made, or the failure said plainly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/PrefPath.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Follows the save folder from choice to use: Resolve picks a path from the override, the
// environment variable or SDL's folder, creates it, and returns it or an empty string with an
// error, while Apply hands the result to Paths. Each test works in a temporary folder named after
// the process id, so parallel runs do not share one. The override, variable and stored path belong
// to the process, so TearDown undoes all three.
class PrefPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("porcelain_pref_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    saved = Paths::PersistentDataPath();
    Log::SetQuiet(true);
    Log::SetCapture(20);
    Log::ClearCaptured();
  }
  void TearDown() override {
    PrefPath::SetOverride("");
    unsetenv(PrefPath::kEnvOverride);
    Paths::SetPersistentDataPath(saved);
    Log::SetCapture(0);
    // The error_code form keeps a failed cleanup from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  std::string saved;
};

TEST_F(PrefPathTest, TheOverrideIsCreatedAndHasNoTrailingSlash) {
  // Neither a nor b exists yet, so both levels have to be created.
  const std::string wanted = (root / "a" / "b").string();
  PrefPath::SetOverride(wanted + "//");
  std::string error;
  EXPECT_EQ(PrefPath::Resolve(error), wanted) << error;
  EXPECT_TRUE(fs::is_directory(wanted));
  ASSERT_TRUE(PrefPath::Apply());
  EXPECT_EQ(Paths::PersistentDataPath(), wanted);
}

TEST_F(PrefPathTest, TheSettingWinsOverTheEnvironmentWhichWinsOverTheSystem) {
  setenv(PrefPath::kEnvOverride, (root / "env").c_str(), 1);
  std::string error;
  EXPECT_EQ(PrefPath::Resolve(error), (root / "env").string()) << error;
  PrefPath::SetOverride((root / "setting").string());
  EXPECT_EQ(PrefPath::Resolve(error), (root / "setting").string()) << error;
}

TEST_F(PrefPathTest, AFolderThatCannotBeMadeIsAClearErrorAndChangesNothing) {
  // A regular file as parent makes creation fail whatever rights the user running the tests has.
  std::ofstream(root / "file") << "x";
  PrefPath::SetOverride((root / "file" / "save").string());  // under a regular file
  std::string error;
  EXPECT_EQ(PrefPath::Resolve(error), "");
  EXPECT_NE(error.find((root / "file" / "save").string()), std::string::npos) << error;

  Paths::SetPersistentDataPath("/kept");
  EXPECT_FALSE(PrefPath::Apply());
  EXPECT_EQ(Paths::PersistentDataPath(), "/kept");
  EXPECT_NE(Log::Captured().find("cannot save"), std::string::npos) << Log::Captured();

  PrefPath::SetOverride((root / "file").string());  // a file, not a folder
  EXPECT_EQ(PrefPath::Resolve(error), "");
}

TEST_F(PrefPathTest, TheSystemFolderIsUsedWithoutOverride) {
  // SDL's folder lives under XDG_DATA_HOME; point it into the test's own folder.
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string old_value = old ? old : "";
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  std::string error;
  const std::string dir = PrefPath::Resolve(error);
  // Put back before the checks, since a failing ASSERT leaves the test at once.
  if (old) setenv("XDG_DATA_HOME", old_value.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  ASSERT_FALSE(dir.empty()) << error;
  // SDL ends its path with a separator, so this shows Resolve trims that source too.
  EXPECT_NE(dir.back(), '/');
  EXPECT_NE(dir.find("Porcelain"), std::string::npos) << dir;
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
}  // namespace engine
