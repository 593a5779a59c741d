// A new game as the real program shows it: porcelain, in a window under Xvfb with no saved game, is played a
// recording of the menu's New game, and its screenshot a few seconds later is the introduction's first
// page: its picture in the frame, its text typed under it and the next button, over everything of the room.
// Regions are in 1920x1080 reference pixels (data/prefabs/cinematics/overlay.json lays the page out).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/RecordingFormat.h"
#include "tests/screens/ProgramRun.h"
#include "tests/screens/ScreenPicture.h"

namespace {

namespace fs = std::filesystem;
using screens::RefRect;
using screens::RegionStats;

constexpr int kFrames = 300;          // at 1/60 s: the menu at 1 s, New game, then page 1 typed to its end
constexpr int kNewGameFrame = 90;     // the menu's first selection is New game
// The picture of page 1 (the ward at night), inside the frame's opening.
constexpr RefRect kPicture{400, 72, 1120, 616};
// Its moonlit window: snow and the moon, the brightest part of the picture.
constexpr RefRect kMoonWindow{504, 126, 250, 320};
// The two lines of page 1's text, and the empty third line under them.
constexpr RefRect kTextLines{392, 770, 1136, 100};
constexpr RefRect kBelowText{392, 890, 1136, 70};
// The next button.
constexpr RefRect kNext{1600, 884, 128, 128};

std::string Describe(const RegionStats& s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "rgb (%.1f, %.1f, %.1f) luminance %.1f sd %.1f bright %.3f over %d pixels", s.r,
                s.g, s.b, s.lum, s.lum_sd, s.bright, s.pixels);
  return buf;
}

// A recording of a player who waits for the menu and presses the action button once.
void WriteNewGameRecording(const std::string& path) {
  namespace rec = engine::input_detail;
  std::vector<uint8_t> bytes;
  rec::ByteWriter w(bytes);
  w.Bytes(rec::kRecordingMagic, sizeof rec::kRecordingMagic);
  w.U32(rec::kRecordingVersion);
  w.U64(1);
  w.F64(1.0 / 60);
  w.U16(0);  // no axes
  w.U16(1);
  w.Name("AButton");
  for (uint32_t frame = 0; frame < kFrames + 10; ++frame) {
    const bool down = frame == kNewGameFrame || frame == kNewGameFrame + 1;
    w.U32(frame);
    w.U8(down ? 1 : 0);
    uint8_t flags = frame == kNewGameFrame ? rec::kFlagAnyKeyDown : 0;
    if (frame == 0) flags |= rec::kFlagControllers;
    w.U8(flags);
    w.U8(0);              // no pointers
    if (frame == 0) w.U8(0);  // no controllers
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(IntroductionScreenshot, ANewGameShowsThePagesPictureItsTypedTextAndTheNextButton) {
  const std::string xvfb = screens::FindOnPath("xvfb-run");
  if (xvfb.empty())
    GTEST_SKIP() << "xvfb-run is not on PATH: the screen tests need Xvfb (install it with tools/setup/setup.sh --tests)";
  const std::string program = std::string(PORCELAIN_BINARY_DIR) + "/porcelain";
  ASSERT_EQ(::access(program.c_str(), X_OK), 0) << "the program " << program << " is not built";
  std::error_code ec;
  const std::string dir = (fs::temp_directory_path(ec) / ("porcelain-intro-" + std::to_string(::getpid()))).string();
  fs::remove_all(dir, ec);
  fs::create_directories(dir + "/pref", ec);
  const std::string recording = dir + "/new_game.rec", png = dir + "/introduction.png";
  WriteNewGameRecording(recording);

  const screens::RunResult run = screens::RunReplayShot(
      {.xvfb = xvfb, .program = program, .dir = dir, .recording = recording, .png = png, .frames = kFrames,
       .display_offset = 2000});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  screens::ScreenPicture p;
  std::string error;
  ASSERT_TRUE(p.Load(png, error)) << error;
  SCOPED_TRACE("picture in " + png);

  // The page's picture fills the frame: a night scene with detail in it, not the dark room, not a blank.
  const RegionStats picture = p.Region(kPicture);
  EXPECT_GT(picture.lum_sd, 15) << Describe(picture);
  EXPECT_GT(picture.lum, 25) << Describe(picture);
  EXPECT_GT(picture.b, picture.r) << "the ward at night is blue: " << Describe(picture);
  const RegionStats moon = p.Region(kMoonWindow, 200);
  EXPECT_GT(moon.bright, 0.01) << "no moon or snow in the window: " << Describe(moon);

  // Its text is typed under it in ivory, two lines of it, nothing under them.
  const RegionStats text = p.Region(kTextLines, 150), below = p.Region(kBelowText, 150);
  EXPECT_GT(text.bright, 0.03) << "no typed text: " << Describe(text);
  EXPECT_LT(text.bright, 0.5) << Describe(text);
  EXPECT_LT(below.bright, 0.002) << Describe(below);

  // The page is typed, so the next button shows: its ivory rim.
  const RegionStats next = p.Region(kNext, 180);
  EXPECT_GT(next.bright, 0.1) << "no next button: " << Describe(next);

  if (!HasFailure()) fs::remove_all(dir, ec);
}

}  // namespace
