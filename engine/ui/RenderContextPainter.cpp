/*
 * Forwards the interface's painter calls to the render context of the frame. It holds nothing but
 * the reference, so clip, scale and renderer are the context's own.
 */
#include "engine/ui/RenderContextPainter.h"

#include "engine/render/RenderContext.h"

namespace engine {

void RenderContextPainter::DrawSprite(const Sprite* sprite, const Rect& dst, const Color& color, float rotation) {
  context_.DrawSprite(sprite, dst, color, rotation);
}

void RenderContextPainter::DrawTexture(SDL_Texture* texture, const Rect& dst, const Color& color) {
  context_.DrawTexture(texture, nullptr, dst, color);
}

void RenderContextPainter::FillRect(const Rect& dst, const Color& color) { context_.FillRect(dst, color); }
bool RenderContextPainter::Covers(const Sprite* sprite, const Rect& dst, const Color& color) const {
  return context_.Covers(sprite, dst, color);
}
// Set on the context itself, so a caller that clips must pair this with ClearClip, as Image::Draw
// does.
void RenderContextPainter::SetClip(const Rect& r) { context_.SetClip(r); }
void RenderContextPainter::ClearClip() { context_.ClearClip(); }
SDL_Renderer* RenderContextPainter::renderer() const { return context_.renderer(); }
float RenderContextPainter::scale() const { return context_.scale(); }

}  // namespace engine
