// Sprite assets: size from the file alone (headless, no renderer), clear errors for missing files and
// unsafe paths, loading through scene data, and rasterisation at the size asked.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ScratchPath.h"

using namespace engine;

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

struct SvgCase {
  const char* what;
  const char* text;
  float w, h;  // world units; negative: must be refused
};

class SvgSizeTest : public ::testing::TestWithParam<SvgCase> {};

}  // namespace

TEST_P(SvgSizeTest, WorldSizeFromTheRootElement) {
  const SvgCase& c = GetParam();
  std::string error;
  auto s = Sprite::FromBytes("case", Sprite::Format::Svg, Bytes(c.text), error);
  if (c.w < 0) {
    EXPECT_EQ(s, nullptr) << c.what;
    EXPECT_NE(error.find("case"), std::string::npos) << "the error names the sprite: " << error;
    return;
  }
  ASSERT_NE(s, nullptr) << c.what << ": " << error;
  EXPECT_NEAR(s->worldSize().x, c.w, 1e-4f) << c.what;
  EXPECT_NEAR(s->worldSize().y, c.h, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, SvgSizeTest,
    ::testing::Values(
        SvgCase{"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="120" viewBox="0 0 80 120"/>)", 0.8f, 1.2f},
        SvgCase{"px units and single quotes", "<svg width='250px' height='50px'></svg>", 2.5f, 0.5f},
        SvgCase{"viewBox only", R"(<svg viewBox="0 0 300 150"><rect/></svg>)", 3, 1.5f},
        SvgCase{"viewBox with commas and offset", R"(<svg viewBox="-10,-10, 200,100"/>)", 2, 1},
        SvgCase{"percentages fall back to the viewBox", R"(<svg width="100%" height="100%" viewBox="0 0 400 200"/>)", 4, 2},
        SvgCase{"width only keeps the viewBox aspect", R"(<svg width="200" viewBox="0 0 100 50"/>)", 2, 1},
        SvgCase{"prolog, comment and doctype first",
                "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE svg>\n<svg height=\"100\" width=\"300\"/>", 3, 1},
        SvgCase{"an attribute name inside another is not it", R"(<svg data-width="999" width="100" stroke-height="5" height="100"/>)", 1, 1},
        SvgCase{"inches", R"(<svg width="1in" height="0.5in"/>)", 0.96f, 0.48f},
        SvgCase{"no size at all", "<svg><rect/></svg>", -1, -1},
        SvgCase{"not an svg", "<html width=\"10\" height=\"10\"/>", -1, -1},
        SvgCase{"empty file", "", -1, -1},
        SvgCase{"zero size", R"(<svg width="0" height="0" viewBox="0 0 0 0"/>)", -1, -1}));

TEST(SpriteTest, PngSizeFromItsHeaderAndGarbageRefused) {
  // A PNG signature and IHDR header for 300 x 50 pixels is all the size needs.
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0x01, 0x2c, 0, 0, 0, 50, 8, 6, 0, 0, 0};
  std::string error;
  auto s = Sprite::FromBytes("p.png", Sprite::Format::Png, png, error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_FLOAT_EQ(s->worldSize().x, 3);
  EXPECT_FLOAT_EQ(s->worldSize().y, 0.5f);
  EXPECT_EQ(Sprite::FromBytes("bad.png", Sprite::Format::Png, Bytes("GIF89a........................"), error), nullptr);
  EXPECT_NE(error.find("bad.png"), std::string::npos);
}

class SpriteLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetAssetsDir(PORCELAIN_SOURCE_DIR "/assets"); }
};

TEST_F(SpriteLibraryTest, RealArtLoadsHeadlessWithItsWorldSize) {
  std::string error;
  const Sprite* girl = Sprite::Load("sprites/player/girl_down_idle_0.svg", error);
  ASSERT_NE(girl, nullptr) << error;
  EXPECT_FLOAT_EQ(girl->worldSize().x, 0.8f);
  EXPECT_FLOAT_EQ(girl->worldSize().y, 1.2f);
  EXPECT_EQ(Sprite::Load("sprites/player/girl_down_idle_0.svg", error), girl) << "one sprite per key";
  EXPECT_FALSE(girl->bytes().empty());
}

TEST_F(SpriteLibraryTest, MissingUnsafeAndUnknownFilesGiveClearErrors) {
  struct Case {
    const char* key;
    const char* must_mention;
  } cases[] = {{"sprites/player/no_such_sprite.svg", "not found"},
               {"../secret.svg", "not a relative path"},
               {"/etc/passwd.svg", "not a relative path"},
               {"sprites/player/girl_down_idle_0.bmp", "neither .svg nor .png"},
               {"", "not a relative path"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Sprite::Load(c.key, error), nullptr) << c.key;
    EXPECT_NE(error.find(c.must_mention), std::string::npos) << c.key << ": " << error;
    if (*c.key) {
      EXPECT_NE(error.find(c.key), std::string::npos) << "names the file: " << error;
    }
  }
}

TEST_F(SpriteLibraryTest, SceneDataNamesAMissingSpriteWithItsPath) {
  World::Reset();
  const std::string dir = test_support::ScratchPath("render_test_scene");
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/missing_sprite.json";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const char* text = R"({"objects": [{"name": "Lamp", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "sprites/rooms/common/no_lamp.svg", "sorting_order": 3}}]}]})";
    std::fputs(text, f);
    std::fclose(f);
  }
  Log::SetCapture(20);
  Log::ClearCaptured();
  Log::SetQuiet(true);
  const bool ok = World::Get().LoadSceneNow(path, -1);
  Log::SetQuiet(false);
  const std::string log = Log::Captured();
  Log::SetCapture(0);
  EXPECT_FALSE(ok) << "a scene with a missing sprite is refused";
  EXPECT_NE(log.find("/objects/0 \"Lamp\"/components/0/fields/sprite"), std::string::npos) << log;
  EXPECT_NE(log.find("no_lamp.svg\" not found"), std::string::npos) << log;
  World::Reset();
}

// A small software renderer for the cache's pictures, and the cache on it.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths::SetAssetsDir(PORCELAIN_SOURCE_DIR "/assets");
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
    cache_ = std::make_unique<TextureCache>(renderer_);
  }
  void TearDown() override {
    cache_.reset();  // before its renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextureCache> cache_;
};

TEST_F(TextureCacheTest, RasterisesAtTheSizeAskedAndReusesNearSizes) {
  std::string error;
  const Sprite* girl = Sprite::Load("sprites/player/girl_down_idle_0.svg", error);
  ASSERT_NE(girl, nullptr) << error;
  TextureCache::Texture a = cache_->Get(*girl, 72, 108);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.w, 72);
  EXPECT_EQ(a.h, 108);
  EXPECT_EQ(cache_->Get(*girl, 73, 110).texture, a.texture) << "a size within a few percent reuses the picture";
  // A window twice as large: the picture is stretched until the new size has held, then made sharp once.
  TextureCache::Texture b;
  for (uint64_t i = 0; i <= TextureCache::kSettleFrames; ++i) {
    b = cache_->Get(*girl, 160, 240);
    if (i < TextureCache::kSettleFrames) {
      EXPECT_EQ(b.texture, a.texture) << "frame " << i;
    }
    cache_->EndFrame();
  }
  EXPECT_NE(b.texture, a.texture);
  EXPECT_EQ(b.h, 240);
  EXPECT_EQ(cache_->rasterisations(), 2u);
  // Stretched out of its aspect (a size override): the rasteriser keeps the SVG's aspect, so the picture is
  // stretched to the size asked once, when it is made (every draw is then one to one), and never made
  // again every frame because of it.
  TextureCache::Texture stretched;
  for (uint64_t i = 0; i < 5 + TextureCache::kSettleFrames; ++i) {
    stretched = cache_->Get(*girl, 300, 100);
    cache_->EndFrame();
  }
  EXPECT_EQ(cache_->rasterisations(), 3u);
  EXPECT_EQ(stretched.w, 300);
  EXPECT_EQ(stretched.h, 100);
  // Unused pictures go away after a while.
  for (int i = 0; i < 1000; ++i) {
    cache_->Get(*girl, 160, 240);
    cache_->EndFrame();
  }
  EXPECT_EQ(cache_->textureCount(), 1u);
  // A broken file is logged once and then skipped without retrying every frame.
  std::string err;
  auto broken = Sprite::FromBytes("broken", Sprite::Format::Svg, Bytes("<svg width=\"10\" height=\"10\"><path d=\"M"), err);
  ASSERT_NE(broken, nullptr);
  (void)cache_->Get(*broken, 10, 10);
}

// A room's new art is made on the worker: the frame that first asks draws nothing of it, a later one has
// the picture the frame would have made itself (size and opacity); the interface's pictures (Now) never wait.
TEST_F(TextureCacheTest, LaterPicturesAreMadeInTheBackgroundAndMatchTheOnesMadeAtOnce) {
  std::string error;
  const Sprite* girl = Sprite::Load("sprites/player/girl_down_idle_0.svg", error);
  const Sprite* key = Sprite::Load("sprites/rooms/common/key.svg", error);
  ASSERT_NE(girl, nullptr) << error;
  ASSERT_NE(key, nullptr) << error;
  TextureCache at_once(renderer_);
  const TextureCache::Texture expected = at_once.Get(*girl, 72, 108);
  ASSERT_TRUE(expected);

  cache_->SetBackgroundRasterisation(true);
  EXPECT_FALSE(cache_->Get(*girl, 72, 108, TextureCache::Fit::Exact, TextureCache::Need::Later));
  EXPECT_TRUE(cache_->Get(*key, 40, 40, TextureCache::Fit::Exact, TextureCache::Need::Now)) << "Now never waits";
  TextureCache::Texture got;
  for (int i = 0; i < 2000 && !got; ++i) {
    got = cache_->Get(*girl, 72, 108, TextureCache::Fit::Exact, TextureCache::Need::Later);
    if (!got) SDL_Delay(1);
    cache_->EndFrame();
  }
  ASSERT_TRUE(got) << "the worker never finished";
  EXPECT_EQ(got.w, expected.w);
  EXPECT_EQ(got.h, expected.h);
  EXPECT_EQ(got.opaque, expected.opaque);
  EXPECT_EQ(cache_->Get(*girl, 72, 108, TextureCache::Fit::Exact, TextureCache::Need::Later).texture, got.texture)
      << "made once";
  // Stopping waits for the picture in hand; a cache destroyed with work queued leaks and crashes nothing.
  cache_->SetBackgroundRasterisation(false);
  cache_->SetBackgroundRasterisation(true);
  (void)cache_->Get(*key, 300, 300, TextureCache::Fit::Exact, TextureCache::Need::Later);
}

// The smoke of a room change grows over the screen for a second and the camera zooms: a large SVG takes a
// hundred milliseconds or more to rasterise, so a size on the move must never be rasterised frame after frame.
TEST_F(TextureCacheTest, ASizeOnTheMoveIsStretchedAndOnlyASettledOneIsRasterised) {
  std::string error;
  const Sprite* slot = Sprite::Load("sprites/ui/slot.svg", error);
  ASSERT_NE(slot, nullptr) << error;
  ASSERT_TRUE(cache_->Get(*slot, 100, 100)) << "a sprite with no picture is rasterised at once";
  // Growing 1 % a frame for 60 frames: no new picture on the way.
  float size = 100;
  for (int i = 0; i < 60; ++i) {
    size *= 1.01f;
    EXPECT_TRUE(cache_->Get(*slot, size, size));
    cache_->EndFrame();
  }
  EXPECT_EQ(cache_->rasterisations(), 1u);
  // Once it stops, one picture at the size it stopped at.
  TextureCache::Texture last;
  for (uint64_t i = 0; i <= TextureCache::kSettleFrames; ++i) {
    last = cache_->Get(*slot, size, size);
    cache_->EndFrame();
  }
  EXPECT_EQ(cache_->rasterisations(), 2u);
  EXPECT_NEAR(last.w, size, 1.0f);

  // Two props of one sprite at two sizes, drawn in the same frames, both get theirs.
  for (uint64_t i = 0; i <= TextureCache::kSettleFrames; ++i) {
    (void)cache_->Get(*slot, 40, 40);
    (void)cache_->Get(*slot, 300, 300);
    cache_->EndFrame();
  }
  EXPECT_EQ(cache_->rasterisations(), 4u);
  EXPECT_EQ(cache_->Get(*slot, 40, 40).w, 40);
  EXPECT_EQ(cache_->Get(*slot, 300, 300).w, 300);
}

TEST_F(TextureCacheTest, EachSpriteKeepsItsLastPictureWhileTheMemoryBudgetAllows) {
  std::string error;
  const Sprite* a = Sprite::Load("sprites/ui/slot.svg", error);
  const Sprite* b = Sprite::Load("sprites/ui/inventory.svg", error);
  ASSERT_TRUE(a && b) << error;
  (void)cache_->Get(*a, 100, 100);  // seen once, like the smoke in one room
  (void)cache_->Get(*b, 100, 100);
  const size_t two = cache_->bytes();
  EXPECT_GE(two, size_t{2} * 100 * 100 * 4 * 9 / 10);
  for (int i = 0; i < 2000; ++i) {
    (void)cache_->Get(*b, 100, 100);  // only b in use for half a minute
    cache_->EndFrame();
  }
  EXPECT_EQ(cache_->textureCount(), 2u) << "a's picture waits for its next room";
  EXPECT_EQ(cache_->rasterisations(), 2u);
  // Over the budget, the longest unused goes first; what is in use stays.
  cache_->SetMemoryBudget(two / 2 + 1);
  for (int i = 0; i < 240; ++i) {
    (void)cache_->Get(*b, 100, 100);
    cache_->EndFrame();
  }
  EXPECT_EQ(cache_->textureCount(), 1u);
  EXPECT_LE(cache_->bytes(), two / 2 + 1);
  (void)cache_->Get(*a, 100, 100);
  EXPECT_EQ(cache_->rasterisations(), 3u) << "a is made again when it comes back";
  cache_->Clear();
  EXPECT_EQ(cache_->bytes(), 0u);
}

TEST(MaterialTest, ParsesKindsAndRefusesBadData) {
  std::string error;
  auto wave = Material::Parse("w", R"({"kind": "wave", "amplitude": 4, /* rows */ "wavelength": 90, "speed": 1})", error);
  ASSERT_NE(wave, nullptr) << error;
  EXPECT_EQ(wave->kind, Material::Kind::Wave);
  EXPECT_FLOAT_EQ(wave->wavelength, 90);
  auto tint = Material::Parse("t", R"({"kind": "tint", "color": [1, 0.5, 0.5], "add": [0.1, 0, 0, 1]})", error);
  ASSERT_NE(tint, nullptr) << error;
  EXPECT_FLOAT_EQ(tint->color.g, 0.5f);
  const char* bad[] = {R"({"kind": "blur"})", R"({"kind": "tint", "colour": [1, 1, 1]})", R"({"amplitude": "big"})",
                       R"({"kind": "wave", "wavelength": 0})", "[1, 2]", "{"};
  for (const char* text : bad) {
    error.clear();
    EXPECT_EQ(Material::Parse("bad", text, error), nullptr) << text;
    EXPECT_NE(error.find("bad"), std::string::npos) << error;
  }
  Paths::SetDataDir(PORCELAIN_SOURCE_DIR "/data");
  EXPECT_EQ(Material::Load("../CMakeLists.txt", error), nullptr);
  EXPECT_NE(error.find("not a relative path"), std::string::npos) << error;
  EXPECT_EQ(Material::Load("materials/none.json", error), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
}
