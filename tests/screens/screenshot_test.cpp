// The gallery as the real program draws it: porcelain renders it in a window under Xvfb and writes a
// screenshot, which is checked by image statistics. Regions are in 1920x1080 reference pixels and name
// what the gallery puts there (data/prefabs/gallery/showcase.json; the camera starts on Alma at
// (-1.2, 1.2) and shows (0, 2.6) +- (8.9, 5) world units, 108 reference pixels to a unit).
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/screens/ProgramRun.h"
#include "tests/screens/ScreenPicture.h"

namespace {

namespace fs = std::filesystem;
using screens::RefRect;
using screens::RegionStats;
using screens::ScreenPicture;

constexpr int kScreenW = 1280, kScreenH = 720;
constexpr int kFrames = 40;

// The panel's left margin, between its porcelain rim and the controls: bare lacquered wood.
constexpr RefRect kPanelWood{1335, 142, 21, 315};
// The wallpaper above the west sconce's flame, lit warm.
constexpr RefRect kSconceWall{450, 45, 90, 54};
// Boards under the west half of the north wall that no light reaches.
constexpr RefRect kDarkFloor{180, 285, 240, 60};
// Inside the oval mask: Teo's window at night, in cold light.
constexpr RefRect kInsideOval{848, 68, 90, 90};
// Right of the oval, still inside the masked picture's rectangle: the mask hides the picture here, so the
// warm wall shows.
constexpr RefRect kBesideOval{993, 60, 45, 105};
// The key prompt on the Overlay layer, which the darkness never touches.
constexpr RefRect kPrompt{1107, 630, 30, 18};
// The three lines of the narration box.
constexpr RefRect kTextLines{472, 883, 1000, 132};
// Near the left edge at mid-height, round the blue lamp: where the vignette darkens a lit part of the room.
constexpr RefRect kVignetteEdge{60, 375, 120, 300};
// Round Alma, in the middle of the picture.
constexpr RefRect kMiddle{750, 450, 300, 180};

std::string Describe(const RegionStats& s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "rgb (%.1f, %.1f, %.1f) luminance %.1f sd %.1f bright %.3f over %d pixels", s.r,
                s.g, s.b, s.lum, s.lum_sd, s.bright, s.pixels);
  return buf;
}

class GalleryScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xvfb_ = screens::FindOnPath("xvfb-run");
    if (xvfb_.empty()) return;
    std::error_code ec;
    dir_ = (fs::temp_directory_path(ec) / ("porcelain-screens-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_ + "/xdg", ec);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    if (!dir_.empty() && suite && !suite->Failed()) fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    RecordProperty("pictures", dir_);
    if (xvfb_.empty())
      GTEST_SKIP() << "xvfb-run is not on PATH: the screen tests need Xvfb "
                      "(install it with tools/setup/setup.sh --tests)";
  }

  // Each picture is taken once per test program, when a test first asks for it (ctest runs every test
  // in a program of its own, so a test pays only for the pictures it looks at).
  static const ScreenPicture& WithEffects() {
    static const bool shot = (Shoot("gallery", with_effects_, with_effects_error_), true);
    (void)shot;
    return with_effects_;
  }
  static const ScreenPicture& WithoutEffects() {
    static const bool shot = (Shoot("gallery_plain", without_effects_, without_effects_error_), true);
    (void)shot;
    return without_effects_;
  }
  // The same scene as WithEffects, each renderer asked for by name.
  static const ScreenPicture& Through(const std::string& renderer) {
    ScreenPicture& picture = renderer == "software" ? software_ : accelerated_;
    std::string& error = renderer == "software" ? software_error_ : accelerated_error_;
    static bool shot[2] = {false, false};
    if (!shot[renderer == "software"]) {
      shot[renderer == "software"] = true;
      Shoot("gallery", picture, error, renderer);
    }
    return picture;
  }

  // Renders a gallery scene in a real window on a 1280x720 Xvfb screen and reads the picture back; with
  // renderer, through the renderer of that name (PORCELAIN_RENDERER). The program's output is kept in
  // outputs_ under the picture's name.
  static void Shoot(const std::string& scene, ScreenPicture& picture, std::string& error,
                    const std::string& renderer = "") {
    const std::string program = std::string(PORCELAIN_BINARY_DIR) + "/porcelain";
    if (::access(program.c_str(), X_OK) != 0) {
      error = "the program " + program + " is not built";
      return;
    }
    const std::string name = scene + (renderer.empty() ? "" : "-" + renderer);
    const std::string png = dir_ + "/" + name + ".png";
    const std::string screen = "-screen 0 " + std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24";
    // -a looks for a free display from -n upwards; starting from one of our own keeps two screen tests that
    // ctest runs at once from racing for the same display.
    const std::string first_display = std::to_string(100 + ::getpid() % 4000);
    const std::string scene_file = std::string(PORCELAIN_SOURCE_DIR) + "/data/scenes/" + scene + ".json";
    const std::vector<std::string> argv = {xvfb_, "-a", "-n", first_display, "-s", screen,
                                           program, "--scene", scene_file, "--screenshot", png,
                                           "--frames", std::to_string(kFrames)};
    // The saved-game folder and log go to the test's own folder. The window system's libraries (D-Bus, the
    // GL driver SDL loads) leave allocations at exit that are not ours; the headless tests run the same
    // engine code under the leak checker, so only here is it off. Every other sanitizer check stays on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = (asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
    std::vector<std::string> env = {"XDG_DATA_HOME=" + dir_ + "/xdg", "ASAN_OPTIONS=" + asan_options};
    env.push_back("PORCELAIN_RENDERER=" + (renderer.empty() ? std::string("auto") : renderer));
    const screens::RunResult run = screens::RunProgram(argv, env, dir_ + "/" + name + ".log");
    outputs_[name] = run.output;
    if (run.exit_code != 0) {
      error = "porcelain exited with " + std::to_string(run.exit_code) + ":\n" + run.output;
      return;
    }
    if (!picture.Load(png, error)) error += "\n" + run.output;
  }

  static std::string xvfb_, dir_;
  static ScreenPicture with_effects_, without_effects_, software_, accelerated_;
  static std::string with_effects_error_, without_effects_error_, software_error_, accelerated_error_;
  static std::map<std::string, std::string> outputs_;
};

std::string GalleryScreenshot::xvfb_, GalleryScreenshot::dir_;
ScreenPicture GalleryScreenshot::with_effects_, GalleryScreenshot::without_effects_, GalleryScreenshot::software_,
    GalleryScreenshot::accelerated_;
std::string GalleryScreenshot::with_effects_error_, GalleryScreenshot::without_effects_error_,
    GalleryScreenshot::software_error_, GalleryScreenshot::accelerated_error_;
std::map<std::string, std::string> GalleryScreenshot::outputs_;

// The line the program logs about its renderer, or "" when it wrote none.
std::string RendererLine(const std::string& output) {
  const size_t at = output.find("renderer: ");
  if (at == std::string::npos) return "";
  return output.substr(at, output.find('\n', at) - at);
}

TEST_F(GalleryScreenshot, ShowsTheLitRoomTheMaskTheInterfaceAndTheTexts) {
  SCOPED_TRACE("pictures in " + dir_);
  const ScreenPicture& p = WithEffects();
  ASSERT_TRUE(with_effects_error_.empty()) << with_effects_error_;
  EXPECT_EQ(p.width(), kScreenW);
  EXPECT_EQ(p.height(), kScreenH);

  // Not blank, not washed out: a dark room with bright things in it.
  const RegionStats all = p.Whole();
  EXPECT_GT(all.lum_sd, 25) << Describe(all);
  EXPECT_GT(all.lum, 8) << Describe(all);
  EXPECT_LT(all.lum, 90) << Describe(all);

  // Lights in the dark: the candle-lit wall is far brighter than the unlit boards, and warm.
  const RegionStats lit = p.Region(kSconceWall), dark = p.Region(kDarkFloor);
  EXPECT_GT(lit.lum, 45) << Describe(lit);
  EXPECT_LT(dark.lum, 8) << Describe(dark);
  EXPECT_GT(lit.lum, dark.lum * 4 + 20) << Describe(lit) << " vs " << Describe(dark);
  EXPECT_GT(lit.r, lit.b + 25) << "candle light is warm: " << Describe(lit);

  // The mask: the night picture shows (cold, blue over red) inside the oval only; beside it, where the
  // picture also lies, the warm wall shows through.
  const RegionStats inside = p.Region(kInsideOval), beside = p.Region(kBesideOval);
  EXPECT_GT(inside.b, inside.r + 8) << Describe(inside);
  EXPECT_GT(beside.r, beside.b + 25) << Describe(beside);

  // The Overlay layer is drawn after the darkness: the key prompt keeps its ivory.
  const RegionStats prompt = p.Region(kPrompt);
  EXPECT_GT(prompt.lum, 120) << Describe(prompt);

  // The panel shows its dark lacquered wood, untouched by lights or effects.
  const RegionStats wood = p.Region(kPanelWood);
  EXPECT_NEAR(wood.r, 44, 14) << Describe(wood);
  EXPECT_GT(wood.r, wood.g + 10) << Describe(wood);
  EXPECT_GE(wood.g, wood.b) << Describe(wood);
  EXPECT_LT(wood.lum_sd, 12) << "nothing drawn over the bare wood: " << Describe(wood);

  // The narration lines: ivory letters on the dark box, neither missing nor a filled block.
  const RegionStats text = p.Region(kTextLines);
  EXPECT_GT(text.bright, 0.04) << Describe(text);
  EXPECT_LT(text.bright, 0.35) << Describe(text);
}

TEST_F(GalleryScreenshot, PostProcessingDarkensTheEdgesAndLeavesTheInterfaceAlone) {
  SCOPED_TRACE("pictures in " + dir_);
  const ScreenPicture& on = WithEffects();
  const ScreenPicture& off = WithoutEffects();
  ASSERT_TRUE(with_effects_error_.empty()) << with_effects_error_;
  ASSERT_TRUE(without_effects_error_.empty()) << without_effects_error_;
  const RegionStats edge_on = on.Region(kVignetteEdge), edge_off = off.Region(kVignetteEdge);
  const RegionStats mid_on = on.Region(kMiddle), mid_off = off.Region(kMiddle);
  ASSERT_GT(edge_off.lum, 8) << "the edge region must be lit for the vignette to show: " << Describe(edge_off);
  const double edge = edge_on.lum / edge_off.lum, mid = mid_on.lum / mid_off.lum;
  // The colour grade and grain dim the middle a little; the vignette takes much more off the edge.
  EXPECT_GT(mid, 0.8) << Describe(mid_on) << " vs " << Describe(mid_off);
  EXPECT_LT(mid, 1.0) << Describe(mid_on) << " vs " << Describe(mid_off);
  EXPECT_LT(edge, 0.85) << Describe(edge_on) << " vs " << Describe(edge_off);
  EXPECT_LT(edge, mid - 0.1) << "edge " << edge << ", middle " << mid;

  // Post-processing acts on the world only: the interface's wood is the same in both.
  const RegionStats wood_on = on.Region(kPanelWood), wood_off = off.Region(kPanelWood);
  EXPECT_NEAR(wood_on.lum, wood_off.lum, 1.5) << Describe(wood_on) << " vs " << Describe(wood_off);
}

}  // namespace

namespace {

// Under Xvfb the only OpenGL is a CPU rasteriser (or none): left to itself the program picks SDL's software
// renderer, and each renderer asked for by name draws the same room.
TEST_F(GalleryScreenshot, PicksTheSoftwareRendererOnACpuRasteriserAndBothRenderersDrawTheSameRoom) {
  SCOPED_TRACE("pictures in " + dir_);
  const ScreenPicture& chosen = WithEffects();
  ASSERT_TRUE(with_effects_error_.empty()) << with_effects_error_;
  const std::string chosen_line = RendererLine(outputs_["gallery"]);
  EXPECT_EQ(chosen_line.rfind("renderer: software (", 0), 0u) << outputs_["gallery"];

  const ScreenPicture& software = Through("software");
  ASSERT_TRUE(software_error_.empty()) << software_error_;
  EXPECT_NE(RendererLine(outputs_["gallery-software"]).find("renderer: software (asked for)"), std::string::npos)
      << outputs_["gallery-software"];
  const ScreenPicture& accelerated = Through("accelerated");
  ASSERT_TRUE(accelerated_error_.empty()) << accelerated_error_;
  const std::string accelerated_line = RendererLine(outputs_["gallery-accelerated"]);
  if (accelerated_line.find("(asked for)") == std::string::npos)
    GTEST_SKIP() << "this display has no accelerated renderer to compare: " << accelerated_line;
  EXPECT_EQ(accelerated_line.find("renderer: software"), std::string::npos) << accelerated_line;

  // The regions the other tests look at come out alike: the accelerated renderer filters where the
  // software one copies pixels, draws its world at full resolution, and the grain differs frame to frame.
  for (const RefRect& r : {kPanelWood, kSconceWall, kDarkFloor, kInsideOval, kBesideOval, kPrompt, kMiddle}) {
    const RegionStats a = accelerated.Region(r), s = software.Region(r), c = chosen.Region(r);
    EXPECT_NEAR(a.lum, s.lum, 10 + 0.12 * s.lum) << Describe(a) << " vs " << Describe(s);
    EXPECT_NEAR(a.r - a.b, s.r - s.b, 14) << "same hue: " << Describe(a) << " vs " << Describe(s);
    EXPECT_NEAR(c.lum, s.lum, 3 + 0.05 * s.lum) << "auto is the software renderer: " << Describe(c);
  }
}

}  // namespace
