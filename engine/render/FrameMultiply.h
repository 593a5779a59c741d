#pragma once
/// The world's frame multiplied by a picture (the light map, the post-processing picture) in our own
/// loop, for the software renderer: SDL's multiply blend there is a generic per-pixel loop, and a nearest
/// stretch with it a slower one still. Pixels are ARGB8888, rows packed; the results are SDL's, channel
/// for channel: a channel times the picture's over 255, then the lift added up to 255. Alpha is kept.
#include <cstdint>

namespace engine {

struct FramePixels {
  uint32_t* pixels;
  int w, h;
};

struct PicturePixels {
  const uint32_t* pixels;
  int w, h;
};

/// frame x by, by stretched over the frame nearest-neighbour as SDL samples it (any size; the light map
/// is the frame at a fraction), then + lift (0x00RRGGBB, 0 for none).
void MultiplyFrame(FramePixels frame, PicturePixels by, uint32_t lift = 0);

}  // namespace engine
