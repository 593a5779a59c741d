#include "game/rooms/pickups/Area3Events.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/core/Progress.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area3Events, AreaEvent) {
  t.Field("it_", &Area3Events::it_);
  t.Field("event_index", &Area3Events::event_index).Index("flag");
  t.Field("ui", &Area3Events::ui);
  t.Field("phrase", &Area3Events::phrase);
  t.Field("phrase_english", &Area3Events::phrase_english);
  t.Field("phrase_ita", &Area3Events::phrase_ita);
  t.Method("ShowText", &Area3Events::ShowText);
  t.Method("AddItem", &Area3Events::AddItem);
  t.Method("Hide", &Area3Events::Hide);
  t.Method("UnactiveCandle", &Area3Events::UnactiveCandle);
  t.Method("Des", &Area3Events::Des);
}

void Area3Events::Awake() {
  if (GM().Flag(event_index)) gameObject()->SetActive(false);
}

void Area3Events::ShowText() {
  if (!activable) return;
  UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("Area3Events on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  if (box->activeSelf()) {
    box->SetActive(false);
    return;
  }
  box->SetActive(true);
  u->WriteText(InLanguage(phrase, phrase_english, phrase_ita));
}

void Area3Events::AddItem() {
  if (!activable) return;
  GameManager& gm = GM();
  if (!it_) {
    engine::Log::Error("Area3Events on '" + gameObject()->name() + "': no item (it_) to give");
    return;
  }
  // One press does one thing. With a line already open (a remark said in passing, a sign) the press closes
  // it and the item waits for the next one: taken in the same press, its own remark would be closed with
  // the other line and never read.
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr; box && box->activeSelf()) {
    box->SetActive(false);
    return;
  }
  PlaySfx(Sfx::item);
  gm.player_items.push_back(it_);
  gm.SetFlag(event_index, true);
  ShowText();
  // The remark is typed at one character per physics step; closing the box a fixed second after the press
  // would hide most remarks before they are read, so the second counts from the end of the typing.
  if (u) u->DisableTextBoxAfterTyping();
  UnactiveCandle();
  gameObject()->SetActive(false);
}

void Area3Events::Hide() {
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
}

void Area3Events::UnactiveCandle() {
  Player* girl = GM().current_player.get();
  if (engine::GameObject* icon = girl ? girl->alarm.get() : nullptr) icon->SetActive(false);
}

void Area3Events::Des() { engine::World::Get().Destroy(gameObject()); }

}  // namespace game
