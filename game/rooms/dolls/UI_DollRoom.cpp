/*
 * Offers the dress-up answers that suit the platform and carries out the one the player picks.
 * Start shows the matching prompts; AcceptClothes and Decline are registered by name, so they can
 * be bound from data. Both change the girl's clothing, go through EndAction to clear the paused
 * flag shared through the GameManager, and close the panel last.
 */
#include "game/rooms/dolls/UI_DollRoom.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/rooms/dolls/MirrorDollRoom.h"

namespace game {

PORCELAIN_COMPONENT(UI_DollRoom) {
  t.Field("vestirse_option", &UI_DollRoom::vestirse_option);
  t.Field("espejo", &UI_DollRoom::espejo);
  t.Field("btn", &UI_DollRoom::btn);
  t.Field("btn2", &UI_DollRoom::btn2);
  t.Field("xbox_g", &UI_DollRoom::xbox_g);
  t.Method("AcceptClothes", &UI_DollRoom::AcceptClothes);
  t.Method("Decline", &UI_DollRoom::Decline);
  t.Method("EndAction", &UI_DollRoom::EndAction);
}

namespace {

// A reference that yields null is skipped, so a room may leave out the prompts of a platform.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

void UI_DollRoom::Start() {
  GameManager& gm = GM();
  switch (gm.plataforma) {
    case platform::android:
    case platform::ios:
      Show(btn, true);
      Show(btn2, true);
      break;
    // A mac has a keyboard: it answers as the other desktop builds do.
    case platform::windows:
    case platform::mac:
      Show(xbox_g, true);
      break;
  }
  gm.paused = false;
}

void UI_DollRoom::AcceptClothes() {
  PlaySfx(Sfx::panel);
  PlaySfx(Sfx::clothes_accepted);
  if (Player* girl = GM().current_player.get()) girl->InitClothing();
  EndAction();
  Show(vestirse_option, false);
}

void UI_DollRoom::Decline() {
  PlaySfx(Sfx::panel);
  // The mirror keeps its own state, so it has to be set back here; accepting leaves that state
  // untouched.
  if (MirrorDollRoom* mirror = espejo.get()) mirror->mirror_state = MirrorState::desvestida;
  if (Player* girl = GM().current_player.get()) girl->EndClothing();
  EndAction();
  Show(vestirse_option, false);
}

void UI_DollRoom::EndAction() { GM().paused = false; }

}  // namespace game
