/*
 * Draws a sprite or a plain colour into a rect and answers the frame plan's questions about it.
 * Draw, DrawsNothing and CoversScreen share DrawColor, and the two that need a place share
 * PictureRect, so the plan judges the same rect and colour that get painted. A control's override
 * sprite, while set, takes the place of the scene sprite in them.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiPainter.h"

namespace engine {

PORCELAIN_ENUM(ImageType, {"Simple", 0}, {"Filled", 1});

PORCELAIN_COMPONENT_BASE(Image, Graphic) {
  t.Field("sprite", &Image::sprite, "the picture shown (not owned); null fills the rect with color");
  t.Field("preserve_aspect", &Image::preserve_aspect, "fit the sprite inside the rect without stretching it");
  t.Field("type", &Image::type, "Simple draws the whole sprite; Filled draws fill_amount of it");
  t.Field("fill_amount", &Image::fill_amount, "0..1 of the width, from the left, for Filled images");
  t.Field("soft", &Image::soft, "a soft picture (smoke, haze), drawn at the world's resolution where nothing sharp lies under it");
  t.Method("SetNativeSize", &Image::SetNativeSize);
}

// A 200x100 sprite has aspect 2; in a 300x100 rect (ratio 3) the width becomes 200 and x moves in
// by 50. Empty rects and sizeless sprites return early, which keeps the divisions below from a
// zero.
Rect Image::PictureRect(const Rect& rect) const {
  const Sprite* s = activeSprite();
  if (!preserve_aspect || !s || s->sourceWidth() <= 0 || s->sourceHeight() <= 0 || rect.w <= 0 || rect.h <= 0)
    return rect;
  const float aspect = s->sourceWidth() / s->sourceHeight();
  Rect r = rect;
  if (rect.w / rect.h > aspect) {
    r.w = rect.h * aspect;
    r.x = rect.x + (rect.w - r.w) * 0.5f;
  } else {
    r.h = rect.w / aspect;
    r.y = rect.y + (rect.h - r.h) * 0.5f;
  }
  return r;
}

void Image::Draw(UiPainter& painter, const UiDrawInfo& where) {
  const Color c = DrawColor();
  if (c.a <= 0) return;
  const Rect dst = PictureRect(where.screen);
  const bool filled = type == ImageType::Filled;
  const float fill = std::clamp(fill_amount, 0.0f, 1.0f);
  if (filled && fill <= 0) return;
  const bool clip = filled && fill < 1;
  // The clip is cut from the fitted picture, not the whole rect: a picture 200 wide at fill 0.25
  // shows its left 50 pixels.
  if (clip) painter.SetClip({dst.x, dst.y, dst.w * fill, dst.h});
  if (const Sprite* s = activeSprite()) {
    painter.DrawSprite(s, dst, c, where.rotation);
  } else {
    painter.FillRect(dst, c);
  }
  if (clip) painter.ClearClip();
}

bool Image::DrawsNothing() const {
  return DrawColor().a <= 0 || (type == ImageType::Filled && fill_amount <= 0);
}

bool Image::CoversScreen(const UiPainter& painter, const UiDrawInfo& where) const {
  if (where.rotation != 0 || (type == ImageType::Filled && fill_amount < 1)) return false;
  return painter.Covers(activeSprite(), PictureRect(where.screen), DrawColor());
}

void Image::SetNativeSize() {
  RectLayout* rl = GetComponent<RectLayout>();
  if (!sprite || !rl) return;
  rl->size_delta = {sprite->sourceWidth(), sprite->sourceHeight()};
}

}  // namespace engine
