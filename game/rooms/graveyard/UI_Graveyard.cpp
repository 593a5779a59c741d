/*
 * Turns button presses into the end of the pause: the three button handlers all go through
 * EndAction, which clears GameManager::paused. The two answers first check that the options panel
 * is still active, so a press that arrives after it has closed does nothing. Accepting then passes
 * control to Area10_1Event, while declining only closes the panel.
 */
#include "game/rooms/graveyard/UI_Graveyard.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/rooms/graveyard/Area10_1Event.h"

namespace game {

PORCELAIN_COMPONENT(UI_Graveyard) {
  t.Field("options", &UI_Graveyard::options);
  t.Field("not_result", &UI_Graveyard::not_result);
  t.Field("roxy_bro", &UI_Graveyard::roxy_bro);
  t.Field("apple_marks", &UI_Graveyard::apple_marks);
  t.Field("btn", &UI_Graveyard::btn);
  t.Field("btn2", &UI_Graveyard::btn2);
  t.Field("xbox_g", &UI_Graveyard::xbox_g);
  t.Method("StartMinigame", &UI_Graveyard::StartMinigame);
  t.Method("DeclineHelp", &UI_Graveyard::DeclineHelp);
  t.Method("NotEnabled", &UI_Graveyard::NotEnabled);
  t.Method("EndAction", &UI_Graveyard::EndAction);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

void UI_Graveyard::Start() {
  GameManager& gm = GM();
  switch (gm.plataforma) {
    case platform::android:
    case platform::ios:
      Show(btn, true);
      Show(btn2, true);
      break;
    case platform::windows:
    case platform::mac:
      // A mac build reads the keyboard and controllers as windows does, so it answers the same way.
      Show(xbox_g, true);
      break;
  }
  // The pause flag lives in GameManager, not in this panel, so it is cleared here whatever the
  // platform.
  EndAction();
}

void UI_Graveyard::StartMinigame() {
  // An answer's control may be pressed again in the frame the panel closes; the game starts once.
  const engine::GameObject* panel = options.get();
  // With no panel set the check passes and the press counts.
  if (panel && !panel->activeSelf()) return;
  // The pause ends before CallBackText runs, so a pause set by that call would not be undone here.
  EndAction();
  PlaySfx(Sfx::panel);
  if (Area10_1Event* teo = roxy_bro.get()) teo->CallBackText();
  Show(apple_marks, true);
}

void UI_Graveyard::DeclineHelp() {
  const engine::GameObject* panel = options.get();
  if (panel && !panel->activeSelf()) return;
  PlaySfx(Sfx::panel);
  EndAction();
  Show(options, false);
}

void UI_Graveyard::NotEnabled() {
  PlaySfx(Sfx::panel);
  EndAction();
  Show(not_result, false);
}

void UI_Graveyard::EndAction() { GM().paused = false; }

}  // namespace game
