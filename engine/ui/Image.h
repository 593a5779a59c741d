#pragma once
/// A picture stretched over its rect (or fitted, keeping its proportions), tinted by its colour; without a
/// sprite it fills the rect with the colour. A Filled image shows only the left fill_amount of itself.
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Filled };

class Image : public Graphic {
 public:
  // ---- scene data
  const Sprite* sprite = nullptr;  ///< not owned (assets live for the whole run)
  bool preserve_aspect = false;
  ImageType type = ImageType::Simple;
  float fill_amount = 1;            ///< 0..1 of the width, from the left, for Filled images
  /// A soft picture (smoke, haze): when nothing sharp is drawn under it, it goes on the world's frame at
  /// the world's resolution (a quarter of the pixels to blend on the software renderer) and looks the same.
  bool soft = false;

  void Draw(UiPainter& painter, const UiDrawInfo& where) override;
  bool CoversScreen(const UiPainter& painter, const UiDrawInfo& where) const override;
  bool DrawsNothing() const override;
  bool Soft() const override { return soft; }

  /// The sprite drawn now: a control's state sprite when it swaps sprites, else sprite.
  const Sprite* activeSprite() const { return override_sprite_ ? override_sprite_ : sprite; }
  /// Sets size_delta of the object's RectLayout to the sprite's own size (interface art is drawn at one
  /// reference pixel per SVG unit). Does nothing without a sprite or a RectLayout.
  void SetNativeSize();
  /// The rect the picture covers inside rect (rect itself unless preserve_aspect fits it).
  Rect PictureRect(const Rect& rect) const;

  // ---- controls' use (runtime)
  void SetOverrideSprite(const Sprite* s) { override_sprite_ = s; }

 private:
  const Sprite* override_sprite_ = nullptr;
};

}  // namespace engine
