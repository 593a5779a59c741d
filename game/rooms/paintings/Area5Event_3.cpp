/*
 * Passes a painting between this spot and the player's hands. GrabCuadro acts only when one side
 * is full and the other empty, so no painting is overwritten and no swap happens in one press.
 */
#include "game/rooms/paintings/Area5Event_3.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area5Event_3, AreaEvent) {
  t.Field("item_cuadro", &Area5Event_3::item_cuadro, "the painting lying here");
  t.Field("sprt", &Area5Event_3::sprt);
  t.Field("taken", &Area5Event_3::taken, "the spot starts empty");
  t.Method("GrabCuadro", &Area5Event_3::GrabCuadro);
}

void Area5Event_3::Awake() { sprt = GetComponent<engine::SpriteRenderer>(); }

void Area5Event_3::GrabCuadro() {
  if (!activable) return;
  Player* girl = GM().current_player.get();
  if (!girl) return;
  engine::SpriteRenderer* picture = sprt.get();
  // The spot's state is told by taken, not by item_cuadro, which still points at the painting
  // after she has carried it off.
  if (!girl->item_handler_data && !taken) {
    girl->SetItem(item_cuadro);
    if (picture) picture->SetEnabled(false);
    taken = true;
    PlaySfx(Sfx::painting_take);
  } else if (girl->item_handler_data && taken) {
    // Whatever she carries is put down here: the spots are only where paintings lean, not whose they are.
    item_cuadro = girl->item_handler_data;
    // Her item is copied to item_cuadro before this call, because afterwards her hands no longer
    // hold it.
    girl->UnequipItem();
    if (picture) {
      picture->sprite = item_cuadro->image;
      picture->SetEnabled(true);
    }
    taken = false;
    PlaySfx(Sfx::painting_take);
  }
}

}  // namespace game
