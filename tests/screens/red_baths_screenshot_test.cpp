// The Red Baths as the real program draws them: porcelain, in a window under Xvfb, continues a saved game that
// stands in the baths' west doorway, and its screenshot shows her only above the water: her coat and her
// skirt down to the wavy line at her knees, and below it, where her shins and shoes would be, the red water
// as it is beside her. Post-processing is off in that save. Regions are in 1920x1080 reference pixels: the
// camera shows 8 units, 135 pixels to a unit; held at the room's south-west corner it centres on
// (-1.21, -1.24), so she, at the doorway's spawn point (-7, -3.8), stands at (178, 886).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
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

constexpr int kFrames = 300;  // at 1/60 s: the menu at 1 s, Continue, the room, a few seconds in it
constexpr int kRedBaths = 18, kLeft = 3, kFlags = 60;
constexpr float kPixelsPerUnit = 135, kHerX = 178.2f, kHerY = 885.6f;

/// A rectangle of half-width hw and half-height hh units round the point dx, dy units from her middle.
RefRect Near(float dx, float dy, float hw, float hh) {
  return {kHerX + (dx - hw) * kPixelsPerUnit, kHerY - (dy + hh) * kPixelsPerUnit, 2 * hw * kPixelsPerUnit, 2 * hh * kPixelsPerUnit};
}

std::string Describe(const RegionStats& s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "rgb (%.1f, %.1f, %.1f) luminance %.1f over %d pixels", s.r, s.g, s.b, s.lum, s.pixels);
  return buf;
}

bool PlaceSave(const std::string& folder) {
  game::GameData d;
  d.events_done.assign(kFlags, false);
  d.index_room = kRedBaths;
  d.pos = kLeft;
  d.look_dir = {1, 0};
  d.events_value = {0, 0};
  d.playTime = {0, 0, 0};
  d.postprocess = false;
  game::SaveSystem::SetFolder(folder);
  game::SaveSystem::SetSyncToDisk(false);
  return game::SaveSystem::Save(d);
}

TEST(RedBathsScreenshot, SheShowsOnlyAboveTheWaterAndBelowHerKneesTheWaterIsDrawn) {
  const std::string xvfb = screens::FindOnPath("xvfb-run");
  if (xvfb.empty())
    GTEST_SKIP() << "xvfb-run is not on PATH: the screen tests need Xvfb (install it with tools/setup/setup.sh --tests)";
  const std::string program = std::string(PORCELAIN_BINARY_DIR) + "/porcelain";
  ASSERT_EQ(::access(program.c_str(), X_OK), 0) << "the program " << program << " is not built";
  std::error_code ec;
  const std::string dir = (fs::temp_directory_path(ec) / ("porcelain-baths-" + std::to_string(::getpid()))).string();
  fs::remove_all(dir, ec);
  fs::create_directories(dir + "/pref", ec);
  ASSERT_TRUE(PlaceSave(dir + "/pref"));
  const std::string recording = dir + "/continue.rec", png = dir + "/red_baths.png";
  screens::WriteContinueRecording(recording, {.frames = kFrames});

  const screens::RunResult run = screens::RunReplayShot(
      {.xvfb = xvfb, .program = program, .dir = dir, .recording = recording, .png = png, .frames = kFrames,
       .display_offset = 3500});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  screens::ScreenPicture p;
  std::string error;
  ASSERT_TRUE(p.Load(png, error)) << error;
  SCOPED_TRACE("picture in " + png);

  // The water beside her, at the height of her shins, on either side: red, hardly any green or blue in it.
  for (const float side : {-0.6f, 0.6f}) {
    const RegionStats water = p.Region(Near(side, -0.5f, 0.08f, 0.04f));
    EXPECT_GT(water.r, 3 * water.g + 5) << "the water beside her is not red: " << Describe(water);
  }
  // Above the line she is drawn: her coat and face, her skirt just above her knees (no red water's colour).
  for (const float dy : {0.12f, -0.17f}) {
    const RegionStats her = p.Region(Near(0, dy, 0.08f, 0.06f));
    EXPECT_GT(her.g, 15) << "she is not drawn " << dy << " units from her middle: " << Describe(her);
    EXPECT_LT(her.r, 2.5 * her.g) << "the water shows over her, " << dy << " units from her middle: " << Describe(her);
  }
  // Below it, where her shins and shoes would be (under the ring of water lapping round her knees), the
  // water as beside her.
  const RegionStats shins = p.Region(Near(0, -0.5f, 0.08f, 0.04f));
  EXPECT_GT(shins.r, 3 * shins.g + 5) << "her legs show below the water's line: " << Describe(shins);
  EXPECT_LT(shins.g, 8) << "her legs show below the water's line: " << Describe(shins);
  if (!HasFailure()) fs::remove_all(dir, ec);
}

}  // namespace
