/*
 * Registers a graphic's scene fields and mixes its drawn colour from scene colour, control tint
 * and hidden flag, leaving the scene colour as it was.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/Reflect.h"

namespace engine {

PORCELAIN_COMPONENT(Graphic) {
  t.Field("color", &Graphic::color, "tint multiplied with the picture or text, alpha included");
  t.Field("raycast_target", &Graphic::raycast_target,
          "Pointers pressing inside the rect hit this graphic (and the control it belongs to); hits stop here.");
}

Color Graphic::DrawColor() const {
  Color c = color * state_tint_;
  if (!shown_) c.a = 0;
  return c;
}

}  // namespace engine
