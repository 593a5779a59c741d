/*
 * Works out the icon row from progress flags whenever the object is enabled and stores no count.
 * An icon stands for a position in the row, not for a particular key, so using one key shortens
 * the row from its end.
 */
#include "game/ui/KeyRing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_RECORD(KeyOfTheHouse) {
  r.Field("index_event", &KeyOfTheHouse::index_event, "the key's flag").Index("flag");
  r.Field("index_event_door", &KeyOfTheHouse::index_event_door, "the flag of its door's opening").Index("flag");
}

PORCELAIN_COMPONENT(KeyRing) {
  t.Field("keys", &KeyRing::keys, "every key of the house, in the order they show");
  t.Field("icons", &KeyRing::icons, "the icons to show them with, in order");
}

int KeyRing::Carried() const {
  const GameManager& gm = GM();
  int n = 0;
  for (const KeyOfTheHouse& k : keys) {
    // Of three taken keys with one door opened, two count, so icons 0 and 1 show.
    if (gm.Flag(k.index_event) && !gm.Flag(k.index_event_door)) ++n;
  }
  return n;
}

void KeyRing::OnEnable() {
  const size_t carried = static_cast<size_t>(Carried());
  // Too many keys is only logged; the loop below stays within icons.
  if (carried > icons.size()) {
    engine::Log::Error("KeyRing on '" + gameObject()->name() + "': " + std::to_string(carried) +
                       " keys carried but only " + std::to_string(icons.size()) + " icons");
  }
  for (size_t i = 0; i < icons.size(); ++i) {
    if (engine::GameObject* icon = icons[i].get()) icon->SetActive(i < carried);
  }
}

}  // namespace game
