#pragma once
/// What the interface draws through: the render context's calls in 1920x1080 reference pixels (y down).
/// The canvas pass hands the frame's render context over through RenderContextPainter; tests record the
/// calls instead, so the interface draws (and is checked) without a window.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Sprite;

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  /// Stretches sprite over dst, tinted, rotated counter-clockwise by degrees about dst's centre.
  virtual void DrawSprite(const Sprite* sprite, const Rect& dst, const Color& color, float rotation) = 0;
  /// Draws a whole texture over dst, tinted (text lines are white glyphs, so the tint is their colour).
  virtual void DrawTexture(SDL_Texture* texture, const Rect& dst, const Color& color) = 0;
  virtual void FillRect(const Rect& dst, const Color& color) = 0;
  /// Whether DrawSprite(sprite, dst, color, 0), or FillRect for a null sprite, paints every pixel of the
  /// picture opaque, so nothing drawn before it shows. False where the painter cannot tell.
  virtual bool Covers(const Sprite* /*sprite*/, const Rect& /*dst*/, const Color& /*color*/) const { return false; }
  /// Limits drawing to r until ClearClip (no nesting).
  virtual void SetClip(const Rect& r) = 0;
  virtual void ClearClip() = 0;
  /// The renderer text textures are made for; nullptr where nothing is rasterised (recording painters).
  virtual SDL_Renderer* renderer() const = 0;
  /// Target pixels per reference pixel: text is rasterised at its size times this, for sharp glyphs.
  virtual float scale() const = 0;
};

}  // namespace engine
