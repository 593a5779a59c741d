/*
 * Names the two fields of a drawing for reflection, which reaches them by these strings.
 */
#include "game/rooms/paintings/Cuadro.h"

#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"

namespace game {

PORCELAIN_RECORD(Cuadro) {
  r.Field("nombre", &Cuadro::nombre, "the artist's name");
  r.Field("fanart", &Cuadro::fanart, "the drawing");
}

}  // namespace game
