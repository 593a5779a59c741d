#pragma once
/// The interface's painter over the render system's context for the frame being drawn.
#include "engine/ui/UiPainter.h"

namespace engine {

class RenderContext;

class RenderContextPainter final : public UiPainter {
 public:
  /// The context must outlive the painter (both live only inside one overlay pass).
  explicit RenderContextPainter(RenderContext& context) : context_(context) {}

  void DrawSprite(const Sprite* sprite, const Rect& dst, const Color& color, float rotation) override;
  void DrawTexture(SDL_Texture* texture, const Rect& dst, const Color& color) override;
  void FillRect(const Rect& dst, const Color& color) override;
  bool Covers(const Sprite* sprite, const Rect& dst, const Color& color) const override;
  void SetClip(const Rect& r) override;
  void ClearClip() override;
  SDL_Renderer* renderer() const override;
  float scale() const override;

 private:
  RenderContext& context_;
};

}  // namespace engine
