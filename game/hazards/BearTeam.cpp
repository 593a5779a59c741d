/*
 * Registers the colour and cut effect as data fields; the run-time list bad_bears is left out.
 */
#include "game/hazards/BearTeam.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_ENUM(TypeBear, {"pink", 0}, {"blue", 1});

PORCELAIN_COMPONENT(BearTeam) {
  t.Field("type_bear", &BearTeam::type_bear);
  t.Field("bear_particles", &BearTeam::bear_particles);
}

}  // namespace game
