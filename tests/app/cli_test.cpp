// The program as a player or a designer runs it: the data check, a headless run, a bad command line, the
// installed game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// What one shell command left behind. The code starts at -1, which no exit status can be (they run
// from 0 to 255), so a command that never started cannot pass for one that exited with 0, 1 or 2.
struct Outcome {
  int code = -1;
  std::string output;
};

// Runs cmd through popen, reads until its output ends and then collects its status with pclose.
// Reading comes first because a command that writes more than the pipe holds would wait for a
// reader while pclose waited for the command. The pipe carries standard output only, so callers
// add 2>&1 to see errors too.
Outcome Shell(const std::string& cmd) {
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  const int status = pclose(p);
  // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512, which
  // WEXITSTATUS turns back into 2. An end by signal has no exit code and is reported as -1.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the program with pref_dir as its preference folder, so a test does not touch the saves of
// whoever runs it. The two paths are quoted here, but args goes in as written: it can hold several
// options, and callers quote the paths inside it themselves.
Outcome Porcelain(const std::string& args, const std::string& pref_dir,
                  const std::string& program = PORCELAIN_BINARY_DIR "/porcelain") {
  return Shell("PORCELAIN_PREF_PATH='" + pref_dir + "' '" + program + "' " + args + " 2>&1");
}

// Gives each test a folder of its own for saves, logs and settings, and deletes it afterwards. The
// process id in the name keeps test processes that run side by side apart; tests within one
// process can share the name because each TearDown clears the folder before the next SetUp.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pref = (std::filesystem::temp_directory_path() / ("porcelain-cli-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(pref);
  }
  void TearDown() override { std::filesystem::remove_all(pref); }
  std::string pref;
};

// Checks a fixture folder full of deliberate faults. Each message is looked for as a substring, so
// order and extra lines do not matter, and a fault added to the fixture is not tested until its
// message is listed here.
TEST_F(CliTest, CheckDataNamesEveryFaultWithItsFileAndJsonPathAndExitsOne) {
  const Outcome r = Porcelain("--check-data --data '" PORCELAIN_FIXTURES_DIR "/check_data/data'", pref);
  EXPECT_EQ(r.code, 1) << r.output;
  // Adjacent literals join, so a message split over two lines is still one entry; a comma left out
  // between entries would merge two messages into one that is never found.
  const char* expected[] = {
      "scenes/room.json: /objects/0 \"Door\"/components/1/fields/trigger: expected an object, but \"@no_such_object\" names "
      "no object",
      "scenes/room.json: /objects/0 \"Door\"/components/1/fields/index_event_door: flag index 5 is outside the list of 1",
      "scenes/room.json: /objects/1 \"Passage\"/components/0/fields/sise: unknown field \"sise\" of BoxCollider2D (did "
      "you mean \"size\"?)",
      "scenes/room.json: /objects/1 \"Passage\"/components/1/fields/index: scene 7 is not in the scene list",
      "scenes/room.json: 'Story' CinematicUi: phrase_eng has 1 entry for 2 pages",
      "scenes/room.json: 'Story' CinematicUi: images has 0 entries for 2 pages",
      "scenes/room.json: 'Story' CinematicUi: col has 1 entry for 2 pages",
      "scenes/room.json: 'Soul' Area8Event: phrase_italian has 1 entry for 2 pages",
      "scenes/room.json: 'Soul' Area8Event: col_list has 1 entry for 2 pages",
      "scenes/room.json: 'Mirror' MirrorDollRoom: phrase_italian has 1 entry for 2 pages",
      // A garden whose ghost game lacks what it needs while it runs.
      "scenes/garden.json: 'Game' Area10_1Puzzle: oleadas has no wave to send",
      "scenes/garden.json: 'Game' Area10_1Puzzle: instancer_points has no spawn point",
      "scenes/garden.json: 'Game' Area10_1Puzzle: no Light to mark the stump with",
      "scenes/garden.json: 'Game' Area10_1Puzzle: images has 2 error marks; the fifth error needs five",
      "scenes/garden.json: 'Game' Area10_1Puzzle: the stumps hold 3 apples for an apple_count of 20",
      "scenes/garden.json: 'Game' Area10_1Puzzle: pool 1's ghost is malo, the game takes bueno ghosts from it",
      "scenes/garden.json: 'Game' Area10_1Puzzle: the room defines no pool 2 of grey ghosts",
      "scenes/garden.json: 'Teo' Area10_1Event: col_list has 1 colour for 3 pages",
      "scenes/garden.json: the hand-over (RoxyBro) bursts pool 3, which the room does not define",
      // The dolls' clothing sets, read as the game reads them.
      "doll_clothes.json: /sets/0/skirt: the set \"rose\" has no skirt sprite",
      "doll_clothes.json: /sets/1/key: the key \"rose\" is used twice",
      // The start scene's lists against the names the code uses.
      "scenes/start.json: events: 1 entry, but the game names 60 (game/core/Progress.h)",
      "scenes/start.json: events/0: flag 0 'lamps solved' is labelled \"only flag\" here",
      // Every file of the folder is read, named or not; one the game has no reader for is refused, and one
      // that nothing names is reported.
      "animations/forgotten.json: /entry: no state \"sleep\"",
      "notes.txt: the game reads no file of this kind here, so nothing checks it",
      "note: animations/forgotten.json: no scene, prefab or other data file names it",
  };
  // EXPECT lets the loop go on, so one run names all the messages that are missing.
  for (const char* e : expected) EXPECT_NE(r.output.find(e), std::string::npos) << "missing: " << e << "\n" << r.output;
}

TEST_F(CliTest, TheGamesOwnDataIsCleanAndItsHouseIsPlayedThroughInOrder) {
  const Outcome r = Porcelain("--check-data", pref);
  EXPECT_EQ(r.code, 0) << r.output;
  // Positions in the output stand for the order of play: the heading has to come before the line
  // for room 2, and that one before the line for room 4.
  const size_t order = r.output.find("house: the order of play, from the start scene:");
  const size_t first_room = r.output.find("2 The Porcelain Vestibule, from 1 by New game");
  const size_t clock = r.output.find("4 The Room of the Stopped Clock, from 3 by 'PassageEast' ChangeScene");
  EXPECT_NE(order, std::string::npos) << r.output;
  EXPECT_LT(order, first_room) << r.output;
  EXPECT_LT(first_room, clock) << r.output;
}

TEST_F(CliTest, HeadlessRunOfTheStartSceneExitsZeroAndSavesANewGame) {
  // The frame limit makes the run end by itself. The test's folder starts without a save, so the
  // data.vyk found afterwards was written with no player input.
  const Outcome r = Porcelain("--headless --frames 100", pref);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(pref + "/data.vyk")) << r.output;
  EXPECT_TRUE(std::filesystem::exists(pref + "/porcelain.log"));
}

TEST_F(CliTest, VersionAndHelpAnswerAndExitZero) {
  const Outcome version = Porcelain("--version", pref);
  EXPECT_EQ(version.code, 0);
  // Compares the whole output, standard error included, so even one extra warning line fails the
  // test.
  EXPECT_EQ(version.output, "porcelain " PORCELAIN_VERSION "\n");
  const Outcome help = Porcelain("--help", pref);
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("usage: porcelain"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
}

TEST_F(CliTest, DescribeShowsATypesFieldsWithWhatTheyHoldTheirDefaultsAndMeanings) {
  // Inherited fields come first and say where they come from, as the loader reads them.
  const Outcome box = Porcelain("--describe BoxCollider2D", pref);
  EXPECT_EQ(box.code, 0) << box.output;
  // This type is compared in full, which pins the layout, the order of the fields and the
  // defaults; the cases below look for one phrase each.
  EXPECT_EQ(box.output,
            "BoxCollider2D : Collider2D\n"
            "  is_trigger: true or false = false [from Collider2D]\n"
            "      a trigger area: reports what enters, stays and leaves, and stops nothing\n"
            "  offset: [x, y] = [0, 0] [from Collider2D]\n"
            "      centre of the shape in the object's local space (scaled by the transform)\n"
            "  friction: a number = 0.4 [from Collider2D]\n"
            "      how much touching surfaces drag on each other (0 = ice)\n"
            "  bounciness: a number = 0 [from Collider2D]\n"
            "      0 = no bounce, 1 = full bounce\n"
            "  size: [x, y] = [1, 1]\n"
            "      full width and height in world units before scale\n");

  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  // The last case is a well-formed command that asks for an unknown name, so it exits with 1; 2 is
  // kept for a bad command line.
  const Case cases[] = {
      {"--describe", 0, "\nPlayer\n  speed: a number = "},                  // every type, the game's too
      {"--describe Player", 0, "index_sound_steps: a whole number = 9 (sound index)"},
      {"--describe JointMotor2D", 0, "JointMotor2D (a record: an object {field: value, ...} inside a field)"},
      {"--describe BodyType2D", 0, "\"dynamic\", \"kinematic\", \"static\""},
      {"--describe Animater", 1, "no component, record or enumeration is called \"Animater\" (did you mean \"Animator\"?)"},
  };
  for (const Case& c : cases) {
    const Outcome r = Porcelain(c.args, pref);
    EXPECT_EQ(r.code, c.code) << c.args;
    // The output is cut to 2000 characters in the failure message because a bare --describe lists
    // every type.
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output.substr(0, 2000);
  }
}

TEST_F(CliTest, ABadCommandLineSaysWhatIsWrongAndExitsTwo) {
  struct Case {
    const char* args;
    const char* says;
  };
  // The --screenshot case is a known option that is wrong only without its partner; the others
  // have a bad value or an unknown name.
  const Case cases[] = {
      {"--frames lots", "--frames needs a whole number"},
      {"--platform psp", "--platform is one of windows, android, ios, mac"},
      {"--wat", "unknown option \"--wat\""},
      {"--screenshot x.png", "--screenshot needs --frames N"},
      {"--renderer opengl", "--renderer is one of auto, software, accelerated"},
  };
  for (const Case& c : cases) {
    const Outcome r = Porcelain(c.args, pref);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST_F(CliTest, AnInstalledGameRunsFromItsOwnFoldersWithoutTheBuildFolder) {
  const std::string prefix = pref + "/installed";
  // Installing copies what is already built, so the build has to be complete before this test
  // runs. The prefix lies inside the test's folder and goes away with it.
  const Outcome install = Shell("cmake --install '" PORCELAIN_BINARY_DIR "' --prefix '" + prefix + "' 2>&1");
  // ASSERT ends the test here, since without an installed program the later checks would only
  // repeat this failure.
  ASSERT_EQ(install.code, 0) << install.output;
  const std::string program = prefix + "/bin/porcelain";
  // No --data is given, so the installed program has to find its data folder by itself.
  const Outcome check = Porcelain("--check-data", pref, program);
  EXPECT_EQ(check.code, 0) << check.output;
  EXPECT_NE(check.output.find("check-data: " + prefix + "/share/porcelain/data is clean"), std::string::npos)
      << "the installed data, not the source tree's: " << check.output;
  EXPECT_TRUE(std::filesystem::exists(prefix + "/share/porcelain/sounds/manifest.json"));
  EXPECT_TRUE(std::filesystem::exists(prefix + "/share/porcelain/assets/sprites"));
  const Outcome run = Porcelain("--headless --frames 100", pref, program);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(pref + "/data.vyk")) << run.output;
}

TEST_F(CliTest, NoDisplayIsOneClearMessageAndExitTwoNotAGameRunningUnseen) {
  // env -u removes the three variables for this one command, whatever the session running the
  // tests has set. SDL_VIDEODRIVER is among them because a value such as dummy would give SDL a
  // video driver that needs no display.
  const Outcome r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER PORCELAIN_PREF_PATH='" + pref +
                          "' '" PORCELAIN_BINARY_DIR "/porcelain' --frames 5 2>&1");
  // An exit with 0 means that a display was found after all, so the situation under test cannot be
  // produced here and the test is skipped, not failed.
  if (r.code == 0) GTEST_SKIP() << "this machine has a display SDL reaches without DISPLAY (a console GPU)";
  EXPECT_EQ(r.code, 2) << r.output;
  size_t lines = 0;
  // Each search starts one past the last hit, so a message printed twice counts as 2 and fails the
  // test.
  for (size_t p = r.output.find("no display available"); p != std::string::npos;
       p = r.output.find("no display available", p + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << r.output;
}

// A screenshot must come out the same on every machine: it opens the window at the defaults whatever the
// player's remembered window says, and leaves that file as it was.
TEST_F(CliTest, AScreenshotIgnoresAndKeepsThePlayersRememberedWindow) {
  const std::string prefs = pref + "/window.json";
  const std::string remembered = "{\"fullscreen\": false, \"width\": 640, \"height\": 360}\n";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program starts.
  std::ofstream(prefs) << remembered;
  const std::string png = pref + "/shot.png";
  // The dummy driver lets SDL open a window on a machine without a screen. Shell is called
  // directly because Porcelain has no parameter for a further variable.
  const Outcome r = Shell("SDL_VIDEODRIVER=dummy PORCELAIN_PREF_PATH='" + pref + "' '" PORCELAIN_BINARY_DIR
                          "/porcelain' --screenshot '" + png + "' --frames 3 2>&1");
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(png, std::ios::binary);
  // A PNG begins with 8 bytes of signature, 4 of chunk length and 4 of chunk type, so the width
  // starts at byte 16 and the height at byte 20; with 4 bytes each, 24 are enough.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // The stream also tests false after a short read, so a file of fewer than 24 bytes stops here as
  // well.
  ASSERT_TRUE(in) << "no PNG written";
  // PNG stores numbers with the highest byte first: the bytes 0, 0, 4, 0 give 4 << 8, which is
  // 1024.
  const auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  // The default 1280x720, fitted to SDL's dummy screen (1024x768): wider than the remembered 640 either way.
  EXPECT_GT(be32(16), 640) << "the default window, not the remembered one";
  // Multiplying crosswise avoids a rounded division: 1024x576 gives 9216 on both sides.
  EXPECT_EQ(be32(16) * 9, be32(20) * 16) << "the 16:9 picture";
  std::ifstream kept(prefs);
  const std::string after((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  // Compared as text, so rewriting the same values in another layout would fail too.
  EXPECT_EQ(after, remembered);
}

TEST_F(CliTest, AMissingDataFolderIsOneClearMessage) {
  const Outcome r = Porcelain("--headless --frames 1 --data /nonexistent", pref);
  // The command line itself is well formed, so the code is 1, as for faulty data, and not 2.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("the data folder /nonexistent has no build.json"), std::string::npos) << r.output;
}

}  // namespace
