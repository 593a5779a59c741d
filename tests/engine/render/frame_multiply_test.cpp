// The software renderer's own multiply of the frame (light map, post-processing picture) against SDL's
// multiply blend, which it stands in for: random pixels, so a channel or a sample off shows.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/FrameMultiply.h"

using namespace engine;

namespace {

// The frame multiplied by SDL's software renderer: the picture stretched over it with the multiply blend,
// then the lift added with a filled rectangle, as the render system drew it.
std::vector<uint32_t> BySdl(const std::vector<uint32_t>& frame, int w, int h, const std::vector<uint32_t>& by,
                            int bw, int bh, uint32_t lift) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Texture* picture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bw, bh);
  SDL_UpdateTexture(target, nullptr, frame.data(), w * 4);
  SDL_UpdateTexture(picture, nullptr, by.data(), bw * 4);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_MOD);
  SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(r, target);
  SDL_RenderCopy(r, picture, nullptr, nullptr);
  if (lift) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
    SDL_SetRenderDrawColor(r, (lift >> 16) & 0xff, (lift >> 8) & 0xff, lift & 0xff, 255);
    SDL_RenderFillRect(r, nullptr);
  }
  std::vector<uint32_t> result(frame.size());
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, result.data(), w * 4);
  SDL_DestroyTexture(picture);
  SDL_DestroyTexture(target);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
  return result;
}

}  // namespace

TEST(FrameMultiplyTest, GivesWhatSdlsMultiplyBlendGives) {
  struct Case {
    const char* what;
    int w, h, bw, bh;
    uint32_t lift;
  };
  const Case cases[] = {
      {"the post-processing picture, the frame's size", 333, 101, 333, 101, 0},
      {"the same with a colour lift", 333, 101, 333, 101, 0x203040},
      {"the light map at half the frame", 320, 180, 160, 90, 0},
      {"a light map at a third, rounded up", 320, 181, 107, 61, 0},
      {"a frame narrower than one vector", 3, 2, 3, 2, 0x010101},
  };
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> frame(static_cast<size_t>(c.w) * c.h), by(static_cast<size_t>(c.bw) * c.bh);
    for (uint32_t& p : frame) p = rng() | 0xff000000u;
    for (uint32_t& p : by) p = rng() | 0xff000000u;
    const std::vector<uint32_t> want = BySdl(frame, c.w, c.h, by, c.bw, c.bh, c.lift);
    std::vector<uint32_t> got = frame;
    MultiplyFrame({got.data(), c.w, c.h}, {by.data(), c.bw, c.bh}, c.lift);
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i)
      for (int shift : {16, 8, 0})
        worst = std::max(worst, std::abs(static_cast<int>((want[i] >> shift) & 0xff) - static_cast<int>((got[i] >> shift) & 0xff)));
    EXPECT_EQ(worst, 0) << "the largest step of a channel between the two";
  }
}
