#pragma once
/// Pictures blended over the frame in our own loop, for the software renderer: SDL's alpha blend there
/// costs several times a vector loop, and a large soft picture over the whole screen (the smoke of a room
/// change) is most of a frame. Pixels are ARGB8888 with straight alpha, as SDL blends them; the result is
/// within two levels of SDL's per channel (it divides by 256 where this divides by 255).
#include <cstdint>

namespace engine {

/// dst = src over dst, n pixels: each channel src x a + dst x (1 - a), a being src's alpha, and the
/// alpha a + dst's x (1 - a).
void BlendOver(uint32_t* dst, const uint32_t* src, int n);

/// A picture stretched nearest-neighbour over a block of the frame and blended over it, its alpha times
/// alpha/255 and its colour times tint (0xRRGGBB, white for none) first, as the renderer modulates: dst
/// row y (dst_pitch pixels apart) gets src row rows[y] (src_pitch apart), its pixel x from column
/// columns[x]. row is scratch space of w pixels, reused while the source row stays the same.
void BlendStretchedOver(uint32_t* dst, int dst_pitch, int w, int h, const uint32_t* src, int src_pitch,
                        const int* columns, const int* rows, uint32_t alpha, uint32_t* row,
                        uint32_t tint = 0xffffffu);

}  // namespace engine
