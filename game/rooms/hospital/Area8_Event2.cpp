/*
 * Lays a soul to rest by two paths that share Release: PlaceSoul on her press, with sound, flags
 * and a save, and Init for a soul placed earlier, which only restores the scene. Release has to
 * come before the spot is deactivated, since the soul begins as its child and would vanish with
 * it.
 */
#include "game/rooms/hospital/Area8_Event2.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/rooms/hospital/SoulPlacer.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area8_Event2, AreaEvent) {
  t.Field("sp", &Area8_Event2::sp);
  t.Field("soul_ref", &Area8_Event2::soul_ref, "the soul at rest: a child of the spot, inactive until placed");
  t.Method("Init", &Area8_Event2::Init);
  t.Method("PlaceSoul", &Area8_Event2::PlaceSoul);
}

void Area8_Event2::Start() { sp = GetComponent<SoulPlacer>(); }

void Area8_Event2::Release() {
  engine::GameObject* soul = soul_ref.get();
  if (!soul) return;
  soul->SetActive(true);
  // It stays where it was laid when the spot goes.
  soul->transform().SetParent(nullptr, true);
}

void Area8_Event2::Init() {
  Release();
  gameObject()->SetActive(false);
}

void Area8_Event2::PlaceSoul() {
  GameManager& gm = GM();
  if (!activable || !gm.Flag(ProgressFlag::soul_follows)) return;
  PlaySfx(Sfx::solved);
  Release();
  // Both the flag and have_soul are cleared before InitLilSoul, so it runs with no soul carried.
  gm.SetFlag(ProgressFlag::soul_follows, false);
  if (const SoulPlacer* placer = sp.get()) gm.SetFlag(placer->index_soul_event_done, true);
  if (Player* p = gm.current_player.get()) {
    p->have_soul = false;
    p->InitLilSoul();
    p->D();  // the spot's trigger goes with it, and nothing is left there to act on
  }
  // One save covers both flags, the companion gone and the spot done.
  gm.SaveData();
  gameObject()->SetActive(false);
}

}  // namespace game
