// The software renderer's own blending of a picture over the frame against SDL's alpha blend, which it
// stands in for: random pixels and alphas, so a channel or a lane off shows.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/BlendPixels.h"

using namespace engine;

namespace {

std::vector<uint32_t> BySdl(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& picture, int w, int h) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* in = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    std::copy_n(frame.data() + y * w, w, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch));
    std::copy_n(picture.data() + y * w, w, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(in->pixels) + y * in->pitch));
  }
  SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(in, nullptr, out, nullptr);
  std::vector<uint32_t> result(frame.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(out->pixels) + y * out->pitch), w, result.data() + y * w);
  SDL_FreeSurface(in);
  SDL_FreeSurface(out);
  return result;
}

int WorstStep(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {16, 8, 0})
      worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff)));
  return worst;
}

}  // namespace

TEST(BlendPixelsTest, APictureOverTheFrameIsWhatSdlsBlendGives) {
  struct Case {
    const char* what;
    int w, h;
    uint32_t alpha_bits;  ///< or'ed into each picture pixel: opaque, or anything
  };
  const Case cases[] = {
      {"any alpha", 67, 31, 0},
      {"opaque", 64, 8, 0xff000000u},
      {"narrower than one vector", 3, 5, 0},
  };
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> frame(static_cast<size_t>(c.w) * c.h), picture(frame.size());
    for (uint32_t& p : frame) p = rng() | 0xff000000u;
    for (uint32_t& p : picture) p = rng() | c.alpha_bits;
    const std::vector<uint32_t> want = BySdl(frame, picture, c.w, c.h);
    std::vector<uint32_t> got = frame;
    BlendOver(got.data(), picture.data(), static_cast<int>(got.size()));
    // SDL divides by 256 where a blend divides by 255: up to two levels apart.
    EXPECT_LE(WorstStep(want, got), 2) << "the largest step of a channel between the two";
  }
}

TEST(BlendPixelsTest, AStretchedFadedPictureIsTheSameAsItsRowsBlendedOneByOne) {
  // A 3x2 picture stretched over 7x5, at alpha 128: each frame pixel gets the picture's pixel of its row
  // and column with the alpha halved, blended over it.
  const int w = 7, h = 5, sw = 3, sh = 2;
  std::mt19937 rng(5);
  std::vector<uint32_t> picture(sw * sh), frame(w * h), row(w);
  for (uint32_t& p : picture) p = rng();
  for (uint32_t& p : frame) p = rng() | 0xff000000u;
  const int columns[w] = {0, 0, 1, 1, 1, 2, 2}, rows[h] = {0, 0, 0, 1, 1};
  std::vector<uint32_t> want = frame;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = picture[rows[y] * sw + columns[x]];
      const uint32_t faded = (v & 0xffffffu) | ((((v >> 24) * 128 + 127) / 255) << 24);
      BlendOver(&want[y * w + x], &faded, 1);
    }
  BlendStretchedOver(frame.data(), w, w, h, picture.data(), sw, columns, rows, 128, row.data());
  EXPECT_EQ(frame, want);
}
