// The Wax Corridor as the real program draws it: porcelain, in a window under Xvfb, continues a saved game
// that stands in the corridor's west doorway with the candle (flag 40), and its screenshot shows the small
// circle the candle's mask draws and nothing outside it. Post-processing is off in that save, so "nothing"
// is the camera's black, not grain over it. Regions are in 1920x1080 reference pixels: the camera shows 8
// units, 135 pixels to a unit; held at the room's south-west corner it centres on (-1.2, -1.24), so the
// candle in her hand at (-6.82, -3.7) stands at (201, 872).
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/save/GameData.h"
#include "game/core/save/SaveSystem.h"
#include "tests/screens/ContinueRecording.h"
#include "tests/screens/ProgramRun.h"
#include "tests/screens/ScreenPicture.h"

namespace {

namespace fs = std::filesystem;
using screens::RefRect;
using screens::RegionStats;

constexpr int kFrames = 300;        // at 1/60 s: the menu at 1 s, Continue, the room, a few seconds in it
constexpr int kNudgeFrame = 90;     // the stick down once: New game to Continue
constexpr int kContinueFrame = 100;
constexpr int kWaxCorridor = 15, kLeft = 3;
constexpr int kFlags = 60, kCandleIsHers = 40, kNarrationHeard = 50, kCandleItem = 7;
constexpr float kPixelsPerUnit = 135, kCandleX = 201, kCandleY = 872;

/// A square of side 2 * half round the point at distance d from the candle, in the given direction.
RefRect Around(float d_units, float dx, float dy, float half = 10) {
  return {kCandleX + dx * d_units * kPixelsPerUnit - half, kCandleY - dy * d_units * kPixelsPerUnit - half, 2 * half, 2 * half};
}

std::string Describe(const RegionStats& s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "rgb (%.1f, %.1f, %.1f) luminance %.1f sd %.1f over %d pixels", s.r, s.g, s.b, s.lum,
                s.lum_sd, s.pixels);
  return buf;
}

bool PlaceSave(const std::string& folder) {
  game::GameData d;
  d.events_done.assign(kFlags, false);
  d.events_done[kCandleIsHers] = d.events_done[kNarrationHeard] = true;
  d.index_room = kWaxCorridor;
  d.pos = kLeft;
  d.look_dir = {1, 0};
  d.events_value = {0, 0};
  d.item_index = {kCandleItem};
  d.playTime = {0, 0, 0};
  d.postprocess = false;
  game::SaveSystem::SetFolder(folder);
  game::SaveSystem::SetSyncToDisk(false);
  return game::SaveSystem::Save(d);
}

TEST(WaxCorridorScreenshot, OnlyTheCandlesSmallCircleIsDrawn) {
  const std::string xvfb = screens::FindOnPath("xvfb-run");
  if (xvfb.empty())
    GTEST_SKIP() << "xvfb-run is not on PATH: the screen tests need Xvfb (install it with tools/setup/setup.sh --tests)";
  const std::string program = std::string(PORCELAIN_BINARY_DIR) + "/porcelain";
  ASSERT_EQ(::access(program.c_str(), X_OK), 0) << "the program " << program << " is not built";
  std::error_code ec;
  const std::string dir = (fs::temp_directory_path(ec) / ("porcelain-wax-" + std::to_string(::getpid()))).string();
  fs::remove_all(dir, ec);
  fs::create_directories(dir + "/pref", ec);
  ASSERT_TRUE(PlaceSave(dir + "/pref"));
  const std::string recording = dir + "/continue.rec", png = dir + "/wax_corridor.png";
  screens::WriteContinueRecording(recording, {.frames = kFrames, .nudge_frame = kNudgeFrame, .continue_frame = kContinueFrame});

  const screens::RunResult run = screens::RunReplayShot(
      {.xvfb = xvfb, .program = program, .dir = dir, .recording = recording, .png = png, .frames = kFrames,
       .display_offset = 3000});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  screens::ScreenPicture p;
  std::string error;
  ASSERT_TRUE(p.Load(png, error)) << error;
  SCOPED_TRACE("picture in " + png);

  // Inside the mask, a step from the candle (beside her, not on her): boards and wax, lit warm.
  for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{{1, 0}, {0.7f, -0.7f}, {-1, -0.2f}}) {
    const RegionStats near = p.Region(Around(0.42f, dx, dy, 8));
    EXPECT_GT(near.lum, 6) << "the floor inside the candle's circle is not drawn: " << Describe(near);
    EXPECT_GT(near.r, near.b) << "the candle's floor is not warm: " << Describe(near);
  }
  // Just outside the mask, where the candle's own light still reaches (its light is half again as wide),
  // and further out, where the room's dim ambient would show the floor and the wax: nothing, the camera's
  // black.
  for (const float d : {0.95f, 1.6f, 3.0f}) {
    for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{{1, 0}, {0.7f, 0.7f}, {0, 1}}) {
      const RegionStats far = p.Region(Around(d, dx, dy, 10));
      EXPECT_LT(far.lum, 0.5) << "drawn outside the candle's mask, " << d << " units out: " << Describe(far);
    }
  }
  if (!HasFailure()) fs::remove_all(dir, ec);
}

}  // namespace
