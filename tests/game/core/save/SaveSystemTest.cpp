// The save file on disk: where it is, what is logged, that a failed or interrupted save never costs the
// last good file, and that an unusable file is kept rather than lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "engine/core/Log.h"
#include "game/core/save/GameDataCodec.h"
#include "game/core/save/SaveSystem.h"
#include "game/core/save/SaveValidation.h"
#include "tests/game/core/save/SaveTestSupport.h"
#include "tests/support/FifoGuard.h"

using namespace save_test;
using game::LoadStatus;
using game::SaveSystem;

namespace {

// Splits the captured log at newlines, so a test can compare the whole log with a list of expected
// lines. An empty capture gives an empty vector, because the first getline already fails, and a
// newline at the end adds no empty entry.
std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  std::istringstream in(engine::Log::Captured());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// rfind with position 0 can match only at the very start of the line, so this is a starts-with
// test: a line that merely contains the prefix further on is not counted.
std::size_t CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The two states differ in all eight members, so data that came from the wrong save, or that mixes
// both, compares equal to neither. kState holds three flags, two values and items 2 and 5, at 0 h
// 12 m 7 s.
const game::GameData kState({true, false, true}, 4, 3, {0, 1}, {5, 0}, {2, 5}, {0, 12, 7}, false);
const game::GameData kLaterState({true, true, true}, 5, 1, {1, 0}, {5, 1}, {2, 5, 3}, {0, 15, 0}, true);

// kState with another play time, as a file.
std::vector<std::uint8_t> Encoded(std::vector<std::int32_t> play_time) {
  game::GameData d = kState;
  d.playTime = std::move(play_time);
  return game::EncodeGameData(d).bytes;
}

// Hands the record over member by member, in the order of the record's constructor. The result is
// false when the save was refused or failed, which many tests below expect, so callers must check
// it.
bool SaveState(const game::GameData& d) {
  return SaveSystem::SaveData(d.events_done, d.index_room, d.pos, d.look_dir, d.events_value, d.item_index,
                              d.playTime, d.postprocess);
}

// SaveSystem and Log are reached through static calls, so what one test sets would still hold in
// the next. SetUp therefore sets folder, syncing and log capture for each test, and TearDown
// undoes the folder and log settings. Every test starts with an empty folder of its own.
class SaveSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path means the folder could not be made. File("data.vyk") would then give
    // "/data.vyk", in the root of the file system, so the fatal check stops before the test body
    // runs.
    ASSERT_FALSE(folder_.Path().empty());
    SaveSystem::SetFolder(folder_.Path());
    // Set here for every test because one test switches it off and TearDown does not switch it
    // back.
    SaveSystem::SetSyncToDisk(true);
    engine::Log::SetQuiet(true);
    engine::Log::SetCapture(200);
  }
  void TearDown() override {
    engine::Log::SetCapture(0);
    engine::Log::SetQuiet(false);
    // Runs while the folder still exists: folder_ is destroyed after TearDown, so SaveSystem has
    // let go of the path before it is deleted.
    SaveSystem::SetFolder("");
  }
  std::string SavePath() const { return folder_.File("data.vyk"); }

  // A member rather than a local of SetUp, so the folder exists before SetUp and outlives
  // TearDown.
  TempFolder folder_;
};

}  // namespace

TEST_F(SaveSystemTest, NoFileLogsNoData) {
  const game::LoadResult result = SaveSystem::LoadData();
  EXPECT_EQ(result.status, LoadStatus::NoFile);
  EXPECT_FALSE(result.data.has_value());
  // Comparing the whole log also shows that a missing file, the normal case on a first start,
  // brings no warning or error with it.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"No data"});
}

TEST_F(SaveSystemTest, SavesToFolderSlashDataVykAndLoadsItBack) {
  EXPECT_EQ(SaveSystem::Path(), folder_.Path() + "/data.vyk");
  // Syncing may change only how the bytes reach the disk, not the result. The second pass saves
  // over the file of the first, so it also covers replacing an existing save.
  for (bool sync : {true, false}) {
    SaveSystem::SetSyncToDisk(sync);
    ASSERT_TRUE(SaveState(kState));
    EXPECT_EQ(ReadBytes(SavePath()), game::EncodeGameData(kState).bytes);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"data.vyk"});  // no temporary file left behind
    // Drops whatever the save logged, so the comparison below sees the lines of the load alone.
    engine::Log::ClearCaptured();
    const game::LoadResult result = SaveSystem::LoadData();
    ASSERT_EQ(result.status, LoadStatus::Loaded) << result.reason;
    EXPECT_EQ(result.data, kState);
    // A load that succeeds logs one line, and that line is the bare path.
    EXPECT_EQ(LogLines(), std::vector<std::string>{SavePath()});
  }
}

// The file depends on the state alone: if a time stamp or a running number went into it, the
// second file would differ from the first.
TEST_F(SaveSystemTest, SavingTwiceWritesIdenticalFiles) {
  ASSERT_TRUE(SaveState(kState));
  const std::vector<std::uint8_t> first = ReadBytes(SavePath());
  ASSERT_TRUE(SaveState(kState));
  EXPECT_EQ(ReadBytes(SavePath()), first);
}

// Each way of failing goes through the same steps: save a good file, break the folder, try to save
// another state, repair, then check that the old bytes are still there and exactly one error was
// logged.
TEST_F(SaveSystemTest, AFailedSaveKeepsTheOldFileAndLogsOneError) {
  struct Way {
    const char* label;
    std::function<bool()> break_folder;  // false when it cannot be done here
    std::function<void()> repair;
  };
  // The save writes under this name first, so blocking the name stops a save before it touches
  // data.vyk.
  const std::string temp = SavePath() + ".tmp";
  // A folder under the temporary name can be neither unlinked nor opened for writing as a file
  // can. In the read-only folder (mode 0500) no entry can be created or renamed. For root the
  // geteuid() test is false, so chmod is not even tried.
  const std::vector<Way> ways = {
      {"the temporary name is taken by a folder", [&] { return ::mkdir(temp.c_str(), 0700) == 0; },
       [&] { ::rmdir(temp.c_str()); }},
      // Permissions do not stop root, so this one is shown only when the tests run as a normal user.
      {"the folder is read-only", [&] { return ::geteuid() != 0 && ::chmod(folder_.Path().c_str(), 0500) == 0; },
       [&] { ::chmod(folder_.Path().c_str(), 0700); }},
  };
  for (const Way& way : ways) {
    // Saved again on each pass, so no case depends on what the one before it left behind.
    ASSERT_TRUE(SaveState(kState)) << way.label;
    const std::vector<std::uint8_t> before = ReadBytes(SavePath());
    if (!way.break_folder()) {
      way.repair();
      continue;
    }
    engine::Log::ClearCaptured();
    EXPECT_FALSE(SaveState(kLaterState)) << way.label;
    // Repaired before the checks, because the ASSERT below may leave the test early, and the next
    // pass needs a folder it can save into.
    way.repair();
    EXPECT_EQ(ReadBytes(SavePath()), before) << way.label;
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u) << way.label;
    // Only the start of the line is fixed. What follows the path, such as the cause, may differ
    // between the two ways.
    EXPECT_EQ(lines[0].rfind("error: cannot save the game to " + SavePath(), 0), 0u) << lines[0];
    EXPECT_EQ(SaveSystem::LoadData().data, kState) << way.label;
  }
}

// The new file takes the old one's name in one step: a reader that opened the old file before the save
// (the cloud upload, a copy the player is making) still reads it whole, never half of each.
TEST_F(SaveSystemTest, ASaveReplacesTheFileWholeUnderAnOpenReader) {
  // The reader has to open a complete old file, whose bytes are noted here for the comparison at
  // the end.
  ASSERT_TRUE(SaveState(kState));
  const std::vector<std::uint8_t> old_bytes = ReadBytes(SavePath());
  // Unbuffered, byte by byte, so nothing of the old file is read ahead before the save.
  const int reader = ::open(SavePath().c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  std::uint8_t byte = 0;
  ASSERT_EQ(::read(reader, &byte, 1), 1);  // the reader is under way
  // Starts with the byte already read, so that read_on can be compared with the old file from its
  // first byte to its last.
  std::vector<std::uint8_t> read_on{byte};

  // An open descriptor stays with the file it opened, even after another file takes over the name.
  // Had the save truncated and rewritten data.vyk in place, the reads below would return new bytes
  // or end early.
  ASSERT_TRUE(SaveState(kLaterState));
  while (::read(reader, &byte, 1) == 1) read_on.push_back(byte);
  ::close(reader);
  EXPECT_EQ(read_on, old_bytes) << "the open reader saw the old file change under it";
  EXPECT_EQ(SaveSystem::LoadData().data, kLaterState) << "a reader opening it now reads the new one";
}

TEST_F(SaveSystemTest, ALeftoverTemporaryFileIsReplacedNotWrittenThrough) {
  // An interrupted save may leave data.vyk.tmp behind; whatever it is, saving must not write into it.
  const std::string victim = folder_.File("victim");
  WriteText(victim, "keep me");
  // The temporary name is now a link to the victim. Opening it for writing in the usual way would
  // follow the link and destroy the victim's text, so the save must remove the link and create a
  // file of its own.
  ASSERT_EQ(::symlink(victim.c_str(), (SavePath() + ".tmp").c_str()), 0);
  ASSERT_TRUE(SaveState(kState));
  EXPECT_EQ(ReadText(victim), "keep me");
  EXPECT_EQ(SaveSystem::LoadData().data, kState);
  // Names() is sorted, so the list is exact: the link is gone and nothing else was left.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"data.vyk", "victim"}));
}

TEST_F(SaveSystemTest, NothingIsReadOrWrittenWithoutAFolder) {
  // Undoes the folder that SetUp chose, leaving SaveSystem with no place to save.
  SaveSystem::SetFolder("");
  EXPECT_FALSE(SaveState(kState));
  EXPECT_EQ(SaveSystem::LoadData().status, LoadStatus::NoFile);
  // The log has not been cleared since SetUp, so the two errors are the total for the one save and
  // the one load above.
  EXPECT_EQ(CountStartingWith(LogLines(), "error: "), 2u);
  // An empty folder joined with "/data.vyk.tmp" would name a file in the root of the file system;
  // nothing may be made there.
  EXPECT_FALSE(std::filesystem::exists("/data.vyk.tmp"));
}

// Every case builds one bad file, loads it with its own limits and checks four things: the status,
// that no data comes back, the reason with its warning in the log, and that reading did not change
// the file.
TEST_F(SaveSystemTest, UnusableFilesAreReportedWithAReason) {
  const std::vector<std::uint8_t> fixture = ReadBytes(SharedSave("d_short_lists.vyk"));
  struct Case {
    const char* label;
    std::function<void()> make;
    // The fields are the number of flags, of values and of catalogue items, then a test for valid
    // rooms. Empty braces leave these limits unset, so only the record itself is checked.
    game::SaveLimits limits;
    const char* reason;
    // The default suits files that cannot be decoded at all. Cases whose file decodes but does not
    // fit the game name kUnfit instead.
    LoadStatus status = LoadStatus::Unusable;
  };
  constexpr LoadStatus kUnfit = LoadStatus::CannotContinue;  // a saved game, but not one this game can go on with
  const auto only_rooms_2_to_4 = [](std::int32_t room) { return room >= 2 && room <= 4; };
  // The fixture has three flags, so {2, 2, 6} refuses it for one flag too many. With {3, 2, 5} the
  // flags pass, but a catalogue of 5 items has the numbers 0 to 4, so held item 5 is refused. The
  // oversized file is one byte past the limit, and its reason must speak of the size, not of its
  // content.
  const std::vector<Case> cases = {
      {"text", [&] { WriteText(SavePath(), "hello"); }, {}, "serialization header"},
      {"truncated", [&] { WriteBytes(SavePath(), {fixture.begin(), fixture.end() - 10}); }, {}, "stream ends"},
      {"too large", [&] { WriteBytes(SavePath(), std::vector<std::uint8_t>(SaveSystem::kMaxFileBytes + 1)); }, {},
       "bytes, more than the"},
      {"a folder", [&] { std::filesystem::create_directory(SavePath()); }, {}, "not a regular file"},
      {"a link", [&] { std::filesystem::create_symlink(SharedSave("d_short_lists.vyk"), SavePath()); }, {},
       "is a symbolic link, which is not followed"},
      {"too many flags for the game", [&] { WriteBytes(SavePath(), fixture); }, {2, 2, 6},
       "3 progress flags but the game has 2", kUnfit},
      {"item outside the catalogue", [&] { WriteBytes(SavePath(), fixture); }, {3, 2, 5}, "the number 5", kUnfit},
      {"look_dir of one entry", [&] { WriteBytes(SavePath(), ReadBytes(OwnSave("short_look_dir.vyk"))); }, {},
       "look_dir needs 2 entries", kUnfit},
      {"a room the scene list does not have", [&] { WriteBytes(SavePath(), fixture); },
       {60, 2, 12, [](std::int32_t room) { return room != 4; }}, "build index 4, is not in this game's scene list",
       kUnfit},
      {"sixty seconds", [&] { WriteBytes(SavePath(), Encoded({0, 12, 60})); }, {60, 2, 12, only_rooms_2_to_4},
       "the play time 0 h 12 m 60 s is not a time the clock can show", kUnfit},
  };
  for (const Case& c : cases) {
    // The last case may have left a file, a folder or a link here. remove_all deals with all
    // three, and on a link it deletes just the link, not the shared fixture it points to.
    std::filesystem::remove_all(SavePath());
    c.make();
    // symlink_status looks at the link itself. The link and folder cases thus count as no file and
    // skip the byte comparison, which makes sense only for a regular file.
    const bool file = std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath()));
    const std::vector<std::uint8_t> before = file ? ReadBytes(SavePath()) : std::vector<std::uint8_t>{};
    engine::Log::ClearCaptured();
    const game::LoadResult result = SaveSystem::LoadData(c.limits);
    EXPECT_EQ(result.status, c.status) << c.label;
    EXPECT_FALSE(result.data.has_value()) << c.label;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << c.label << ": " << result.reason;
    // The status also decides the wording of the warning: a file that decodes "cannot be
    // continued", any other "cannot be used".
    const std::string says = c.status == kUnfit ? " cannot be continued: " : " cannot be used: ";
    EXPECT_EQ(CountStartingWith(LogLines(), "warning: the saved game " + SavePath() + says), 1u) << c.label;
    if (file) {
      EXPECT_EQ(ReadBytes(SavePath()), before) << c.label << ": reading leaves the file as it is";
    }
  }
  // The same file fits a game with bigger lists.
  WriteBytes(SavePath(), fixture);
  // Three flags fit in 60 and item 5 lies below 12. No room test is given, so room 4 passes
  // unchecked.
  EXPECT_EQ(SaveSystem::LoadData(game::SaveLimits{60, 2, 12}).status, LoadStatus::Loaded);
}

// With 1 and 3 taken, the first file goes to the gap at 2. The second finds 1 to 3 taken and goes
// to 4, so the lowest free number is used.
TEST_F(SaveSystemTest, KeepingAsideNeverReplacesAnEarlierFile) {
  WriteText(folder_.File("data.vyk.unreadable-1"), "first");
  WriteText(folder_.File("data.vyk.unreadable-3"), "third");
  WriteText(SavePath(), "broken A");
  EXPECT_EQ(SaveSystem::KeepUnusableAside("reason A"), folder_.File("data.vyk.unreadable-2"));
  WriteText(SavePath(), "broken B");
  EXPECT_EQ(SaveSystem::KeepUnusableAside("reason B"), folder_.File("data.vyk.unreadable-4"));

  EXPECT_EQ(ReadText(folder_.File("data.vyk.unreadable-1")), "first");
  EXPECT_EQ(ReadText(folder_.File("data.vyk.unreadable-2")), "broken A");
  EXPECT_EQ(ReadText(folder_.File("data.vyk.unreadable-3")), "third");
  EXPECT_EQ(ReadText(folder_.File("data.vyk.unreadable-4")), "broken B");
  // The file was moved, not copied: its old name is free for the next save.
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  const std::vector<std::string> lines = LogLines();
  // One line for each file kept. The first must give both the new name and the caller's reason, so
  // that a player can find the file.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(folder_.File("data.vyk.unreadable-2")), std::string::npos);
  EXPECT_NE(lines[0].find("reason A"), std::string::npos);

  // Nothing to keep: one error, nothing made.
  EXPECT_EQ(SaveSystem::KeepUnusableAside("gone"), std::nullopt);
  EXPECT_EQ(CountStartingWith(LogLines(), "error: cannot keep"), 1u);
  // Still the four numbered files: the failed call neither made nor removed one.
  EXPECT_EQ(folder_.Names().size(), 4u);
}

TEST_F(SaveSystemTest, AnUnusableFileIsKeptBeforeTheNextSaveReplacesIt) {
  // Even if the caller resets and saves without keeping the file itself, it is not lost.
  WriteText(SavePath(), "not a save");
  // This load finds the file unusable; the save that follows must then move it away before putting
  // a new data.vyk in place.
  ASSERT_EQ(SaveSystem::LoadData().status, LoadStatus::Unusable);
  ASSERT_TRUE(SaveState(kState));
  EXPECT_EQ(ReadText(folder_.File("data.vyk.unreadable-1")), "not a save");
  EXPECT_EQ(SaveSystem::LoadData().data, kState);
  // Once kept, later saves just replace the file.
  ASSERT_TRUE(SaveState(kLaterState));
  // The second save made no unreadable-2, because the file it replaced was a good one.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"data.vyk", "data.vyk.unreadable-1"}));
}

TEST_F(SaveSystemTest, AnUnusableFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  // Every name the file could be kept under is taken, so keeping it aside fails.
  for (int n = 1; n <= 10000; ++n) {
    // The loop relies on 10000 being the last number tried: with a higher limit the saves below
    // would find a free name and succeed. Each descriptor is closed at once, as that many open
    // files would exceed the usual limit of a process.
    const int fd = ::open(folder_.File("data.vyk.unreadable-" + std::to_string(n)).c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  WriteText(SavePath(), "a save this version cannot read");
  ASSERT_EQ(SaveSystem::LoadData().status, LoadStatus::Unusable);
  engine::Log::ClearCaptured();
  // All three saves must fail, yet the log below holds one line, so the failure is remembered and
  // not reported on each attempt.
  for (int save = 0; save < 3; ++save) EXPECT_FALSE(SaveState(kState)) << "save " << save;
  EXPECT_EQ(ReadText(SavePath()), "a save this version cannot read");
  EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 1u) << "one error, then the game plays on from memory";
  EXPECT_EQ(lines[0].rfind("error: cannot keep the unusable saved game " + SavePath() + " aside", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("the game plays on without saving"), std::string::npos) << lines[0];
  // Lets a caller learn why saving is off without reading the log.
  EXPECT_EQ(SaveSystem::Block(), game::SaveBlock::UnusableNotKept);

  // A new folder (or a new run) starts afresh.
  SaveSystem::SetFolder(folder_.Path());
  // Setting the folder clears the block even though the path is the same as before.
  EXPECT_EQ(SaveSystem::Block(), game::SaveBlock::None);
}

TEST_F(SaveSystemTest, AReadOnlyFolderIsReadAndNeverWrittenAndSaysNothingPerSave) {
  ASSERT_TRUE(SaveState(kState));
  const std::vector<std::uint8_t> before = ReadBytes(SavePath());
  // Only the flag says read-only; the permissions still allow writing. What follows therefore
  // tests that SaveSystem obeys the flag, not that the system refuses the write. The first save
  // above needed a writable folder.
  SaveSystem::SetFolder(folder_.Path(), /*writable=*/false);
  EXPECT_EQ(SaveSystem::Block(), game::SaveBlock::ReadOnlyFolder);
  EXPECT_EQ(SaveSystem::LoadData().data, kState);
  engine::Log::ClearCaptured();
  EXPECT_FALSE(SaveState(kLaterState));
  EXPECT_FALSE(SaveState(kLaterState));
  EXPECT_EQ(ReadBytes(SavePath()), before);
  EXPECT_TRUE(LogLines().empty()) << "the start-up said it once";
  // Even an unusable file is left alone: nothing is renamed in a folder that cannot be written.
  WriteText(SavePath(), "broken");
  ASSERT_EQ(SaveSystem::LoadData().status, LoadStatus::Unusable);
  EXPECT_FALSE(SaveState(kState));
  // A single name proves both points: the broken file was not renamed, and no temporary file was
  // made.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"data.vyk"});
}

TEST_F(SaveSystemTest, AFifoNamedLikeTheSaveIsUnusableAtOnceAndKeptAside) {
  {
    // A plain open of a FIFO for reading waits until somebody opens it for writing, which could
    // hang the game at start-up. The inner block ends the guard before the save below.
    test_support::FifoGuard fifo(SavePath(), /*for_reading=*/true);
    ASSERT_TRUE(fifo.made());
    const game::LoadResult result = SaveSystem::LoadData();
    EXPECT_FALSE(fifo.Done()) << "the read waited on the FIFO";
    EXPECT_EQ(result.status, LoadStatus::Unusable);
    EXPECT_NE(result.reason.find("is not a regular file"), std::string::npos) << result.reason;
  }
  ASSERT_TRUE(SaveState(kState));
  struct stat info {};
  // lstat reads the type without opening the FIFO, so the check itself cannot block.
  ASSERT_EQ(::lstat(folder_.File("data.vyk.unreadable-1").c_str(), &info), 0);
  // The kept entry is still a FIFO, so it was renamed; copying its content would have given a
  // regular file or waited for data.
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(SaveSystem::LoadData().data, kState);
}

TEST_F(SaveSystemTest, ASaveThatCannotBeContinuedIsKeptAsideByTheFirstSaveOverIt) {
  // Sixty seconds decodes without trouble but is no time the clock can show, so the file is intact
  // and still refused.
  WriteBytes(SavePath(), Encoded({0, 12, 60}));
  const std::vector<std::uint8_t> refused = ReadBytes(SavePath());
  // Unset limits are enough here, since the play time is checked without any list sizes.
  ASSERT_EQ(SaveSystem::LoadData(game::SaveLimits{}).status, LoadStatus::CannotContinue);
  ASSERT_TRUE(SaveState(kState));
  // A save the game cannot continue gets the same treatment and the same name pattern as an
  // unreadable one, with every byte kept.
  EXPECT_EQ(ReadBytes(folder_.File("data.vyk.unreadable-1")), refused);
  EXPECT_EQ(SaveSystem::LoadData().data, kState);
}
