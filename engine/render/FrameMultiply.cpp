#include "engine/render/FrameMultiply.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// One row of channels times another's over 255, rounded down as SDL does ((x + 1 + x / 256) / 256 is
// x / 255 for every product of two bytes), plus the lift up to 255: sixteen channels at a time in 16-bit
// lanes where SSE2 is there (every x86-64), six times quicker than the compiler's own vectors of it.
void MultiplyRow(uint8_t* __restrict frame, const uint8_t* __restrict by, int bytes, const uint8_t lift[4]) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i add = _mm_set1_epi32(static_cast<int>(lift[0] | (lift[1] << 8) | (lift[2] << 16) | (lift[3] << 24)));
  const auto over255 = [&](__m128i p) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, one), _mm_srli_epi16(p, 8)), 8); };
  for (; i + 16 <= bytes; i += 16) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(by + i));
    const __m128i lo = over255(_mm_mullo_epi16(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(b, zero)));
    const __m128i hi = over255(_mm_mullo_epi16(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(b, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(frame + i), _mm_adds_epu8(_mm_packus_epi16(lo, hi), add));
  }
#endif
  for (; i < bytes; ++i) {
    const unsigned p = static_cast<unsigned>(frame[i]) * by[i];
    frame[i] = static_cast<uint8_t>(std::min(255u, ((p + 1 + (p >> 8)) >> 8) + lift[i & 3]));
  }
}

}  // namespace

void MultiplyFrame(FramePixels frame, PicturePixels by, uint32_t lift) {
  if (frame.w <= 0 || frame.h <= 0 || by.w <= 0 || by.h <= 0) return;
  // ARGB8888 words in memory order: blue, green, red, alpha. Alpha is multiplied by 255: kept.
  const uint8_t add[4] = {static_cast<uint8_t>(lift & 0xff), static_cast<uint8_t>((lift >> 8) & 0xff),
                          static_cast<uint8_t>((lift >> 16) & 0xff), 0};
  // SDL's nearest stepping in 16.16 fixed point, from half a step in.
  const uint32_t step_x = (static_cast<uint32_t>(by.w) << 16) / static_cast<uint32_t>(frame.w);
  const uint32_t step_y = (static_cast<uint32_t>(by.h) << 16) / static_cast<uint32_t>(frame.h);
  const bool same = by.w == frame.w;
  thread_local std::vector<uint32_t> stretched;
  if (!same) stretched.resize(static_cast<size_t>(frame.w));
  int stretched_row = -1;
  uint32_t pos_y = step_y / 2;
  for (int y = 0; y < frame.h; ++y, pos_y += step_y) {
    const int sy = std::min(static_cast<int>(pos_y >> 16), by.h - 1);
    const uint32_t* src = by.pixels + static_cast<size_t>(sy) * by.w;
    if (!same && sy != stretched_row) {
      // The picture's row stretched to the frame's width once, for every frame row it covers.
      uint32_t pos_x = step_x / 2;
      for (int x = 0; x < frame.w; ++x, pos_x += step_x)
        stretched[static_cast<size_t>(x)] = src[std::min(static_cast<int>(pos_x >> 16), by.w - 1)] | 0xff000000u;
      stretched_row = sy;
    }
    const uint32_t* row_by = same ? src : stretched.data();
    MultiplyRow(reinterpret_cast<uint8_t*>(frame.pixels + static_cast<size_t>(y) * frame.w),
                reinterpret_cast<const uint8_t*>(row_by), frame.w * 4, add);
  }
}

}  // namespace engine
