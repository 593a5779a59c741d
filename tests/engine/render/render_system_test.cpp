// The frame around the world: interface passes, letterbox, post-processing, image effects, screenshots, and
// the software renderer's cheaper way with large faded or stretched pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureHandle.h"
#include "tests/support/ScratchPath.h"

using namespace engine;
using render_test::Near;

namespace {
// Renders whole frames through the render system and checks the pixels, the statistics and the
// order in which overlay passes are called. FrameTest starts from a mid grey camera on a 320 x 180
// picture, so an untouched pixel reads 128 and one picture pixel is 6 reference pixels. A test
// registers passes or changes components, calls Frame() and then reads the captured frame, since
// nothing shows before the next one is drawn. The comparisons with SDL's own drawing render the
// same picture both ways and limit the largest difference of a colour channel. Tests that build
// their own renderer destroy the render system before it, and the output surface last.
class FrameTest : public render_test::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    camera_ = MakeCamera(Color{0.5f, 0.5f, 0.5f, 1});
  }
  Camera* camera_ = nullptr;
};
}  // namespace

TEST_F(FrameTest, OverlayPassesRunInOrderInReferencePixels) {
  std::vector<int> ran;
  auto white = render_test::SolidSprite("#ffffff", 1, 1);
  // Added first but with the higher order, so being called in the order of adding would show as 2
  // before 1. The returned id is what removes the pass later.
  const int later = system_->AddOverlayPass([&](RenderContext& ctx) {
    ran.push_back(2);
    ctx.FillRect({0, 0, 960, 1080}, Color{0, 0, 1, 1});  // left half blue, over the red
  }, 10);
  system_->AddOverlayPass([&](RenderContext& ctx) {
    ran.push_back(1);
    EXPECT_FLOAT_EQ(ctx.scale(), 180.0f / 1080.0f);
    ctx.FillRect({0, 0, 1920, 540}, Color{1, 0, 0, 1});  // top half red
    // At a scale of 1/6 this is x 240 to 320 and y 90 to 180 of the picture, below the red half
    // and right of the blue one.
    ctx.DrawSprite(white.get(), {1440, 540, 480, 540}, Color{0, 1, 0, 1});
    // The clip is about 17 picture pixels square from {0, 90}. Pixel {5, 95} is inside it, and
    // {200, 95} is outside it and under no other fill, so it must stay grey.
    ctx.SetClip({0, 540, 100, 100});
    ctx.FillRect({0, 0, 1920, 1080}, Color{1, 1, 0, 1});  // clipped to a small square
    // The clip ends here so that it cannot cut the fill of the pass that runs next.
    ctx.ClearClip();
  }, 0);
  system_->AddOverlayPass([&](RenderContext&) { ran.push_back(3); }, 10);
  Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << "ascending order; equal orders as added";
  EXPECT_TRUE(Near(AtPixel(40, 20), 0, 0, 255));
  EXPECT_TRUE(Near(AtPixel(280, 20), 255, 0, 0));
  EXPECT_TRUE(Near(AtPixel(300, 170), 0, 255, 0)) << "sprite tinted green in the bottom-right quarter";
  EXPECT_TRUE(Near(AtPixel(5, 95), 0, 0, 255)) << "the clip square was covered by the blue pass";
  EXPECT_TRUE(Near(AtPixel(200, 95), 128, 128, 128)) << "the clip kept the yellow fill out";
  system_->RemoveOverlayPass(later);
  ran.clear();
  Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  // A lost device (Direct3D on a mode change) drops every texture; the next frame makes them again.
  system_->OnRendererReset();
  EXPECT_EQ(system_->textures().textureCount(), 0u);
  EXPECT_EQ(system_->CaptureFrame(), nullptr) << "no frame until one is drawn again";
  Frame();
  EXPECT_TRUE(Near(AtPixel(300, 170), 0, 255, 0));
  EXPECT_TRUE(Near(AtPixel(280, 20), 255, 0, 0));
}

TEST_F(FrameTest, PassFailureIsLoggedAndTheFrameGoesOn) {
  // The pass after this one must still run, so the exception has to be caught around each pass and
  // not around the whole list.
  system_->AddOverlayPass([](RenderContext&) { throw std::runtime_error("no font"); }, 0);
  bool after = false;
  system_->AddOverlayPass([&](RenderContext&) { after = true; }, 1);
  Log::SetCapture(20);
  Log::ClearCaptured();
  Frame();
  EXPECT_TRUE(after);
  EXPECT_NE(Log::Captured().find("no font"), std::string::npos);
  // Capture is switched through static calls and would outlive this test.
  Log::SetCapture(0);
}

TEST_F(FrameTest, PassPlansLeaveOutWhatACoverHidesAndPutASoftLeadOnTheWorldsFrame) {
  // A white square in the middle of the world, and two passes: a bar, then the pass whose plan is asked.
  auto white = render_test::SolidSprite("#ffffff", 1, 1);
  // The plan's covers flag says that the pass hides all beneath it; its last flag asks for a soft
  // lead. The cases combine them with the world's divisor, and another pass always comes first.
  struct Case {
    const char* what;
    int divisor;
    RenderSystem::OverlayPlan plan;
    bool covered, bar_drawn, soft_lead;
    std::string parts;  ///< the parts the planned pass was asked for, with the target height of each
  };
  // In each case the planned pass is asked once for all its parts at the full height of 180. A
  // soft lead is refused behind the bar even at divisor 2: drawn on the world's frame, it would
  // end up beneath a pass that comes before it.
  const Case cases[] = {
      {"no plan says more than it draws", 2, {true, false, false}, false, true, false, "A180 "},
      {"a cover: neither the world nor the pass before it", 2, {true, true, false}, true, false, false, "A180 "},
      {"a cover at full resolution", 1, {true, true, true}, true, false, false, "A180 "},
      {"a soft lead behind another pass that draws", 2, {true, false, true}, false, true, false, "A180 "},
      {"a soft lead at full resolution is just drawn", 1, {true, false, true}, false, true, false, "A180 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Reset();
    // A new system for each case starts without the passes and plans of the case before. The world
    // was reset too, so the camera and the square are made again.
    system_ = std::make_unique<RenderSystem>(renderer_);
    system_->SetPresentEnabled(false);
    MakeCamera(Color{0.5f, 0.5f, 0.5f, 1});
    GameObject::Create("square")->AddComponent<SpriteRenderer>()->sprite = white.get();
    system_->SetWorldDivisor(c.divisor);
    bool bar = false;
    system_->AddOverlayPass(
        [&](RenderContext& ctx) {
          bar = true;
          ctx.FillRect({0, 0, 60, 60}, Color{1, 0, 0, 1});
        },
        0);
    std::string parts;
    const RenderSystem::OverlayPlan plan = c.plan;
    system_->AddOverlayPass(
        [&](RenderContext& ctx) {
          // Writes down one call as a letter for the part and the height that 1080 reference
          // pixels take on the current target: 180 on the picture, 90 on a world drawn at half
          // size.
          parts += (ctx.part() == OverlayPart::All ? "A" : ctx.part() == OverlayPart::SoftLead ? "S" : "R") +
                   std::to_string(static_cast<int>(ctx.ToTarget({0, 0, 1920, 1080}).h)) + " ";
          if (plan.covers) ctx.FillRect({0, 0, 1920, 1080}, Color{0, 0, 1, 1});
        },
        1, [&](RenderContext&) { return plan; });
    Frame();
    EXPECT_EQ(system_->lastStats().covered, c.covered);
    EXPECT_EQ(system_->lastStats().soft_lead, c.soft_lead);
    EXPECT_EQ(bar, c.bar_drawn);
    EXPECT_EQ(parts, c.parts);
    // A covered frame leaves out drawing the world but not making its textures, so the count must
    // be above zero even though the square is not visible.
    if (c.covered) {
      EXPECT_TRUE(Near(AtWorld(0, 0), 0, 0, 255)) << "the cover over the square";
      EXPECT_GT(system_->textures().textureCount(), 0u) << "the square's picture is made under the cover";
    } else {
      EXPECT_TRUE(Near(AtWorld(0, 0), 255, 255, 255)) << "the square";
    }
  }
  // Alone, a pass that leads with soft pictures draws them on the world's frame, at its size, then the rest.
  World::Reset();
  system_ = std::make_unique<RenderSystem>(renderer_);
  system_->SetPresentEnabled(false);
  MakeCamera(Color{0.5f, 0.5f, 0.5f, 1});
  system_->SetWorldDivisor(2);
  std::string parts;
  system_->AddOverlayPass(
      [&](RenderContext& ctx) {
        parts += (ctx.part() == OverlayPart::SoftLead ? "S" : ctx.part() == OverlayPart::Rest ? "R" : "A") +
                 std::to_string(static_cast<int>(ctx.ToTarget({0, 0, 1920, 1080}).h)) + " ";
      },
      0, [](RenderContext&) { return RenderSystem::OverlayPlan{true, false, true}; });
  Frame();
  // The pass is called twice: first for its soft lead on the half size world frame, 180 / 2 = 90,
  // then for the rest on the full picture.
  EXPECT_EQ(parts, "S90 R180 ");
  EXPECT_TRUE(system_->lastStats().soft_lead);
}

TEST_F(FrameTest, ALargeStretchedPictureLooksTheSameDrawnTheSoftwareRenderersCheaperWay) {
  // A picture with colour and transparency in smooth ramps, so a sample a pixel off shows as a small step.
  SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 400, 225, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(art, nullptr);
  for (int y = 0; y < art->h; ++y)
    for (int x = 0; x < art->w; ++x) {
      // Alpha climbs from 40 at the top to 254 at the bottom and red from 0 to 254 across.
      // Neighbouring pixels differ by at most 1, so the ramps have no hard edges.
      const Uint32 a = static_cast<Uint32>(40 + y * 215 / art->h), r = static_cast<Uint32>(x * 255 / art->w);
      // Rows are stepped by the surface's pitch, which may be longer than the width times 4.
      static_cast<Uint32*>(art->pixels)[y * (art->pitch / 4) + x] = (a << 24) | (r << 16) | (0x30u << 8) | 0xA0u;
    }
  // The plain texture takes the renderer's own stretch; the streaming one can be read, so it goes the cheap way.
  TextureHandle plain(SDL_CreateTextureFromSurface(renderer_, art));
  TextureHandle readable(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, art->w, art->h));
  ASSERT_TRUE(plain && readable);
  ASSERT_EQ(SDL_UpdateTexture(readable.get(), nullptr, art->pixels, art->pitch), 0);
  SDL_SetTextureBlendMode(plain.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(readable.get(), SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(art);
  struct Case {
    const char* what;
    Rect dst;
    Color color;
    bool cheap;
  };
  // The first rectangle runs from -300 to 2220 and from -170 to 1250, so it covers the whole
  // picture. The last one has only 420 x 280 of its 2520 x 1420 on screen, about 3%.
  const Case cases[] = {
      {"grown past every edge, as the smoke lifts", {-300, -170, 2520, 1420}, {1, 1, 1, 1}, true},
      {"half transparent", {-300, -170, 2520, 1420}, {1, 1, 1, 0.5f}, true},
      {"past the left and top edges only", {-500, -400, 2000, 1300}, {1, 1, 1, 0.8f}, true},
      {"tinted: the renderer's own way", {-300, -170, 2520, 1420}, {1, 0.5f, 1, 1}, false},
      {"most of it off screen: the renderer's own way", {1500, 800, 2520, 1420}, {1, 1, 1, 1}, false},
  };
  SDL_Texture* drawn = nullptr;
  Color color;
  Rect dst;
  // One pass serves all the cases: it holds references, so each Frame() draws the texture, place
  // and colour set just before it.
  system_->AddOverlayPass([&](RenderContext& ctx) { ctx.DrawTexture(drawn, nullptr, dst, color); }, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dst = c.dst;
    color = c.color;
    drawn = plain.get();
    Frame();
    // The second Frame() replaces the captured picture, so the first is copied to compare against.
    SDL_Surface* want = SDL_DuplicateSurface(frame_);
    const int before = system_->context().cheapStretches();
    drawn = readable.get();
    Frame();
    // The counter keeps running from frame to frame, so only its growth over the second frame
    // tells which way was taken.
    EXPECT_EQ(system_->context().cheapStretches() - before, c.cheap ? 1 : 0);
    int worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Uint32 a = static_cast<const Uint32*>(want->pixels)[y * (want->pitch / 4) + x];
        const Uint32 b = static_cast<const Uint32*>(frame_->pixels)[y * (frame_->pitch / 4) + x];
        // The shifts pick red, green and blue; alpha is not compared.
        for (int shift : {16, 8, 0})
          worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      }
    EXPECT_LE(worst, 3) << "the largest step of a channel between the two ways";
    SDL_FreeSurface(want);
  }
}

namespace {
// A frame twice the offscreen tests' size, 100 pixels per unit: a picture covering a quarter of it is
// large enough for the cache to make it one it can read.
class WorldBlendTest : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 360;
  // A camera of orthographic size 1.8 shows 3.6 units over 360 rows, which gives 100 pixels per
  // unit.
  static constexpr float kPpu = 100;

  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    World::Reset();
    Log::SetQuiet(true);
    out_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(out_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(out_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  // The system goes before the renderer because destroying an SDL renderer frees its textures as
  // well; the surface goes last because the renderer draws into it. The null checks matter because
  // TearDown also runs after SetUp has stopped at a failed assertion.
  void TearDown() override {
    if (frame_) SDL_FreeSurface(frame_);
    World::Reset();
    system_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (out_) SDL_FreeSurface(out_);
    Log::SetQuiet(false);
  }
  // Steps the world, draws it and keeps the captured surface, freeing the one before. A failed
  // assertion in here returns from this helper only; the calling test carries on.
  void Frame() {
    World::Get().Frame(0.02);
    system_->RenderFrame();
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = system_->CaptureFrame();
    ASSERT_NE(frame_, nullptr);
  }

  SDL_Surface* out_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderSystem> system_;
  SDL_Surface* frame_ = nullptr;
};
}  // namespace

TEST_F(WorldBlendTest, ALargeFadedOrStretchedSpriteLooksTheSameDrawnTheSoftwareRenderersCheaperWay) {
  // Colour and transparency in smooth diagonal ramps: a sample a pixel off shows as a small step, an edge
  // a pixel off as a large one.
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"225\" viewBox=\"0 0 400 225\">"
      "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
      "<stop offset=\"0\" stop-color=\"#102080\" stop-opacity=\"0.15\"/>"
      "<stop offset=\"1\" stop-color=\"#f0c020\" stop-opacity=\"1\"/></linearGradient></defs>"
      "<rect width=\"400\" height=\"225\" fill=\"url(#g)\"/></svg>";
  std::string error;
  auto ramps = Sprite::FromBytes("test/ramps", Sprite::Format::Svg, std::vector<unsigned char>(svg.begin(), svg.end()), error);
  ASSERT_TRUE(ramps) << error;
  const Color background{0.2f, 0.4f, 0.6f, 1};
  struct Case {
    const char* what;
    Vector2 at;
    float scale;
    float rotation;
    bool flip_x;
    Color color;
    bool cheap;
  };
  // The picture is 400 x 225 on a 640 x 360 frame, 39% of its area. At scale 0.4 it is 160 x 90,
  // about 6%. Centred at {3.2, 1.6} it has 200 x 132.5 pixels left on the frame, about 11%. Both
  // of these are expected to take the renderer's own way, as are tints, rotations, flips and the
  // plain opaque copy.
  const Case cases[] = {
      {"one to one, faded", {0.3f, -0.2f}, 1, 0, false, {1, 1, 1, 0.6f}, true},
      {"stretched, opaque", {0.1f, 0.15f}, 1.3f, 0, false, {1, 1, 1, 1}, true},
      {"stretched and faded, past the left and bottom edges", {-2.1f, -1.2f}, 1.5f, 0, false, {1, 1, 1, 0.8f}, true},
      {"shrunk and faded", {0.05f, 0.1f}, 0.85f, 0, false, {1, 1, 1, 0.7f}, true},
      {"one to one, opaque: SDL's fast path as it is", {0.3f, -0.2f}, 1, 0, false, {1, 1, 1, 1}, false},
      {"tinted: the renderer's own way", {0.1f, 0.15f}, 1.3f, 0, false, {1, 0.5f, 1, 0.6f}, false},
      {"rotated: the renderer's own way", {0.1f, 0.15f}, 1.3f, 30, false, {1, 1, 1, 0.6f}, false},
      {"flipped: the renderer's own way", {0.3f, -0.2f}, 1, 0, true, {1, 1, 1, 0.6f}, false},
      {"small on the frame: the renderer's own way", {0, 0}, 0.4f, 0, false, {1, 1, 1, 0.6f}, false},
      {"mostly off the frame: the renderer's own way", {3.2f, 1.6f}, 1, 0, false, {1, 1, 1, 0.6f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Reset();
    system_ = std::make_unique<RenderSystem>(renderer_);
    system_->SetPresentEnabled(false);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->orthographic_size = 1.8f;
    cam->GetComponent<Camera>()->background_color = background;
    GameObject* go = GameObject::Create("ramps");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = ramps.get();
    // Its picture is made at its own size first, so a new scale is drawn stretched, as in a zoom.
    Frame();
    go->transform().SetLocalPosition({c.at.x, c.at.y, 0});
    go->transform().SetLocalScale({c.scale, c.scale});
    go->transform().SetLocalRotation(c.rotation);
    sr->color = c.color;
    sr->flip_x = c.flip_x;
    Frame();
    EXPECT_EQ(system_->lastStats().cheap_blends, c.cheap ? 1 : 0);

    // The same picture drawn by SDL itself, where the world puts it: one to one on whole pixels when it is
    // within a pixel of its size, else stretched over its exact place.
    const float w = 400 * c.scale, h = 225 * c.scale;
    // World y points up and pixel rows run down, so y is subtracted. {0.3, -0.2} lands at 320 + 30
    // = 350 and 180 + 20 = 200.
    const float cx = kW / 2 + c.at.x * kPpu, cy = kH / 2 - c.at.y * kPpu;
    const TextureCache::Texture tex = system_->textures().Get(*ramps, w, h);
    ASSERT_TRUE(tex);
    SDL_FRect d{cx - w / 2, cy - h / 2, w, h};
    // For the first case the top left is 350 - 200 = 150 and 200 - 112.5 = 87.5, which rounds to
    // 88. At scale 1.3 the wanted width of 520 is far from a texture 400 wide, so the exact
    // rectangle stays and SDL stretches.
    if (std::fabs(w - tex.w) <= 1 && std::fabs(h - tex.h) <= 1)
      d = {std::round(cx - tex.w / 2.0f), std::round(cy - tex.h / 2.0f), static_cast<float>(tex.w), static_cast<float>(tex.h)};
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
    // The reference is drawn straight onto the output surface. The system's picture is already
    // held in frame_, a surface of its own, so it is not overwritten.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(background.r), byte(background.g), byte(background.b), 255);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex.texture, byte(c.color.r), byte(c.color.g), byte(c.color.b));
    SDL_SetTextureAlphaMod(tex.texture, byte(c.color.a));
    // SDL turns clockwise for positive angles and the world turns the other way, hence the minus
    // sign.
    SDL_RenderCopyExF(renderer_, tex.texture, nullptr, &d, -c.rotation, nullptr, c.flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    // SDL may queue draw calls, so the surface's pixels are valid to read only after a flush.
    SDL_RenderFlush(renderer_);

    int worst = 0, worst_x = 0, worst_y = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Uint32 a = static_cast<const Uint32*>(out_->pixels)[y * (out_->pitch / 4) + x];
        const Uint32 b = static_cast<const Uint32*>(frame_->pixels)[y * (frame_->pitch / 4) + x];
        for (int shift : {16, 8, 0}) {
          const int step = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
          // The position of the largest step is kept as well: a fault along an edge can then be
          // told from one in the sampling.
          if (step > worst) std::tie(worst, worst_x, worst_y) = std::tuple(step, x, y);
        }
      }
    EXPECT_LE(worst, 3) << "the largest step of a channel between the two ways, at " << worst_x << "," << worst_y;
  }
}

TEST(LetterboxTest, NonWidescreenOutputsGetBars) {
  // The largest 16:9 rectangle is centred in the output. 1280 wide gives 720 high and bars of
  // (1024 - 720) / 2 = 152; 1080 high gives 1920 wide and bars of 320. A 1 x 1 output must not
  // round down to a height of 0, and an output without width gives an empty rectangle.
  struct Case {
    int w, h;
    Rect expected;
  } cases[] = {{1920, 1080, {0, 0, 1920, 1080}},
               {1280, 1024, {0, 152, 1280, 720}},
               {2560, 1080, {320, 0, 1920, 1080}},
               {1, 1, {0, 0, 1, 1}},
               {0, 600, {}}};
  for (const Case& c : cases) EXPECT_EQ(Letterbox(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(LetterboxTest, WideOutputDrawsThePictureBetweenBlackBars) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 400, 180, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  World::Reset();
  {
    // The inner scope ends the render system's life before its renderer is destroyed below.
    RenderSystem rs(r);
    GameObject::Create("cam")->AddComponent<Camera>()->background_color = Color{1, 1, 1, 1};
    rs.RenderFrame();
    EXPECT_EQ(rs.viewport(), (Rect{40, 0, 320, 180}));
    // The 40 pixel bar is taken off before scaling: (200 - 40) / 320 * 1920 = 960, the middle of
    // the reference picture.
    const Vector2 ref = rs.OutputToReference({200, 90});
    EXPECT_NEAR(ref.x, 960, 0.01f);
    EXPECT_NEAR(ref.y, 540, 0.01f);
    // Reads the output surface itself, because the bars lie outside the viewport; the mask drops
    // alpha.
    auto px = [&](int x, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch)[x] & 0xffffff; };
    EXPECT_EQ(px(10, 90), 0u) << "bar";
    EXPECT_EQ(px(390, 90), 0u) << "bar";
    EXPECT_EQ(px(200, 90), 0xffffffu) << "picture";
    World::Reset();
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}

TEST_F(FrameTest, PostProcessingOnlyWhileLayerAndVolumeAreBothEnabled) {
  auto* layer = camera_->gameObject()->AddComponent<PostProcessLayer>();
  auto* volume = GameObject::Create("volume")->AddComponent<PostProcessVolume>();
  // Grain would disturb the exact colours, so it waits for the second half. The black lift adds
  // nothing, and the filter halves green alone: 128 becomes 64.
  volume->grain = false;
  volume->color_lift = Color{0, 0, 0, 1};
  volume->color_filter = Color{1, 0.5f, 1, 1};
  volume->vignette_intensity = 1;
  volume->vignette_smoothness = 0.5f;
  struct Case {
    bool layer, volume, expect;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    layer->SetEnabled(c.layer);
    volume->SetEnabled(c.volume);
    Frame();
    EXPECT_EQ(system_->lastStats().post_processed, c.expect) << c.layer << c.volume;
    const auto centre = AtPixel(160, 90);
    const auto corner = AtPixel(1, 1);
    if (c.expect) {
      EXPECT_TRUE(Near(centre, 128, 64, 128)) << "colour filter: " << centre;
      EXPECT_LT(corner.r, 30) << "vignette darkens the corners: " << corner;
    } else {
      EXPECT_TRUE(Near(centre, 128, 128, 128)) << centre;
      EXPECT_TRUE(Near(corner, 128, 128, 128)) << corner;
    }
  }
  // Grain changes pixels from frame to frame; it is multiplied in, darkening by half its intensity on average.
  layer->SetEnabled(true);
  volume->SetEnabled(true);
  // With vignette and grading off, grain is the only thing that can change the flat grey, so the
  // average of a row measures its strength.
  volume->vignette = false;
  volume->color_grading = false;
  volume->grain = true;
  volume->grain_intensity = 0.3f;
  Frame();
  long sum = 0;
  int differ = 0;
  std::vector<int> first;
  for (int x = 0; x < 320; ++x) first.push_back(AtPixel(x, 50).r);
  Frame();
  for (int x = 0; x < 320; ++x) {
    const int v = AtPixel(x, 50).r;
    sum += v;
    differ += v != first[static_cast<size_t>(x)];
  }
  EXPECT_GT(differ, 100) << "the grain moves every frame";
  // 128 * (1 - 0.15) is 108.8; the tolerance of 6 allows for the chance in 320 samples.
  EXPECT_NEAR(sum / 320.0, 128 * (1 - 0.3 / 2), 6);

  // A new volume's grain patterns are made one a frame: from its first frame on, the grain still moves
  // every frame and darkens by its own intensity, and the patterns left from the volume before are gone.
  volume->grain_intensity = 0.6f;
  std::vector<int> last;
  for (int f = 0; f < 8; ++f) {
    Frame();
    std::vector<int> row;
    long total = 0;
    for (int x = 0; x < 320; ++x) {
      row.push_back(AtPixel(x, 50).r);
      total += row.back();
    }
    // The new average is 128 * 0.7 = 89.6. A pattern left from intensity 0.3 would average 108.8
    // and miss the tolerance of 8, so old patterns are noticed in any of the eight frames.
    EXPECT_NEAR(total / 320.0, 128 * (1 - 0.6 / 2), 8) << "frame " << f << " of the new grain";
    if (!last.empty()) {
      int moved = 0;
      for (size_t x = 0; x < row.size(); ++x) moved += row[x] != last[x];
      EXPECT_GT(moved, 100) << "frame " << f << " of the new grain";
    }
    last = row;
  }
}

TEST_F(FrameTest, ImageEffectMaterialsChangeTheImageBeforeTheInterface) {
  std::string error;
  auto tint = Material::Parse("tint", R"({"kind": "tint", "color": [1, 0, 0], "add": [0, 0, 0.5, 1]})", error);
  ASSERT_NE(tint, nullptr) << error;
  system_->AddOverlayPass([](RenderContext& ctx) { ctx.FillRect({0, 0, 96, 54}, Color{0, 1, 0, 1}); }, 0);
  camera_->SetImageEffect(tint.get());
  Frame();
  // The tint multiplies first and then adds: red stays 128, green becomes 0, and blue becomes 0 +
  // 0.5, again 128.
  EXPECT_TRUE(Near(AtPixel(160, 90), 128, 0, 128)) << AtPixel(160, 90);
  EXPECT_TRUE(Near(AtPixel(2, 2), 0, 255, 0)) << "the interface is not affected";

  // A wave shifts rows sideways: a vertical edge is no longer straight.
  auto wave = Material::Parse("wave", R"({"kind": "wave", "amplitude": 60, "wavelength": 400, "speed": 0})", error);
  ASSERT_NE(wave, nullptr) << error;
  auto white = render_test::SolidSprite("#ffffff", 3.2f, 3.6f);
  GameObject* half = GameObject::Create("half");
  // 3.2 units wide and centred at -1.6, the white covers the left half exactly, so its edge is at
  // pixel 160 when no effect is set.
  half->transform().SetPosition({-1.6f, 0, 0});
  half->AddComponent<SpriteRenderer>()->sprite = white.get();
  camera_->SetImageEffect(wave.get());
  Frame();
  // Returns the first column from 40 on where red falls under 200, between white's 255 and the
  // background's 128, or 320 when the row has no such column.
  auto edge = [&](int y) {  // the white half's right edge (the shift leaves a dark gap at the far left)
    for (int x = 40; x < 320; ++x)
      if (AtPixel(x, y).r < 200) return x;
    return 320;
  };
  EXPECT_NE(edge(30), edge(80)) << "rows move by different amounts";
  camera_->SetImageEffect(nullptr);
  Frame();
  EXPECT_EQ(edge(30), 160);
  EXPECT_EQ(edge(80), 160);
}

TEST_F(FrameTest, AWorldDrawnSmallerIsStretchedUnderAFullResolutionInterface) {
  EXPECT_EQ(system_->worldDivisor(), 1);  // chosen by itself: a small picture is cheap enough at full size
  // A square whose edges fall on odd pixels: x 0.5..1.5 units is 185..235, y -0.5..0.5 is 65..115.
  auto white = render_test::SolidSprite("#ffffff", 1, 1);
  GameObject* square = GameObject::Create("square");
  square->transform().SetPosition({1, 0, 0});
  square->AddComponent<SpriteRenderer>()->sprite = white.get();
  // An interface bar one picture pixel wide (6 reference pixels here) at an odd place.
  system_->AddOverlayPass([](RenderContext& ctx) { ctx.FillRect({6 * 11, 0, 6, 1080}, Color{0, 1, 0, 1}); }, 0);
  std::string error;
  auto blue = Material::Parse("blue", R"({"kind": "tint", "color": [0, 0, 1]})", error);
  ASSERT_NE(blue, nullptr) << error;

  system_->SetWorldDivisor(2);
  Frame();
  EXPECT_EQ(system_->worldDivisor(), 2);
  ASSERT_EQ(frame_->w, kW) << "the picture keeps the output's size";
  ASSERT_EQ(frame_->h, kH);
  EXPECT_TRUE(Near(AtPixel(210, 90), 255, 255, 255)) << "the world is stretched over the whole picture";
  EXPECT_TRUE(Near(AtPixel(300, 170), 128, 128, 128));
  EXPECT_TRUE(Near(AtPixel(11, 90), 0, 255, 0)) << "the interface is drawn at full resolution";
  EXPECT_TRUE(Near(AtPixel(10, 90), 128, 128, 128));
  EXPECT_TRUE(Near(AtPixel(12, 90), 128, 128, 128));
  int left = -1;
  for (int x = 170; x < 200 && left < 0; ++x)
    if (AtPixel(x, 90).r > 200) left = x;
  // The true edge at 185 is odd and cannot survive on a grid of 2 pixel steps. If no edge was
  // found, left is still -1, and -1 % 2 is -1, so that fails as well.
  EXPECT_EQ(left % 2, 0) << "world edges fall on the half-resolution grid: " << left;

  // An image effect swaps the world's frame with a second one; the stretch and the interface still work.
  camera_->SetImageEffect(blue.get());
  Frame();
  EXPECT_TRUE(Near(AtPixel(210, 90), 0, 0, 255)) << AtPixel(210, 90);
  EXPECT_TRUE(Near(AtPixel(11, 90), 0, 255, 0));
  camera_->SetImageEffect(nullptr);

  system_->SetWorldDivisor(1);
  Frame();
  EXPECT_EQ(system_->worldDivisor(), 1);
  // Has to be set back, because the loop stops at once when left is not negative.
  left = -1;
  for (int x = 170; x < 200 && left < 0; ++x)
    if (AtPixel(x, 90).r > 200) left = x;
  EXPECT_EQ(left, 185) << "back at full resolution";
}

TEST(WorldResolution, TheSoftwareRendererHalvesTheWorldOfALargePictureOnly) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  World::Reset();
  Log::SetQuiet(true);
  for (const auto& [w, h, want] : std::vector<std::tuple<int, int, int>>{{1280, 720, 2}, {960, 540, 1}, {1920, 1200, 2}}) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
      RenderSystem system(renderer);
      system.SetPresentEnabled(false);
      // The divisor is asked for only after a frame, drawn here from a world that has no camera at
      // all.
      system.RenderFrame();
      EXPECT_EQ(system.worldDivisor(), want) << w << "x" << h;
      SDL_Surface* frame = system.CaptureFrame();
      ASSERT_NE(frame, nullptr);
      // The captured picture keeps the output's width even where the world was drawn at half size.
      EXPECT_EQ(frame->w, w) << "letterboxed 16:9 at the output's width";
      SDL_FreeSurface(frame);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Log::SetQuiet(false);
}

TEST_F(FrameTest, ScreenshotWritesTheLastFrameAsPng) {
  const std::string path = test_support::ScratchPath("render_test_screenshot.png");
  // Removes a file from an earlier run, so that the picture loaded below can only come from this
  // one.
  std::filesystem::remove(path);
  Log::SetCapture(20);
  Log::ClearCaptured();
  EXPECT_FALSE(system_->SaveScreenshot(path)) << "nothing rendered yet";
  EXPECT_NE(Log::Captured().find("no frame"), std::string::npos);
  system_->AddOverlayPass([](RenderContext& ctx) { ctx.FillRect({0, 0, 960, 1080}, Color{1, 0, 0, 1}); }, 0);
  Frame();
  ASSERT_TRUE(system_->SaveScreenshot(path));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 180);
  // The loader picks the pixel format from the file, so the picture is converted before it is read
  // as 32-bit pixels.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  auto px = [&](int x, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch)[x] & 0xffffff; };
  EXPECT_EQ(px(10, 10), 0xff0000u);
  EXPECT_EQ(px(300, 10), 0x808080u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(png);
  // Empties the log so that the next check can match only the message of the failed save.
  Log::ClearCaptured();
  EXPECT_FALSE(system_->SaveScreenshot(PORCELAIN_BINARY_DIR "/no/such/folder/shot.png"));
  EXPECT_NE(Log::Captured().find("cannot save a screenshot"), std::string::npos);
  Log::SetCapture(0);
}
