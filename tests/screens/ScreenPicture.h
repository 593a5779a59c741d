#pragma once
// A screenshot read back for checks by image statistics: regions are given in 1920x1080 reference pixels
// (the interface's layout space) and scaled to the picture's own size.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace screens {

struct RefRect {
  float x, y, w, h;
};

struct RegionStats {
  double r = 0, g = 0, b = 0;  ///< mean channel values, 0..255
  double lum = 0;              ///< mean luminance (Rec. 709 weights)
  double lum_sd = 0;           ///< its standard deviation
  double bright = 0;           ///< share of pixels with luminance above the threshold asked for
  int pixels = 0;
};

class ScreenPicture {
 public:
  /// Loads a PNG; false with the reason in error.
  bool Load(const std::string& path, std::string& error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
      error = std::string("cannot read ") + path + ": " + IMG_GetError();
      return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) {
      error = std::string("cannot convert ") + path + ": " + SDL_GetError();
      return false;
    }
    w_ = s->w;
    h_ = s->h;
    pixels_.resize(static_cast<size_t>(w_) * h_);
    for (int y = 0; y < h_; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w_; ++x) pixels_[static_cast<size_t>(y) * w_ + x] = row[x];
    }
    SDL_FreeSurface(s);
    return true;
  }

  int width() const { return w_; }
  int height() const { return h_; }

  /// Statistics of a region in reference pixels; bright counts luminance above bright_above.
  RegionStats Region(const RefRect& ref, double bright_above = 170) const {
    const double sx = w_ / 1920.0, sy = h_ / 1080.0;
    const int x0 = Scaled(ref.x, sx, w_), x1 = Scaled(ref.x + ref.w, sx, w_);
    const int y0 = Scaled(ref.y, sy, h_), y1 = Scaled(ref.y + ref.h, sy, h_);
    RegionStats st;
    double l2 = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint32_t v = pixels_[static_cast<size_t>(y) * w_ + x];
        const double r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
        const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        st.r += r;
        st.g += g;
        st.b += b;
        st.lum += l;
        l2 += l * l;
        if (l > bright_above) st.bright += 1;
        ++st.pixels;
      }
    }
    if (st.pixels == 0) return st;
    const double n = st.pixels;
    st.r /= n;
    st.g /= n;
    st.b /= n;
    st.lum /= n;
    st.bright /= n;
    st.lum_sd = std::sqrt(std::max(0.0, l2 / n - st.lum * st.lum));
    return st;
  }
  RegionStats Whole() const { return Region({0, 0, 1920, 1080}); }

 private:
  static int Scaled(float ref, double scale, int hi) {
    const int v = static_cast<int>(std::lround(ref * scale));
    return v < 0 ? 0 : (v > hi ? hi : v);
  }
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace screens
