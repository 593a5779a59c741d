/*
 * Replaces an empty hanging spot with its picture, by two ways into Hang: the player's action,
 * which first sets the flag index_event, and Awake on a later visit, which finds that flag set and
 * skips the sound and the story check.
 */
#include "game/rooms/paintings/Area5Event_2.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area5Event_2, AreaEvent) {
  t.Field("Image_Square", &Area5Event_2::Image_Square, "the hung picture, hidden until it is hung");
  t.Field("index_event", &Area5Event_2::index_event, "progress flag: hung").Index("flag");
  t.Field("item_needed", &Area5Event_2::item_needed, "the inventory item it takes");
  t.Method("PlaceActivateCuadro", &Area5Event_2::PlaceActivateCuadro);
}

void Area5Event_2::Hang() {
  if (engine::GameObject* picture = Image_Square.get()) picture->SetActive(true);
  gameObject()->SetActive(false);
  auto& items = GM().player_items;
  // Removes at most one matching entry and accepts none, because Awake runs this again on later
  // visits.
  if (auto it = std::find(items.begin(), items.end(), item_needed); it != items.end()) items.erase(it);
}

void Area5Event_2::Awake() {
  if (GM().Flag(index_event)) Hang();
}

void Area5Event_2::PlaceActivateCuadro() {
  if (!activable) return;
  GameManager& gm = GM();
  // Tested before the sound and the flag, so a press that comes too early is silent and changes
  // nothing.
  if (!gm.Flag(ProgressFlag::drawing_taken)) return;
  PlaySfx(Sfx::item);
  gm.SetFlag(index_event, true);
  Hang();
}

}  // namespace game
