#pragma once
/// The 16:9 picture inside an output of any shape: as large as fits, centred, bars on the other sides.
#include <algorithm>
#include <cmath>

#include "engine/render/Rect.h"

namespace engine {

/// The 16:9 area (whole pixels) of an output of out_w x out_h pixels.
inline Rect Letterbox(int out_w, int out_h) {
  if (out_w <= 0 || out_h <= 0) return {};
  const double want = 16.0 / 9.0;
  double w = out_w, h = out_h;
  if (w / h > want) {
    w = std::round(h * want);
  } else {
    h = std::round(w / want);
  }
  w = std::max(1.0, w);
  h = std::max(1.0, h);
  return {static_cast<float>(std::floor((out_w - w) / 2)), static_cast<float>(std::floor((out_h - h) / 2)),
          static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
