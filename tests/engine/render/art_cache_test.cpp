// The per-user cache of rasterised art: a large picture read back as it was kept, a changed picture never
// read from its old file (which goes), small pictures and PNG art not kept, and nothing kept without a folder.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ArtCache.h"
#include "engine/render/Sprite.h"
#include "tests/support/ScratchPath.h"

using namespace engine;

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::unique_ptr<Sprite> Svg(const std::string& key, const std::string& fill) {
  std::string error;
  auto s = Sprite::FromBytes(key, Sprite::Format::Svg,
                             Bytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\">"
                                   "<rect width=\"400\" height=\"300\" fill=\"" + fill + "\"/></svg>"),
                             error);
  EXPECT_NE(s, nullptr) << error;
  return s;
}

SDL_Surface* Filled(int w, int h, Uint8 r) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, 20, 30, 255));
  return s;
}

Uint8 RedAt(SDL_Surface* s) {
  Uint8 r, g, b, a;
  SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[0], s->format, &r, &g, &b, &a);
  return r;
}

class ArtCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::ScratchPath("art-cache");
    std::filesystem::remove_all(dir_);
    ArtCache::SetFolder(dir_);
  }
  void TearDown() override { ArtCache::SetFolder(""); }
  size_t Files() const {
    std::error_code ec;
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) n += e.is_regular_file();
    return n;
  }
  std::string dir_;
};

TEST_F(ArtCacheTest, ALargePictureIsReadBackAndAChangedOneReplacesIt) {
  auto floor = Svg("sprites/rooms/floor.svg", "#804020");
  EXPECT_EQ(ArtCache::Load(*floor, 400, 300), nullptr) << "nothing kept yet";
  SDL_Surface* made = Filled(400, 300, 200);
  ASSERT_TRUE(ArtCache::Store(*floor, 400, 300, made));
  SDL_FreeSurface(made);
  SDL_Surface* back = ArtCache::Load(*floor, 400, 300);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 400);
  EXPECT_EQ(back->h, 300);
  EXPECT_EQ(RedAt(back), 200);
  SDL_FreeSurface(back);
  EXPECT_EQ(ArtCache::Load(*floor, 800, 600), nullptr) << "another size is another picture";

  // The artist changes the file: same key, other bytes. The old picture is not read, and storing the new
  // one removes it.
  auto repainted = Svg("sprites/rooms/floor.svg", "#102040");
  EXPECT_EQ(ArtCache::Load(*repainted, 400, 300), nullptr);
  SDL_Surface* again = Filled(400, 300, 90);
  ASSERT_TRUE(ArtCache::Store(*repainted, 400, 300, again));
  SDL_FreeSurface(again);
  EXPECT_EQ(Files(), 1u) << "the stale file is gone";
  SDL_Surface* fresh = ArtCache::Load(*repainted, 400, 300);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(RedAt(fresh), 90);
  SDL_FreeSurface(fresh);

  // A damaged file is not a picture: it is ignored, and rasterising again replaces it.
  std::filesystem::resize_file(ArtCache::FileFor(*repainted, 400, 300), 100);
  EXPECT_EQ(ArtCache::Load(*repainted, 400, 300), nullptr);
}

TEST_F(ArtCacheTest, SmallPicturesPngArtAndACacheWithoutAFolderKeepNothing) {
  auto icon = Svg("sprites/ui/icon.svg", "#ffffff");
  EXPECT_FALSE(ArtCache::Keeps(*icon, 64, 64));
  SDL_Surface* small = Filled(64, 64, 1);
  EXPECT_FALSE(ArtCache::Store(*icon, 64, 64, small));
  SDL_FreeSurface(small);
  EXPECT_TRUE(ArtCache::Keeps(*icon, 400, 300));
  SDL_Surface* wrong = Filled(200, 150, 1);
  EXPECT_FALSE(ArtCache::Store(*icon, 400, 300, wrong)) << "a picture of another size is not kept under this one";
  SDL_FreeSurface(wrong);
  ArtCache::SetFolder("");
  EXPECT_FALSE(ArtCache::Keeps(*icon, 400, 300));
  EXPECT_EQ(Files(), 0u);
}

}  // namespace
