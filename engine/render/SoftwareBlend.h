#pragma once
/// The software renderer's cheaper way to blend a large picture that is faded or stretched. SDL's software
/// renderer blends a texture with alpha modulation, or stretches and blends it, in one generic per-pixel
/// loop, several times the cost of our own. This reads what lies under the picture into a scratch
/// texture, blends the nearest stretch of the part, its alpha multiplied in, over it in a vector loop
/// (BlendPixels) and copies the block back unblended. Only worth it for a picture covering a good part of
/// the target; the caller draws everything it turns down the plain way.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureHandle.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace engine {

class SoftwareBlend {
 public:
  /// Does anything only on SDL's software renderer.
  explicit SoftwareBlend(SDL_Renderer* renderer);

  /// Draws part (texture pixels) of texture stretched over at (target pixels, on the current target of
  /// target_w x target_h; at may reach past it), blended, its alpha multiplied by color.a. Only for a
  /// readable texture (streaming ARGB8888, as TextureCache makes large pictures on this renderer) in
  /// BLEND mode, colour mod white, whose part on the target covers at least a quarter of it, and that is
  /// faded or stretched. False, having drawn nothing, otherwise or when the scratch cannot be made or the
  /// target read.
  bool Draw(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& at, Color color, int target_w, int target_h);
  /// The same for a picture of any size, tinted or not (the world's particles: mist and haze drawn faded
  /// and tinted, many at once), as long as it is faded, tinted or stretched.
  bool DrawAnySize(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& at, Color color, int target_w,
                   int target_h);

  /// Pictures drawn this way since it was made.
  int draws() const { return draws_; }
  /// Lets go of the scratch texture (the renderer lost its textures, or is going).
  void Release() { scratch_.Reset(); }

 private:
  SDL_Renderer* renderer_;
  bool software_ = false;
  TextureHandle scratch_;  ///< streaming, the target's size
  int scratch_w_ = 0, scratch_h_ = 0;
  int draws_ = 0;
  bool Blend(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& at, Color color, int target_w, int target_h,
             bool any_size);
  std::vector<int> columns_;   ///< the source column of each target column
  std::vector<int> rows_;      ///< the source row of each target row
  std::vector<uint32_t> row_;  ///< a stretched row
};

}  // namespace engine
