#include "engine/render/BlendPixels.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded down, exact for every sum of two products of bytes below 65536.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t Over(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24, na = 255 - a;
  const uint32_t r = Div255(((s >> 16) & 0xff) * a + ((d >> 16) & 0xff) * na);
  const uint32_t g = Div255(((s >> 8) & 0xff) * a + ((d >> 8) & 0xff) * na);
  const uint32_t b = Div255((s & 0xff) * a + (d & 0xff) * na);
  const uint32_t out_a = Div255(255 * a + (d >> 24) * na);
  return (out_a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

void BlendOver(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes: each channel times its pixel's alpha (the alpha lane times 255,
  // which gives a + dst x (1 - a) there), plus the frame's times 255 - alpha.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const auto over = [&](__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, alpha_lanes), a),
                                    _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Clear pixels leave the frame as it is: most of a veil of lines or ripples.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xffff) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = over(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = over(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) dst[i] = Over(dst[i], src[i]);
}

void BlendStretchedOver(uint32_t* dst, int dst_pitch, int w, int h, const uint32_t* src, int src_pitch,
                        const int* columns, const int* rows, uint32_t alpha, uint32_t* row, uint32_t tint) {
  // The alpha times alpha/255, and each channel times the tint's, rounded, as the renderer modulates.
  uint32_t faded[256], red[256], green[256], blue[256];
  const uint32_t tr = (tint >> 16) & 0xff, tg = (tint >> 8) & 0xff, tb = tint & 0xff;
  for (uint32_t a = 0; a < 256; ++a) {
    faded[a] = ((a * alpha + 127) / 255) << 24;
    red[a] = ((a * tr + 127) / 255) << 16;
    green[a] = ((a * tg + 127) / 255) << 8;
    blue[a] = (a * tb + 127) / 255;
  }
  const bool tinted = (tint & 0xffffffu) != 0xffffffu;
  int made = -1;
  for (int y = 0; y < h; ++y) {
    if (rows[y] != made) {
      made = rows[y];
      const uint32_t* from = src + static_cast<ptrdiff_t>(made) * src_pitch;
      if (tinted) {
        for (int x = 0; x < w; ++x) {
          const uint32_t v = from[columns[x]];
          row[x] = faded[v >> 24] | red[(v >> 16) & 0xff] | green[(v >> 8) & 0xff] | blue[v & 0xff];
        }
      } else if (alpha >= 255) {
        for (int x = 0; x < w; ++x) row[x] = from[columns[x]];
      } else {
        for (int x = 0; x < w; ++x) {
          const uint32_t v = from[columns[x]];
          row[x] = (v & 0x00ffffffu) | faded[v >> 24];
        }
      }
    }
    BlendOver(dst + static_cast<ptrdiff_t>(y) * dst_pitch, row, w);
  }
}

}  // namespace engine
