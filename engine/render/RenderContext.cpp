#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ArtCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The picture DrawSprite draws for a sprite over t (target pixels). A large picture new to the cache (a
// cinematic's illustration) is made on the cache's worker and shown from the frame it is ready in; small
// ones (buttons, icons, letters) are made at once.
TextureCache::Texture PictureFor(TextureCache& textures, const Sprite& sprite, const Rect& t) {
  const float pixels = std::fabs(t.w) * std::fabs(t.h);
  const TextureCache::Need need = pixels >= ArtCache::kMinPixels ? TextureCache::Need::Later : TextureCache::Need::Now;
  return textures.Get(sprite, std::fabs(t.w), std::fabs(t.h), TextureCache::Fit::Exact, need);
}

// Where a picture made for about t's size is copied one to one: at its own size, centred on whole pixels
// (sharp, and the software renderer's unscaled blit instead of its stretching one). The rasteriser keeps
// an SVG's proportions, so a picture may be a pixel narrower or shorter than t; half a pixel at each edge
// does not show. False when the picture is stretched over t instead.
bool OneToOne(const Rect& t, int tex_w, int tex_h, SDL_Rect& out) {
  if (t.w <= 0 || t.h <= 0 || std::fabs(t.w - tex_w) > 1 || std::fabs(t.h - tex_h) > 1) return false;
  out = {static_cast<int>(std::lround(t.x + (t.w - tex_w) * 0.5f)), static_cast<int>(std::lround(t.y + (t.h - tex_h) * 0.5f)),
         tex_w, tex_h};
  return true;
}
}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, TextureCache& textures)
    : renderer_(renderer), textures_(&textures), blend_(renderer) {}

void RenderContext::Begin(int target_w, int target_h, const Camera* camera, OverlayPart part) {
  target_w_ = std::max(1, target_w);
  target_h_ = std::max(1, target_h);
  scale_ = static_cast<float>(target_h_) / kReferenceHeight;
  camera_ = camera;
  part_ = part;
}

Rect RenderContext::ToTarget(const Rect& r) const {
  const float sx = static_cast<float>(target_w_) / kReferenceWidth;
  const float sy = static_cast<float>(target_h_) / kReferenceHeight;
  return {r.x * sx, r.y * sy, r.w * sx, r.h * sy};
}

Vector2 RenderContext::ToReference(Vector2 p) const {
  return {p.x * kReferenceWidth / static_cast<float>(target_w_), p.y * kReferenceHeight / static_cast<float>(target_h_)};
}

Vector2 RenderContext::WorldToScreen(Vector2 world) const {
  if (!camera_) return {};
  const Vector2 v = camera_->WorldToViewport(world);
  return {v.x * kReferenceWidth, v.y * kReferenceHeight};
}

Vector2 RenderContext::ScreenToWorld(Vector2 ref) const {
  if (!camera_) return {};
  return camera_->ViewportToWorld({ref.x / kReferenceWidth, ref.y / kReferenceHeight});
}

void RenderContext::DrawTexture(SDL_Texture* texture, const Rect* src, const Rect& dst, Color color, float rotation,
                                bool flip_x, bool flip_y) {
  if (!texture || dst.w == 0 || dst.h == 0 || color.a <= 0) return;
  const Rect t = ToTarget(dst);
  SDL_FRect d{t.x, t.y, t.w, t.h};
  SDL_Rect s{};
  if (src) s = {static_cast<int>(src->x), static_cast<int>(src->y), static_cast<int>(src->w), static_cast<int>(src->h)};
  SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(texture, Byte(color.a));
  const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  if (rotation == 0 && flip == 0) {
    SDL_FRect visible;
    SDL_FRect part;
    if (!src && VisiblePart(texture, d, visible, part)) {
      const SDL_Rect p{static_cast<int>(part.x), static_cast<int>(part.y), static_cast<int>(part.w),
                       static_cast<int>(part.h)};
      // A large stretched copy (the smoke of a room change, a screen and a half wide): the software
      // renderer's cheaper way when it applies.
      if (blend_.Draw(texture, p, visible, color, target_w_, target_h_)) return;
      SDL_RenderCopyF(renderer_, texture, &p, &visible);
    } else {
      SDL_RenderCopyF(renderer_, texture, src ? &s : nullptr, &d);
    }
  } else {
    SDL_RenderCopyExF(renderer_, texture, src ? &s : nullptr, &d, -rotation, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

bool RenderContext::VisiblePart(SDL_Texture* texture, const SDL_FRect& d, SDL_FRect& visible, SDL_FRect& part) const {
  // A picture stretched past the edges of the target (the smoke of a room change grows to 1.6 screens):
  // the software renderer would scale the whole of it into a temporary picture every frame. Only the part
  // on the target is drawn, from the matching part of the texture, on whole texture pixels.
  int tw = 0, th = 0;
  if (d.w <= 0 || d.h <= 0 || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const float x0 = std::max(d.x, 0.0f), y0 = std::max(d.y, 0.0f);
  const float x1 = std::min(d.x + d.w, static_cast<float>(target_w_)), y1 = std::min(d.y + d.h, static_cast<float>(target_h_));
  if (x0 <= d.x && y0 <= d.y && x1 >= d.x + d.w && y1 >= d.y + d.h) return false;  // all of it shows
  if (x1 <= x0 || y1 <= y0) return false;
  const float kx = tw / d.w, ky = th / d.h;
  const float u0 = std::floor((x0 - d.x) * kx), v0 = std::floor((y0 - d.y) * ky);
  const float u1 = std::min(static_cast<float>(tw), std::ceil((x1 - d.x) * kx));
  const float v1 = std::min(static_cast<float>(th), std::ceil((y1 - d.y) * ky));
  part = {u0, v0, u1 - u0, v1 - v0};
  visible = {d.x + u0 / kx, d.y + v0 / ky, (u1 - u0) / kx, (v1 - v0) / ky};
  return part.w > 0 && part.h > 0;
}

void RenderContext::DrawSprite(const Sprite* sprite, const Rect& dst, Color color, float rotation, bool flip_x,
                               bool flip_y) {
  if (!sprite || dst.w == 0 || dst.h == 0 || color.a <= 0) return;
  const Rect t = ToTarget(dst);
  const TextureCache::Texture tex = PictureFor(*textures_, *sprite, t);
  if (!tex) return;
  // An opaque picture drawn whole needs no blending: a plain copy on the software renderer.
  SDL_SetTextureBlendMode(tex.texture, tex.opaque && color.a >= 1 && rotation == 0 ? SDL_BLENDMODE_NONE
                                                                                    : SDL_BLENDMODE_BLEND);
  SDL_Rect d;
  if (rotation == 0 && !flip_x && !flip_y && OneToOne(t, tex.w, tex.h, d)) {
    const Uint8 alpha = Byte(color.a);
    if (alpha < 255 && color.r >= 1 && color.g >= 1 && color.b >= 1) {
      // A steady transparency: its picture with the alpha already in it blends on the fast path.
      const TextureCache::Texture faded = textures_->Faded(*sprite, t.w, t.h, alpha);
      if (faded && faded.w == tex.w && faded.h == tex.h) {
        SDL_SetTextureBlendMode(faded.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(faded.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(faded.texture, 255);
        SDL_RenderCopy(renderer_, faded.texture, nullptr, &d);
        return;
      }
    }
    SDL_SetTextureColorMod(tex.texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(tex.texture, alpha);
    SDL_RenderCopy(renderer_, tex.texture, nullptr, &d);
    return;
  }
  DrawTexture(tex.texture, nullptr, dst, color, rotation, flip_x, flip_y);
}

bool RenderContext::Covers(const Sprite* sprite, const Rect& dst, Color color) const {
  if (color.a < 1) return false;
  const Rect t = ToTarget(dst);
  float x0 = t.x, y0 = t.y, x1 = t.x + t.w, y1 = t.y + t.h;
  if (sprite) {
    const TextureCache::Texture tex = PictureFor(*textures_, *sprite, t);
    if (!tex || !tex.opaque) return false;
    SDL_Rect d;
    if (OneToOne(t, tex.w, tex.h, d)) {
      x0 = static_cast<float>(d.x);
      y0 = static_cast<float>(d.y);
      x1 = static_cast<float>(d.x + d.w);
      y1 = static_cast<float>(d.y + d.h);
    }
  }
  return x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(target_w_) && y1 >= static_cast<float>(target_h_);
}

void RenderContext::FillRect(const Rect& dst, Color color) {
  if (color.a <= 0) return;
  const Rect t = ToTarget(dst);
  const SDL_FRect d{t.x, t.y, t.w, t.h};
  SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderFillRectF(renderer_, &d);
}

void RenderContext::SetClip(const Rect& r) {
  const Rect t = ToTarget(r);
  const int x0 = static_cast<int>(std::floor(t.x)), y0 = static_cast<int>(std::floor(t.y));
  const int x1 = static_cast<int>(std::ceil(t.x + t.w)), y1 = static_cast<int>(std::ceil(t.y + t.h));
  const SDL_Rect c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &c);
}

void RenderContext::ClearClip() { SDL_RenderSetClipRect(renderer_, nullptr); }

}  // namespace engine
