#include "engine/ui/Graphic.h"

#include "engine/data/Reflect.h"

namespace engine {

PORCELAIN_COMPONENT(Graphic) {
  t.Field("color", &Graphic::color);
  t.Field("raycast_target", &Graphic::raycast_target);
}

Color Graphic::DrawColor() const {
  Color c = color * state_tint_;
  if (!shown_) c.a = 0;
  return c;
}

}  // namespace engine
