// The program on what a player's machine may hold in the game's folder and data: special files under the
// game's names, a folder another copy of the game holds, a data file the JSON reader refuses. Each ends in
// one clear message and a safe outcome, never a hang or an abort.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/screens/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = (fs::temp_directory_path() / ("porcelain-folder-" + std::to_string(::getpid()))).string();
    fs::remove_all(root);
    pref = root + "/pref";
    fs::create_directories(pref);
  }
  void TearDown() override {
    fs::permissions(pref, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }
  // The game, stopped after a minute whatever happens, so a hang fails the test instead of the run.
  screens::RunResult Run(std::vector<std::string> args, std::vector<std::string> prefix = {}) {
    std::vector<std::string> argv = prefix;
    argv.insert(argv.end(), {"/usr/bin/timeout", "60", PORCELAIN_BINARY_DIR "/porcelain"});
    argv.insert(argv.end(), args.begin(), args.end());
    return screens::RunProgram(argv, {"PORCELAIN_PREF_PATH=" + pref}, root + "/output.txt");
  }
  std::string root, pref;
};

TEST_F(SaveFolderTest, FifosNamedLikeTheSaveAndTheLogNeverHangTheStart) {
  ASSERT_EQ(::mkfifo((pref + "/data.vyk").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((pref + "/porcelain.log").c_str(), 0600), 0);
  const screens::RunResult r = Run({"--headless", "--frames", "100"});
  ASSERT_EQ(r.exit_code, 0) << r.output;  // timeout's 124 when it hung
  EXPECT_NE(r.output.find(pref + "/data.vyk is not a regular file"), std::string::npos) << r.output;
  // Both kept aside as they are, and the game writes its own files in their place.
  struct stat info {};
  ASSERT_EQ(::lstat((pref + "/data.vyk.unreadable-1").c_str(), &info), 0) << r.output;
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(::lstat((pref + "/porcelain.log.1").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(pref + "/data.vyk")));
  EXPECT_NE(ReadText(pref + "/porcelain.log").find("data.vyk is not a regular file"), std::string::npos);
}

// A folder the player cannot write (a read-only disk, a locked-down account). Root writes whatever the
// permissions say, so a test run as root runs the game as nobody.
TEST_F(SaveFolderTest, AReadOnlyFolderStartsTheGameFromItsSaveAndSaysOnceThatNothingIsSaved) {
  std::vector<std::string> as_player;
  if (::geteuid() == 0) {
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run the game as another user";
    as_player = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  struct Case {
    const char* label;
    bool with_save;
  };
  for (const Case c : {Case{"a saved game in it", true}, Case{"an empty folder", false}}) {
    SCOPED_TRACE(c.label);
    fs::permissions(pref, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(pref);
    fs::create_directories(pref);
    if (c.with_save) fs::copy_file(PORCELAIN_SOURCE_DIR "/tests/fixtures/reference/saves/d_short_lists.vyk", pref + "/data.vyk");
    fs::permissions(pref, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const std::string before = c.with_save ? ReadText(pref + "/data.vyk") : "";
    fs::permissions(root, fs::perms::all);  // the output file, written by the player's account
    const screens::RunResult r = Run({"--headless", "--frames", "100"}, as_player);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(Count(r.output, "the game's folder " + pref + " cannot be written: the game plays without saving"), 1u)
        << r.output;
    EXPECT_EQ(Count(r.output, "error:"), 0u) << r.output;
    if (c.with_save) {
      EXPECT_NE(r.output.find(pref + "/data.vyk\n"), std::string::npos) << "the save is read: " << r.output;
      EXPECT_EQ(ReadText(pref + "/data.vyk"), before);
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(pref)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, c.with_save ? std::vector<std::string>{"data.vyk"} : std::vector<std::string>{});
  }
}

TEST_F(SaveFolderTest, ASecondCopySaysTheGameIsAlreadyRunningAndTouchesNothing) {
  std::ofstream(pref + "/porcelain.log") << "the running copy's log\n";
  std::ofstream(pref + "/data.vyk") << "the running copy's save";
  // The running copy, as far as the second one can tell: it holds the folder.
  const int held = ::open(pref.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const screens::RunResult r = Run({"--headless", "--frames", "100"});
  ::close(held);
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_EQ(Count(r.output, "Porcelain is already running with the saved game in " + pref), 1u) << r.output;
  EXPECT_EQ(ReadText(pref + "/porcelain.log"), "the running copy's log\n");
  EXPECT_EQ(ReadText(pref + "/data.vyk"), "the running copy's save");
  EXPECT_FALSE(fs::exists(pref + "/porcelain.log.1"));

  // Once it has ended, the game starts.
  const screens::RunResult after = Run({"--headless", "--frames", "10"});
  EXPECT_EQ(after.exit_code, 0) << after.output;
}

TEST_F(SaveFolderTest, ANumberNoDoubleHoldsOrDeepNestingIsOneErrorOfTheDataCheckAndOfTheGame) {
  const std::string data = root + "/data";
  fs::create_directories(data + "/scenes");
  std::ofstream(data + "/build.json") << R"({"scenes": [{"index": 0, "path": "scenes/start.json"}]})";
  std::ofstream(data + "/scenes/start.json") << R"({"objects": [{"name": "Lamp", "position": [1e999, 0]}]})";
  // The data check describes a value it refuses; a value nested this deep once took the stack with it.
  fs::create_directories(data + "/prefabs");
  std::ofstream(data + "/prefabs/deep.json") << std::string(50000, '[') << std::string(50000, ']');
  const screens::RunResult check = Run({"--check-data", "--data", data});
  EXPECT_EQ(check.exit_code, 1) << check.output;  // not the abort's 134
  EXPECT_NE(check.output.find("scenes/start.json: not valid JSON"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("number overflow parsing '1e999'"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("prefabs/deep.json: not valid JSON (lists and objects nested more than 256 deep)"),
            std::string::npos)
      << check.output;
  const screens::RunResult game = Run({"--headless", "--frames", "10", "--data", data});
  EXPECT_EQ(game.exit_code, 1) << game.output;
  EXPECT_NE(game.output.find("scenes/start.json: not valid JSON"), std::string::npos) << game.output;
}

}  // namespace
