// The window: opening on SDL's dummy video driver (no display needed), the one clear message when no
// video is available, F11, and mouse positions mapped into reference pixels.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {
// Drives Window through its whole life with SDL's video driver chosen by environment variable,
// then checks its getters and the captured log. Each fixture test sets or removes SDL_VIDEODRIVER
// before calling Open, because SDL picks its driver when video starts. The log, the world and the
// environment belong to the whole process, so SetUp and TearDown put them into a known state
// around each test. The test of renderer names and choice words needs none of this and opens no
// window.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Log::SetQuiet(true);
    Log::SetCapture(50);
    Log::ClearCaptured();
  }
  void TearDown() override {
    // Tests in this file name a driver that does not exist or remove the variable altogether;
    // without this line the next test in the same process would inherit that.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    Log::SetCapture(0);
    Log::SetQuiet(false);
    World::Reset();
  }
};

// Counts each occurrence of the lower-case word, not lines: a single message holding "error" twice
// would count as 2.
int ErrorLines(const std::string& log) {
  int n = 0;
  for (size_t p = log.find("error"); p != std::string::npos; p = log.find("error", p + 1)) ++n;
  return n;
}
}  // namespace

TEST_F(WindowTest, NoVideoGivesOneClearMessage) {
  // The last argument replaces a value already in the environment; with 0 a driver named by the
  // caller's shell would stay in force.
  SDL_setenv("SDL_VIDEODRIVER", "no_such_video_driver", 1);
  Window w;
  EXPECT_FALSE(w.Open({}));
  EXPECT_FALSE(w.isOpen());
  EXPECT_NE(w.lastError().find("no display available"), std::string::npos) << w.lastError();
  EXPECT_EQ(ErrorLines(Log::Captured()), 1) << Log::Captured();
}

TEST_F(WindowTest, WithNoDisplaySdlsFallbackThatDrawsNowhereIsRefused) {
  struct Case {
    const char* driver;
    const char* asked;
    bool windowless;
  };
  // What matters is whether a driver without windows was asked for. "dummy" with nothing asked is
  // windowless, "dummy" asked for by name is accepted, and "offscreen" when "x11" was asked is
  // windowless again. Letter case is ignored, and having no driver at all counts as windowless.
  const Case cases[] = {
      {"x11", nullptr, false},       {"wayland", nullptr, false},  {"KMSDRM", nullptr, false},
      {"offscreen", nullptr, true},  {"dummy", nullptr, true},     {"offscreen", "x11", true},
      {"dummy", "dummy", false},     {"offscreen", "OFFSCREEN", false}, {nullptr, nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Window::IsWindowless(c.driver, c.asked), c.windowless)
        << (c.driver ? c.driver : "none") << " asked " << (c.asked ? c.asked : "none");

  // The real thing: no display and no driver named. SDL then falls back to its offscreen driver.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Window w;
  const bool opened = w.Open({});
  // Some drivers, such as KMSDRM, need neither variable, so Open may rightly succeed here. The
  // fallback was then not exercised, which is a skip and not a failure.
  if (opened) GTEST_SKIP() << "this machine has a display SDL can reach without DISPLAY";
  EXPECT_NE(w.lastError().find("no display available"), std::string::npos) << w.lastError();
  EXPECT_EQ(ErrorLines(Log::Captured()), 1) << Log::Captured();
  EXPECT_FALSE(w.isOpen());
}

TEST(RendererChoiceTest, ACpuRasteriserIsToldFromAGraphicsCardAndTheWordsAreParsed) {
  struct Case {
    const char* gl_renderer;
    bool on_cpu;
  };
  // The Radeon row also contains "LLVM", so that word alone cannot mark a CPU rasteriser. An empty
  // name is not taken for one either.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"SwiftShader Device (Subzero)", true},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Window::IsSoftwareRasteriser(c.gl_renderer), c.on_cpu) << c.gl_renderer;

  // The value is carried from one call to the next, and each accepted word changes it, so a parser
  // that returned true without writing would be caught.
  RendererChoice choice = RendererChoice::Auto;
  EXPECT_TRUE(ParseRendererChoice("software", choice));
  EXPECT_EQ(choice, RendererChoice::Software);
  EXPECT_TRUE(ParseRendererChoice("accelerated", choice));
  EXPECT_EQ(choice, RendererChoice::Accelerated);
  EXPECT_TRUE(ParseRendererChoice("auto", choice));
  EXPECT_EQ(choice, RendererChoice::Auto);
  EXPECT_FALSE(ParseRendererChoice("opengl", choice));
  EXPECT_FALSE(ParseRendererChoice("", choice));
  EXPECT_EQ(choice, RendererChoice::Auto) << "a word it does not know changes nothing";
}

TEST_F(WindowTest, WithNoAcceleratedRendererTheSoftwareOneDrawsAndTheLogSaysWhy) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  Log::SetCapture(50);
  // Asking for an accelerated renderer is a preference: Open still succeeds and falls back just as
  // Auto does.
  for (RendererChoice asked : {RendererChoice::Auto, RendererChoice::Accelerated}) {
    Window w;
    WindowOptions o;
    o.renderer = asked;
    ASSERT_TRUE(w.Open(o)) << w.lastError();
    EXPECT_TRUE(w.software()) << "SDL's dummy display has no accelerated renderer";
    EXPECT_NE(w.rendererReason().find("no accelerated renderer"), std::string::npos) << w.rendererReason();
    EXPECT_NE(Log::Captured().find("renderer: software (no accelerated renderer"), std::string::npos)
        << Log::Captured();
    // Otherwise the second pass could find the line logged by the first.
    Log::ClearCaptured();
  }
}

TEST_F(WindowTest, OpensDrawsTogglesFullscreenAndMapsTheMouse) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  Window w;
  WindowOptions o;
  o.width = 640;
  o.height = 480;  // 4:3: the picture is letterboxed
  o.renderer = RendererChoice::Software;
  ASSERT_TRUE(w.Open(o)) << w.lastError();
  ASSERT_NE(w.renderer(), nullptr);
  // A 16:9 picture 640 wide is 640 * 9 / 16 = 360 high; the 120 rows left over are split into bars
  // of 60 above and below.
  EXPECT_EQ(w.Letterbox(), (Rect{0, 60, 640, 360}));
  // The bar is taken off before scaling: x = 320 * 1920 / 640 = 960, y = (240 - 60) * 1080 / 360 =
  // 540.
  const Vector2 centre = w.WindowToReference(320, 240);
  EXPECT_NEAR(centre.x, 960, 0.01f);
  EXPECT_NEAR(centre.y, 540, 0.01f);
  const Vector2 top = w.WindowToReference(0, 60);
  EXPECT_NEAR(top.y, 0, 0.01f);
  {
    // The inner block ends the render system's life before Close, since it draws through the
    // window's renderer.
    RenderSystem rs(w.renderer());
    GameObject::Create("cam")->AddComponent<Camera>();
    World::Get().AddSystem(&rs);
    World::Get().Frame(0.02);
    // The world was handed the address of a local object, so it has to let go of it before the
    // block ends.
    World::Get().RemoveSystem(&rs);
    EXPECT_EQ(rs.viewport(), (Rect{0, 60, 640, 360}));
    World::Reset();
  }
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  const bool before = w.fullscreen();
  EXPECT_TRUE(w.HandleEvent(f11));
  EXPECT_NE(w.fullscreen(), before);
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_SPACE;
  EXPECT_FALSE(w.HandleEvent(other)) << "other keys are left to input";
  w.Close();
  EXPECT_FALSE(w.isOpen());
}

TEST_F(WindowTest, AnIconThatCannotBeShownIsOneWarningAndTheWindowOpensAnyway) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  Paths::SetAssetsDir(PORCELAIN_SOURCE_DIR "/assets");
  Window w;
  WindowOptions o;
  o.renderer = RendererChoice::Software;
  o.icon = "sprites/app/no_such_icon.svg";
  ASSERT_TRUE(w.Open(o)) << w.lastError();
  EXPECT_NE(Log::Captured().find("the window icon sprites/app/no_such_icon.svg cannot be shown"), std::string::npos)
      << Log::Captured();
  // The warning above contains the word "icon" and would make the next search fail.
  Log::ClearCaptured();
  w.SetIcon("sprites/app/icon.svg");  // the game's own
  EXPECT_EQ(Log::Captured().find("icon"), std::string::npos) << Log::Captured();
}

TEST_F(WindowTest, ARememberedSizeFromALargerScreenStillFitsAndIsWhatFullscreenReturnsTo) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  Window w;
  WindowOptions o;
  o.renderer = RendererChoice::Software;
  o.width = 100000;
  o.height = 100000;
  ASSERT_TRUE(w.Open(o)) << w.lastError();
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  int ww = 0, wh = 0;
  // Asked of SDL itself, so the limit is checked on the real window and not on what Window
  // remembers.
  SDL_GetWindowSize(w.sdl(), &ww, &wh);
  EXPECT_LE(ww, usable.w);
  EXPECT_LE(wh, usable.h);
  int sw = 0, sh = 0;
  w.WindowedSize(sw, sh);
  EXPECT_EQ(sw, ww);
  EXPECT_EQ(sh, wh);
  w.SetFullscreen(true);
  // ww still holds the width measured before fullscreen, which is what makes this comparison
  // meaningful.
  w.WindowedSize(sw, sh);
  EXPECT_EQ(sw, ww) << "fullscreen leaves the windowed size to come back to";
}
