#include "engine/render/SoftwareBlend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/BlendPixels.h"

namespace engine {


SoftwareBlend::SoftwareBlend(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
}

bool SoftwareBlend::Draw(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& at, Color color, int target_w,
                         int target_h) {
  // A tinted picture keeps the plain path here (the interface, large world sprites), as it always has.
  if (color.r < 1 || color.g < 1 || color.b < 1) return false;
  return Blend(texture, part, at, color, target_w, target_h, false);
}

bool SoftwareBlend::DrawAnySize(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& at, Color color,
                                int target_w, int target_h) {
  return Blend(texture, part, at, color, target_w, target_h, true);
}

bool SoftwareBlend::Blend(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& at, Color color, int target_w,
                          int target_h, bool any_size) {
  if (!software_ || !texture || part.w <= 0 || part.h <= 0 || at.w <= 0 || at.h <= 0) return false;
  const uint32_t alpha = static_cast<uint32_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255.0f));
  const auto channel = [](float c) { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
  const uint32_t tint = (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
  // Neither faded, tinted nor stretched, it is SDL's fast path already.
  if (alpha >= 255 && tint == 0xffffffu && std::lround(at.w) == part.w && std::lround(at.h) == part.h) return false;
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
  // A small picture costs little more read and written back than blended (any_size); SDL's own blend of
  // a scratch copy, the old way, paid only for a large one.
  if (x1 <= x0 || y1 <= y0 || (!any_size && 4 * (x1 - x0) * (y1 - y0) < target_w * target_h)) return false;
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
  for (int x = 0; x < w; ++x)
    columns_[static_cast<size_t>(x)] = std::clamp(static_cast<int>(sx0 + (static_cast<float>(x) + 0.5f) * kx), 0, tw - 1);
  rows_.resize(static_cast<size_t>(out.h));
  for (int y = 0; y < out.h; ++y)
    rows_[static_cast<size_t>(y)] = std::clamp(static_cast<int>(sy0 + (static_cast<float>(y) + 0.5f) * ky), 0, th - 1);
  row_.resize(static_cast<size_t>(w));
  // What lies under the block is read into the scratch, the picture blended over it by our own loop and
  // the block copied back unblended: SDL's blend of the scratch alone cost more than all of this.
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  const SDL_Rect under{out.x + viewport.x, out.y + viewport.y, out.w, out.h};
  const bool read = SDL_RenderReadPixels(renderer_, &under, SDL_PIXELFORMAT_ARGB8888, to->pixels, to->pitch) == 0;
  if (read)
    BlendStretchedOver(static_cast<uint32_t*>(to->pixels), to->pitch / 4, w, out.h,
                       static_cast<const uint32_t*>(from->pixels), from->pitch / 4, columns_.data(), rows_.data(),
                       alpha, row_.data(), tint);
  SDL_UnlockTexture(scratch_.get());
  SDL_UnlockTexture(texture);
  if (!read) return false;
  SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(scratch_.get(), 255, 255, 255);
  SDL_SetTextureAlphaMod(scratch_.get(), 255);
  SDL_RenderCopy(renderer_, scratch_.get(), &out, &out);
  ++draws_;
  return true;
}

}  // namespace engine
