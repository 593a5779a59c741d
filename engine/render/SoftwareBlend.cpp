#include "engine/render/SoftwareBlend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
// ARGB8888, straight alpha: the alpha modulation the renderer would have applied. a x alpha / 255
// rounded, without a division (exact for 8-bit values), so a row of them becomes vector code.
inline uint32_t Faded(uint32_t v, uint32_t alpha) {
  const uint32_t t = (v >> 24) * alpha + 128;
  return (v & 0x00ffffffu) | (((t + (t >> 8)) >> 8) << 24);
}
}  // namespace

SoftwareBlend::SoftwareBlend(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
}

bool SoftwareBlend::Draw(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& at, Color color, int target_w,
                         int target_h) {
  // A tinted picture keeps the plain path: the colour would have to be multiplied in as well.
  if (!software_ || !texture || color.r < 1 || color.g < 1 || color.b < 1 || part.w <= 0 || part.h <= 0 ||
      at.w <= 0 || at.h <= 0)
    return false;
  const uint32_t alpha = static_cast<uint32_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255.0f));
  // Neither faded nor stretched, it is SDL's fast path already.
  if (alpha >= 255 && std::lround(at.w) == part.w && std::lround(at.h) == part.h) return false;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  int access = 0, tw = 0, th = 0;
  Uint32 format = 0;
  if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND ||
      SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  // Whole target pixels, as the renderer rounds the place it stretches to.
  const int x0 = std::max(0, static_cast<int>(std::lround(at.x)));
  const int y0 = std::max(0, static_cast<int>(std::lround(at.y)));
  const int x1 = std::min(target_w, static_cast<int>(std::lround(at.x + at.w)));
  const int y1 = std::min(target_h, static_cast<int>(std::lround(at.y + at.h)));
  // The copy into the scratch costs about what it saves on a small picture.
  if (x1 <= x0 || y1 <= y0 || 4 * (x1 - x0) * (y1 - y0) < target_w * target_h) return false;
  if (!scratch_ || scratch_w_ != target_w || scratch_h_ != target_h) {
    scratch_.Reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, target_w, target_h));
    scratch_w_ = target_w;
    scratch_h_ = target_h;
    if (!scratch_) return false;
  }
  // Where the stretched part lands exactly, in the part's own pixels (it may start before the target).
  const float kx = static_cast<float>(part.w) / at.w, ky = static_cast<float>(part.h) / at.h;
  const SDL_Rect out{x0, y0, x1 - x0, y1 - y0};
  // The software renderer's streaming texture is its own surface: locked, its pixels are the picture's.
  SDL_Surface* from = nullptr;
  SDL_Surface* to = nullptr;
  if (SDL_LockTextureToSurface(texture, nullptr, &from) != 0) return false;
  if (SDL_LockTextureToSurface(scratch_.get(), &out, &to) != 0) {
    SDL_UnlockTexture(texture);
    return false;
  }
  // Nearest sampling at the centre of each target pixel, as the renderer's own stretch does.
  const float sx0 = static_cast<float>(part.x) + (static_cast<float>(x0) - at.x) * kx;
  const float sy0 = static_cast<float>(part.y) + (static_cast<float>(y0) - at.y) * ky;
  const int w = out.w;
  columns_.resize(static_cast<size_t>(w));
  bool one_to_one = true;  // the columns follow on, as for a faded picture at its own size
  for (int x = 0; x < w; ++x) {
    columns_[static_cast<size_t>(x)] = std::clamp(static_cast<int>(sx0 + (static_cast<float>(x) + 0.5f) * kx), 0, tw - 1);
    one_to_one = one_to_one && (x == 0 || columns_[static_cast<size_t>(x)] == columns_[static_cast<size_t>(x) - 1] + 1);
  }
  const int* columns = columns_.data();
  for (int y = 0; y < out.h; ++y) {
    const int sy = std::clamp(static_cast<int>(sy0 + (static_cast<float>(y) + 0.5f) * ky), 0, th - 1);
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(from->pixels) + static_cast<ptrdiff_t>(sy) * from->pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch);
    if (one_to_one) {
      // The row read straight: half the time of going through the column table.
      src += columns[0];
      if (alpha >= 255) {
        std::memcpy(dst, src, static_cast<size_t>(w) * sizeof(uint32_t));
      } else {
        for (int x = 0; x < w; ++x) dst[x] = Faded(src[x], alpha);
      }
    } else if (alpha >= 255) {
      for (int x = 0; x < w; ++x) dst[x] = src[columns[x]];
    } else {
      for (int x = 0; x < w; ++x) dst[x] = Faded(src[columns[x]], alpha);
    }
  }
  SDL_UnlockTexture(scratch_.get());
  SDL_UnlockTexture(texture);
  SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(scratch_.get(), 255, 255, 255);
  SDL_SetTextureAlphaMod(scratch_.get(), 255);
  SDL_RenderCopy(renderer_, scratch_.get(), &out, &out);
  ++draws_;
  return true;
}

}  // namespace engine
