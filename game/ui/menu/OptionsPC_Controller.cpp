/*
 * Registers the component so that scene data can fill menu_options.
 */
#include "game/ui/menu/OptionsPC_Controller.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(OptionsPC_Controller) { t.Field("menu_options", &OptionsPC_Controller::menu_options); }

}  // namespace game
