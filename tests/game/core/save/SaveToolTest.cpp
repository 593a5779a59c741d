// porcelain-save, run as the program it is: dump and write agree with the fixtures, and bad input
// exits 1 with one message and writes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "game/core/save/GameDataCodec.h"
#include "tests/game/core/save/SaveTestSupport.h"

using namespace save_test;

namespace {

// exit_code stays -1 when the tool could not be started or waited for, or was ended by a signal,
// so a crash matches neither the 0 nor the 1 that tests expect.
struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs the tool with args, feeding input on standard input; no shell is involved.
ToolRun RunTool(const TempFolder& scratch, const std::vector<std::string>& args, const std::string& input = "") {
#ifndef PORCELAIN_SAVE_TOOL
  ADD_FAILURE() << "the porcelain-save path is not known to this build";
  return {};
#else
  // Files stand in for pipes: the tool can write any amount to both outputs without blocking, and
  // the parent reads them after it has ended.
  const std::string in_path = scratch.File(".stdin"), out_path = scratch.File(".stdout"), err_path = scratch.File(".stderr");
  WriteText(in_path, input);
  std::vector<std::string> argv_storage = {PORCELAIN_SAVE_TOOL};
  argv_storage.insert(argv_storage.end(), args.begin(), args.end());
  // execv wants an array of pointers ending in a null pointer. These point into argv_storage, so
  // that vector must not change from here on.
  std::vector<char*> argv;
  for (auto& a : argv_storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit ends the child without running the test program's exit handlers or flushing its copied
    // buffers, which could print test output twice. The codes 126 and 127 keep a failed start
    // apart from the tool's own exit 1.
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ToolRun run;
  int status = 0;
  // Waits for the child before its output files are read, or they might still be incomplete.
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.out = ReadText(out_path);
  run.err = ReadText(err_path);
  // Removed so that a test listing the scratch folder finds only what it or the tool put there.
  for (const auto& p : {in_path, out_path, err_path}) ::unlink(p.c_str());
  return run;
#endif
}

// Counts newline characters, so a last line without one is not counted: a message must end in a
// newline to give 1.
std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(SaveTool, DumpPrintsTheFixtureJson) {
  TempFolder scratch;
  const std::vector<std::pair<std::string, std::string>> files = {
      {SharedSave("a_fresh_new_game.vyk"), SharedSave("a_fresh_new_game.json")},
      {SharedSave("d_short_lists.vyk"), SharedSave("d_short_lists.json")},
      {OwnSave("reordered_other_ids.vyk"), OwnSave("reordered_other_ids.json")},
  };
  for (const auto& [vyk, json] : files) {
    const ToolRun run = RunTool(scratch, {"dump", vyk});
    EXPECT_EQ(run.exit_code, 0) << vyk << ": " << run.err;
    // The fixture files have no newline at the end, while dump prints one after the JSON.
    EXPECT_EQ(run.out, ReadText(json) + "\n") << vyk;
    EXPECT_EQ(run.err, "") << vyk;
  }
}

TEST(SaveTool, WriteFromTheFixtureJsonGivesTheFixtureBytes) {
  TempFolder scratch;
  for (const char* stem : {"a_fresh_new_game", "d_short_lists"}) {
    const std::string target = scratch.File(std::string(stem) + ".vyk");
    // The JSON arrives on standard input; the only file named on the command line is the target.
    const ToolRun run = RunTool(scratch, {"write", target}, ReadText(SharedSave(std::string(stem) + ".json")));
    EXPECT_EQ(run.exit_code, 0) << stem << ": " << run.err;
    EXPECT_EQ(ReadBytes(target), ReadBytes(SharedSave(std::string(stem) + ".vyk"))) << stem;
    // And back again.
    const ToolRun dump = RunTool(scratch, {"dump", target});
    EXPECT_EQ(dump.out, ReadText(SharedSave(std::string(stem) + ".json")) + "\n") << stem;
  }
}

TEST(SaveTool, BadInputExitsOneAndWritesNothing) {
  TempFolder scratch;
  const std::string good = ReadText(SharedSave("d_short_lists.json"));
  // Changes the first match only. If the text is not in the fixture, find returns npos and replace
  // throws, so an edited fixture stops the test instead of letting unchanged, good input through.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each input breaks one rule. For the numbers: 2147483648 is one more than a 32-bit integer
  // holds, 1e39 passes the largest float (about 3.4e38), and 1e999 passes the largest double
  // (about 1.8e308). 0x3f800000 is the bit pattern of 1.0, so calling it a NaN must be refused.
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"empty input", ""},
      {"not JSON", "{\"events_done\": ["},
      {"not an object", "[1, 2]"},
      {"missing key", replaced("\"pos\": 3,", "")},
      {"unknown key", replaced("\"pos\": 3,", "\"pos\": 3, \"extra\": 1,")},
      {"room as a float", replaced("\"index_room\": 4", "\"index_room\": 4.5")},
      {"room past 32 bits", replaced("\"index_room\": 4", "\"index_room\": 2147483648")},
      {"flag as a number", replaced("true,", "1,")},
      {"postprocess as a string", replaced("\"postprocess\": false", "\"postprocess\": \"no\"")},
      {"look_dir entry as text", replaced("1.0", "\"up\"")},
      {"look_dir past a float", replaced("1.0", "1e39")},
      {"look_dir as a number no double holds", replaced("1.0", "1e999")},
      {"look_dir as a word that is no float", replaced("1.0", "\"nan\"")},
      {"look_dir as the bits of a number", replaced("1.0", "\"NaN:0x3f800000\"")},
  };
  // Every input is also written over a good save, since refusing to create a file and leaving an
  // existing one alone are separate promises.
  const std::string existing = scratch.File("existing.vyk");
  WriteBytes(existing, ReadBytes(SharedSave("a_fresh_new_game.vyk")));
  for (const auto& [label, input] : inputs) {
    const std::string fresh = scratch.File("fresh.vyk");
    const ToolRun run = RunTool(scratch, {"write", fresh}, input);
    EXPECT_EQ(run.exit_code, 1) << label;
    EXPECT_EQ(Lines(run.err), 1u) << label << ": " << run.err;
    EXPECT_EQ(run.err.rfind("porcelain-save: ", 0), 0u) << label << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(fresh)) << label;

    EXPECT_EQ(RunTool(scratch, {"write", existing}, input).exit_code, 1) << label;
    EXPECT_EQ(ReadBytes(existing), ReadBytes(SharedSave("a_fresh_new_game.vyk"))) << label;
  }
  // Checked after all the runs: neither a target nor a temporary file was left by any of them.
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"existing.vyk"});
}

TEST(SaveTool, DumpOfAnythingButASaveExitsOne) {
  TempFolder scratch;
  const std::vector<std::uint8_t> fixture = ReadBytes(SharedSave("d_short_lists.vyk"));
  WriteText(scratch.File("text.vyk"), "hello");
  // The first 200 bytes start like a real save, so the tool has to notice the missing end rather
  // than a wrong beginning.
  WriteBytes(scratch.File("cut.vyk"), {fixture.begin(), fixture.begin() + 200});
  for (const std::string& file : {scratch.File("text.vyk"), scratch.File("cut.vyk"), scratch.File("absent.vyk")}) {
    const ToolRun run = RunTool(scratch, {"dump", file});
    EXPECT_EQ(run.exit_code, 1) << file;
    EXPECT_EQ(run.out, "") << file;
    EXPECT_EQ(Lines(run.err), 1u) << file << ": " << run.err;
  }
  // No command, a command without its file, an unknown command and one argument too many: each
  // must get the usage text.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"dump"}, {"show", "x"}, {"write", "a", "b"}}) {
    const ToolRun run = RunTool(scratch, args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("usage: porcelain-save"), std::string::npos);
  }
}

// Every value the file can hold comes back from dump through write as it was, bit for bit: NaN of any bits
// and the infinities (which JSON has no numbers for), the sign of zero, the smallest and largest floats,
// both ends of every integer, records the game itself would refuse (with a note, as dump gives).
TEST(SaveTool, EveryRecordTheFormatHoldsComesBackFromDumpThroughWrite) {
  TempFolder scratch;
  // Builds a float from its exact bits, because no literal can choose the payload or sign of a
  // NaN.
  const auto f = [](std::uint32_t bits) { return std::bit_cast<float>(bits); };
  const float inf = std::numeric_limits<float>::infinity();
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* label;
    game::GameData data;
    // Says whether the tool should add its note. The record is written either way.
    bool game_refuses;
  };
  // The case with zeros and extreme floats is accepted: its first two directions are finite, and
  // extra entries do no harm. "Nothing at all" is refused because look_dir and playTime are too
  // short, and the integer ends bring a negative item and an impossible play time.
  const std::vector<Case> cases = {
      {"a NaN facing", game::GameData({true}, 2, 0, {std::numeric_limits<float>::quiet_NaN(), 0}, {}, {}, {0, 0, 0}, true),
       true},
      {"NaNs of other bits", game::GameData({}, 2, 0, {f(0xFFC00000), f(0x7F800001), f(0xFFFFFFFF)}, {}, {}, {0, 0, 0}, false),
       true},
      {"both infinities", game::GameData({}, 2, 0, {inf, -inf}, {}, {}, {0, 0, 0}, false), true},
      {"zeros of both signs, the smallest and largest floats",
       game::GameData({}, 2, 0, {-0.0f, 0.0f, f(0x00000001), -f(0x00000001), std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(), std::numeric_limits<float>::min(), 0.1f},
                      {}, {}, {0, 0, 0}, false),
       false},
      {"both ends of every integer", game::GameData({false, true}, lo, hi, {0, 1}, {lo, hi}, {lo, hi}, {hi, lo, 0}, true),
       true},
      {"nothing at all", game::GameData({}, 0, 0, {}, {}, {}, {}, false), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string original = scratch.File("original.vyk"), back = scratch.File("back.vyk");
    WriteBytes(original, game::EncodeGameData(c.data).bytes);
    const ToolRun dump = RunTool(scratch, {"dump", original});
    ASSERT_EQ(dump.exit_code, 0) << dump.err;
    // The JSON library prints NaN and infinity as null when they are given as plain numbers, which
    // would lose which of them it was.
    EXPECT_EQ(dump.out.find("null"), std::string::npos) << dump.out;
    const ToolRun write = RunTool(scratch, {"write", back}, dump.out);
    ASSERT_EQ(write.exit_code, 0) << write.err;
    // Bytes are compared instead of records, because a NaN never equals itself and -0.0 equals
    // 0.0: comparing floats would fail good results and miss a lost sign.
    EXPECT_EQ(ReadBytes(back), ReadBytes(original));
    // Compared with the expected flag, so a note that appears without cause fails just like one
    // that is missing.
    EXPECT_EQ(write.err.find("note: the game would not load this file") != std::string::npos, c.game_refuses)
        << write.err;
    EXPECT_EQ(write.err, dump.err) << "write notes what dump notes";
  }
}

