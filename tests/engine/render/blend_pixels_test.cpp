// The software renderer's own blending of a picture over the frame against SDL's alpha blend, which it
// stands in for: random pixels and alphas, so a channel or a lane off shows.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/BlendPixels.h"
#include "engine/render/SoftwareBlend.h"

using namespace engine;

namespace {

// Checks the engine's blending at three levels: a run of pixels, a stretched picture, and a
// texture drawn through a renderer. Pixels are 32-bit ARGB throughout. The first and last tests
// take SDL's result as the reference and allow a small difference, measured by WorstStep; the
// middle one builds its reference from single-pixel BlendOver calls and demands equality. The
// random generators have fixed seeds, so a failure comes back with the same pixels.
std::vector<uint32_t> BySdl(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& picture, int w, int h) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* in = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // Copied row by row because a surface's pitch is in bytes and may be longer than w pixels, while
  // the vectors have no padding.
  for (int y = 0; y < h; ++y) {
    std::copy_n(frame.data() + y * w, w, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch));
    std::copy_n(picture.data() + y * w, w, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(in->pixels) + y * in->pitch));
  }
  // A blit takes its blend mode from the source surface, so it is set on in, not on out.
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
  // The shifts pick red, green and blue. Alpha is left out, so a difference there does not count.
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
  // 67 x 31 is 2077 pixels, an odd count, so a run handled several pixels at a time leaves a
  // remainder. With alpha_bits 0 the picture keeps its random alpha; 0xff000000 forces it to 255.
  const Case cases[] = {
      {"any alpha", 67, 31, 0},
      {"opaque", 64, 8, 0xff000000u},
      {"narrower than one vector", 3, 5, 0},
  };
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> frame(static_cast<size_t>(c.w) * c.h), picture(frame.size());
    // The frame is always opaque; only the picture's alpha varies.
    for (uint32_t& p : frame) p = rng() | 0xff000000u;
    for (uint32_t& p : picture) p = rng() | c.alpha_bits;
    const std::vector<uint32_t> want = BySdl(frame, picture, c.w, c.h);
    // BlendOver writes into its first argument, so it works on a copy and the frame stays as it
    // was given to SDL.
    std::vector<uint32_t> got = frame;
    BlendOver(got.data(), picture.data(), static_cast<int>(got.size()));
    // SDL divides by 256 where a blend divides by 255: up to two levels apart.
    EXPECT_LE(WorstStep(want, got), 2) << "the largest step of a channel between the two";
  }
}

TEST(BlendPixelsTest, AStretchedFadedTintedPictureIsTheSameAsItsRowsBlendedOneByOne) {
  // A 3x2 picture stretched over 7x5: each frame pixel gets the picture's pixel of its row and column, its
  // alpha and channels modulated, blended over it.
  const int w = 7, h = 5, sw = 3, sh = 2;
  // These tables give the picture column and row for each frame pixel: x = 4, y = 3 reads column 1
  // of row 1, which is picture[1 * 3 + 1].
  const int columns[w] = {0, 0, 1, 1, 1, 2, 2}, rows[h] = {0, 0, 0, 1, 1};
  struct Case {
    const char* what;
    uint32_t alpha, tint;
  };
  const Case cases[] = {{"faded", 128, 0xffffff}, {"whole", 255, 0xffffff}, {"faded and tinted", 97, 0xdbe0f0}};
  std::mt19937 rng(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> picture(sw * sh), frame(w * h), row(w);
    for (uint32_t& p : picture) p = rng();
    for (uint32_t& p : frame) p = rng() | 0xff000000u;
    // Adding 127 before dividing by 255 rounds to nearest: 201 at alpha 128 is 25728 + 127 =
    // 25855, giving 101 where plain division gives 100. A factor of 255 leaves the value
    // unchanged.
    const auto mod = [](uint32_t v, int shift, uint32_t by) { return ((((v >> shift) & 0xff) * by + 127) / 255) << shift; };
    std::vector<uint32_t> want = frame;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t v = picture[rows[y] * sw + columns[x]];
        const uint32_t drawn = mod(v, 24, c.alpha) | mod(v, 16, (c.tint >> 16) & 0xff) | mod(v, 8, (c.tint >> 8) & 0xff) |
                               mod(v, 0, c.tint & 0xff);
        // Both sides rest on the same blend, so the stretched result can be held to exact
        // equality.
        BlendOver(&want[y * w + x], &drawn, 1);
      }
    BlendStretchedOver(frame.data(), w, w, h, picture.data(), sw, columns, rows, c.alpha, row.data(), c.tint);
    EXPECT_EQ(frame, want);
  }
}

TEST(BlendPixelsTest, ASmallTintedFadedPictureDrawnOurWayLooksAsSdlDrawsIt) {
  // A mist particle: a small picture of random pixels, tinted and faded, stretched over part of the frame.
  const int w = 160, h = 90, pw = 37, ph = 29;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  SDL_Texture* picture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
  std::mt19937 rng(3);
  std::vector<uint32_t> pixels(pw * ph);
  for (uint32_t& p : pixels) p = rng();
  // The last argument is the length of a row in bytes, 37 * 4 = 148.
  SDL_UpdateTexture(picture, nullptr, pixels.data(), pw * 4);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  const engine::Color tint{0.86f, 0.88f, 0.94f, 0.38f};
  // Exactly twice the picture's 37 x 29, ending at column 97 and row 69, so nothing is clipped by
  // the 160 x 90 frame.
  const SDL_FRect at{23, 11, 74, 58};
  const auto draw = [&](bool ours) {
    // Both draws share one target, so without this clear the second would blend over the first.
    SDL_SetRenderDrawColor(r, 40, 90, 60, 255);
    SDL_RenderClear(r);
    if (ours) {
      SoftwareBlend blend(r);
      EXPECT_TRUE(blend.DrawAnySize(picture, {0, 0, pw, ph}, at, tint, w, h));
    } else {
      // Rounding turns the tint into the bytes 219, 224 and 240 and its alpha, 0.38 * 255 = 96.9,
      // into 97.
      const auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
      SDL_SetTextureColorMod(picture, byte(tint.r), byte(tint.g), byte(tint.b));
      SDL_SetTextureAlphaMod(picture, byte(tint.a));
      SDL_RenderCopyF(r, picture, nullptr, &at);
      // The modulation stays on the texture, and the next draw uses the same texture, so it is set
      // back to neutral to keep the tint from carrying over.
      SDL_SetTextureColorMod(picture, 255, 255, 255);
      SDL_SetTextureAlphaMod(picture, 255);
    }
    std::vector<uint32_t> result(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, result.data(), w * 4);
    return result;
  };
  // Initialised left to right, so SDL draws first.
  const std::vector<uint32_t> want = draw(false), got = draw(true);
  EXPECT_LE(WorstStep(want, got), 3) << "the largest step of a channel between the two";
  // The texture goes before its renderer, which would free it too, and the surface goes last
  // because the renderer draws into it.
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}
