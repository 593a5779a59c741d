// The log file in the player's folder: a new file each run with the last run's kept, nothing planted under
// its names written through, and a message repeated every step counted instead of filling the disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the static Log through whole open, write and close cycles in a scratch folder, then reads
// the files back to check their names and bytes. The fixture gives each test an empty folder with
// a log path in it, and keeps Log quiet meanwhile. Log is shared by the whole program, so teardown
// closes it and undoes the quiet mode. Files are compared only after CloseFile, which also writes
// the last repeat count.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::ScratchPath("log");
    fs::remove_all(dir);
    fs::create_directories(dir);
    log = dir + "/porcelain.log";
    Log::SetQuiet(true);
  }
  void TearDown() override {
    // Closing here covers a test that a failed ASSERT ended before its own CloseFile, and comes
    // before the folder is removed.
    Log::CloseFile();
    Log::SetQuiet(false);
    fs::remove_all(dir);
  }
  std::string dir, log;
};

TEST_F(LogFileTest, EachRunWritesANewLogAndKeepsTheLastRunsBesideIt) {
  // The second run moves the first log to .1; the third moves the second there in its place, so
  // one older run is kept.
  for (const char* run : {"first run", "second run", "third run"}) {
    ASSERT_TRUE(Log::OpenFile(log));
    Log::Info(run);
    Log::CloseFile();
  }
  EXPECT_EQ(ReadText(log), "third run\n");
  EXPECT_EQ(ReadText(log + ".1"), "second run\n");
  EXPECT_FALSE(fs::exists(log + ".new"));
}

TEST_F(LogFileTest, NothingPlantedUnderTheLogsNamesIsWrittenThroughOrWaitedOn) {
  const std::string victim = dir + "/victim";
  struct Case {
    const char* label;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"a link as the log", [&] { fs::create_symlink(victim, log); }},
      {"a link as the temporary file", [&] { fs::create_symlink(victim, log + ".new"); }},
      {"a link as the last run's log", [&] { fs::create_symlink(victim, log + ".1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The pass before left files under these names, and create_symlink throws when its name is
    // taken. Removing a link leaves its target alone.
    for (const char* name : {"", ".new", ".1"}) fs::remove(log + name);
    std::ofstream(victim) << "keep me";
    c.plant();
    ASSERT_TRUE(Log::OpenFile(log));
    Log::Error("a line for the log");
    Log::CloseFile();
    EXPECT_EQ(ReadText(victim), "keep me");
    // symlink_status looks at the name itself; status would follow a link to the victim and report
    // a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(log)));
    EXPECT_EQ(ReadText(log), "error: a line for the log\n") << "each file counts repeats afresh";
  }
}

TEST_F(LogFileTest, AFifoUnderTheLogsNameIsMovedAsideNotWaitedOn) {
  // Opening a FIFO to write waits for a reader that never comes.
  test_support::FifoGuard fifo(log, /*for_reading=*/false);
  ASSERT_TRUE(fifo.made());
  const bool opened = Log::OpenFile(log);
  EXPECT_FALSE(fifo.Done()) << "the log waited on the FIFO";
  ASSERT_TRUE(opened);
  Log::Info("a line");
  Log::CloseFile();
  EXPECT_EQ(ReadText(log), "a line\n");
}

TEST_F(LogFileTest, ALineRepeatedEveryStepIsWrittenThreeTimesThenCounted) {
  ASSERT_TRUE(Log::OpenFile(log));
  for (int step = 0; step < 1000; ++step) {
    Log::Error("Update of Lamp failed");
    if (step < 5) Log::Warning("a warning five times");
    if (step == 500) Log::Info("something else happens");
  }
  Log::CloseFile();
  // The two messages alternate, yet each keeps its own count. The error is written at calls 1 to
  // 3, then noted at calls 10, 100 and 1000, which are steps 9, 99 and 999; the other line at step
  // 500 resets nothing. Closing adds the warning's total of 5, which no note had given.
  const std::vector<std::string> expected = {
      "error: Update of Lamp failed",
      "warning: a warning five times",
      "error: Update of Lamp failed",
      "warning: a warning five times",
      "error: Update of Lamp failed",
      "warning: a warning five times",
      "error: Update of Lamp failed [10 times so far]",
      "error: Update of Lamp failed [100 times so far]",
      "something else happens",
      "error: Update of Lamp failed [1000 times so far]",
      "warning: a warning five times [5 times in all]",
  };
  EXPECT_EQ(Lines(ReadText(log)), expected);
}

}  // namespace
}  // namespace engine
