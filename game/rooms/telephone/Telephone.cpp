/*
 * Splits a press between two outcomes by reading two progress flags at that moment: the call, or a
 * line toggled in the level's text box. MakeCall changes the flags, the player and this object
 * together, so a later press takes the other path. Hide serves both as a bound method and as the
 * last step of the call.
 */
#include "game/rooms/telephone/Telephone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Telephone, AreaEvent) {
  t.Field("phrase", &Telephone::phrase, "its line, while it cannot be used or once it has been");
  t.Field("phrase_english", &Telephone::phrase_english);
  t.Field("phrase_ita", &Telephone::phrase_ita);
  t.Field("ui", &Telephone::ui);
  t.Field("index_to_use", &Telephone::index_to_use, "progress flag that makes the call possible").Index("flag");
  t.Field("index_completed", &Telephone::index_completed, "progress flag: the call has been made").Index("flag");
  t.Field("cine", &Telephone::cine, "the call, played once");
  t.Method("ShowText", &Telephone::ShowText);
  t.Method("Hide", &Telephone::Hide);
}

void Telephone::ShowText() {
  if (!activable) return;
  const GameManager& gm = GM();
  // Only the first flag set with the second clear makes the call. Set and set, as after the call,
  // falls through to the line.
  if (gm.Flag(index_to_use) && !gm.Flag(index_completed)) {
    MakeCall();
    return;
  }
  UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("Telephone on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  if (!box->activeSelf()) {
    box->SetActive(true);
    if (!u->is_writing) u->WriteText(InLanguage(phrase, phrase_english, phrase_ita));
  } else if (!u->is_writing) {
    box->SetActive(false);
  }
}

void Telephone::MakeCall() {
  GameManager& gm = GM();
  if (CinematicUi* call = cine.get()) {
    call->gameObject()->SetActive(true);
  } else {
    engine::Log::Error("Telephone on '" + gameObject()->name() + "': no cinematic (cine) to play");
  }
  // The flags change even when the cinematic was missing, so that error does not hold up progress.
  gm.SetFlag(index_completed, true);
  gm.SetFlag(ProgressFlag::soul_follows, false);
  if (Player* p = gm.current_player.get()) {
    // The player object has its own field for this, so it is cleared as well as the flag, before
    // InitLilSoul is called.
    p->have_soul = false;
    p->InitLilSoul();
  }
  gameObject()->SetActive(false);
  Hide();
}

void Telephone::Hide() {
  const UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
}

}  // namespace game
