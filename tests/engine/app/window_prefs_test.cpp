// The window as the player left it: written whole, read back, and a damaged or odd file never stops the
// window from opening.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/WindowPrefs.h"
#include "engine/core/Log.h"
#include "tests/support/FifoGuard.h"

namespace engine {
namespace {

// Saves and loads window preferences in a temporary folder and checks both the values returned and
// what was logged. A test puts a file, a FIFO, a link or nothing at the path, calls the loader or
// the saver, and reads the result. The log capture is shared state: set-up empties it, and tests
// that load several times empty it again where an earlier warning could be mistaken for a new one.
class WindowPrefsTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's folder. Tests in
  // one process reuse the same name, which works because TearDown removes the folder.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("porcelain-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "window.json").string();
    Log::SetQuiet(true);
    Log::SetCapture(20);
    Log::ClearCaptured();
  }
  void TearDown() override {
    Log::SetCapture(0);
    Log::SetQuiet(false);
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary, so the text is flushed and the file closed before the next
  // statement loads it.
  void Write(const std::string& text) { std::ofstream(path) << text; }
  static std::string ReadText(const std::string& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(WindowPrefsTest, WhatIsSavedIsReadBackAndNoFileMeansTheDefaultsQuietly) {
  const WindowPrefs first = LoadWindowPrefs(path);
  EXPECT_FALSE(first.fullscreen);
  EXPECT_EQ(first.width, 1280);
  EXPECT_EQ(first.height, 720);
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured();

  ASSERT_TRUE(SaveWindowPrefs(path, {true, 1600, 900}));
  const WindowPrefs back = LoadWindowPrefs(path);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_EQ(back.width, 1600);
  EXPECT_EQ(back.height, 900);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "the temporary file is renamed over the old one";
}

// Text that does not parse, or is not an object, loses everything and warns. Inside a valid object
// each value stands alone: a fullscreen of the wrong type falls back to false while the width of
// 1000 beside it is kept, and sizes out of range go to the nearest bound, both without a warning.
TEST_F(WindowPrefsTest, ADamagedOrOddFileGivesTheDefaultsOrKeepsWhatIsUsable) {
  struct Case {
    const char* text;
    bool fullscreen;
    int width, height;
    // Whether the log must name the file; checked both ways, so an unexpected warning fails too.
    bool warns;
  };
  const Case cases[] = {
      {"{\"fullscreen\": tru", false, 1280, 720, true},            // cut off mid-write by a crash
      {"[1, 2]", false, 1280, 720, true},                          // not an object
      {"{\"fullscreen\": \"yes\", \"width\": 1000}", false, 1000, 720, false},  // one odd value
      {"{\"width\": 5, \"height\": 99999}", false, 320, 16384, false},          // kept within bounds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    Log::ClearCaptured();
    const WindowPrefs p = LoadWindowPrefs(path);
    EXPECT_EQ(p.fullscreen, c.fullscreen);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(Log::Captured().find("window.json") != std::string::npos, c.warns) << Log::Captured();
  }
}

TEST_F(WindowPrefsTest, AFifoOrALinkUnderItsNameIsNeitherWaitedOnNorFollowed) {
  {
    // Opening a FIFO for reading normally blocks until something opens it for writing, which here
    // would hang the start of the program.
    test_support::FifoGuard fifo(path, /*for_reading=*/true);
    ASSERT_TRUE(fifo.made());
    Log::ClearCaptured();
    const WindowPrefs p = LoadWindowPrefs(path);
    EXPECT_FALSE(fifo.Done()) << "start-up waited on the FIFO";
    EXPECT_EQ(p.width, 1280);
    EXPECT_NE(Log::Captured().find(path + " is not a regular file"), std::string::npos) << Log::Captured();
  }
  // The name has to be free, since creating a symlink over an existing entry throws.
  std::filesystem::remove(path);
  // A link planted under the name or the temporary name: not read through, and never written through.
  const std::string victim = (dir / "victim").string();
  for (const std::string& link : {path, path + ".tmp"}) {
    SCOPED_TRACE(link);
    // 640 differs from the default 1280 and from the saved 1600, so a width read through the link
    // would be recognised.
    std::ofstream(victim) << "{\"width\": 640}";
    std::filesystem::create_symlink(victim, link);
    Log::ClearCaptured();
    EXPECT_EQ(LoadWindowPrefs(path).width, 1280) << "the link is not read through";
    ASSERT_TRUE(SaveWindowPrefs(path, {false, 1600, 900}));
    EXPECT_EQ(ReadText(victim), "{\"width\": 640}");
    // The loader has just refused a link, so reading 1600 shows that a regular file now stands
    // under the name.
    EXPECT_EQ(LoadWindowPrefs(path).width, 1600);
    std::filesystem::remove(path);
    // In the first round this is the same name as the line above; removing something that is
    // already gone is not an error.
    std::filesystem::remove(link);
  }
}

TEST_F(WindowPrefsTest, ANumberTooLargeForADoubleOrForAnIntGivesTheDefaultsOrTheLimit) {
  // Too large for a double, so the parse itself fails and the whole file is dropped, unlike the
  // integers below, which parse and are then limited.
  Write("{\"width\": 1e999}");
  EXPECT_EQ(LoadWindowPrefs(path).width, 1280);
  EXPECT_NE(Log::Captured().find("number overflow"), std::string::npos) << Log::Captured();
  // These are 2^32 + 320 and -2^32 + 720. Cut to 32 bits they would become a believable 320 by
  // 720, so the limits have to be applied before narrowing to int.
  Write("{\"width\": 4294967616, \"height\": -4294966576}");
  const WindowPrefs p = LoadWindowPrefs(path);
  EXPECT_EQ(p.width, 16384) << "not cut to its low 32 bits (320)";
  EXPECT_EQ(p.height, 180);
}

TEST_F(WindowPrefsTest, AFolderThatCannotBeWrittenIsOneWarningAndFalse) {
  // The parent folders do not exist, and saving does not create them.
  const std::string nowhere = (dir / "no" / "such" / "window.json").string();
  EXPECT_FALSE(SaveWindowPrefs(nowhere, {}));
  EXPECT_NE(Log::Captured().find("not remembered"), std::string::npos) << Log::Captured();
}

}  // namespace
}  // namespace engine
