/*
 * Once, at Start, puts the mask where the player stands and makes it a child of her light, which
 * carries it from then on.
 */
#include "game/player/Sprite_Mask_bheaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(Sprite_Mask_bheaviour) {}

void Sprite_Mask_bheaviour::Start() {
  const Player* p = GM().current_player.get();
  engine::GameObject* light = p ? p->light_obj.get() : nullptr;
  if (!light) {
    engine::Log::Error("Sprite_Mask_bheaviour: there is no player light to follow");
    return;
  }
  transform().SetPosition(p->transform().position());
  // True keeps the position just set while the parent changes.
  transform().SetParent(&light->transform(), true);
}

}  // namespace game
