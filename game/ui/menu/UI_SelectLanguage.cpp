/*
 * Carries out the main menu's buttons, mostly by passing each press on to the game manager, the
 * audio, the links or the quit request. The one method with decisions of its own is ChangeScene2,
 * which checks a typed scene number in developer mode and the state of the saved game otherwise,
 * and changes scene only when that check passes. The class keeps no state besides the reference to
 * the input field: language, last_scene and play time live in the game manager.
 */
#include "game/ui/menu/UI_SelectLanguage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/platform/QuitRequest.h"
#include "engine/ui/InputField.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/ui/menu/DeveloperJump.h"
#include "game/ui/menu/MenuLinks.h"
#include "game/ui/menu/SaveNotice.h"

namespace game {

PORCELAIN_COMPONENT(UI_SelectLanguage) {
  t.Field("entry_hack", &UI_SelectLanguage::entry_hack);
  // IndexArg marks the method's number as an index into the named list, sounds here and scenes on
  // the next line.
  engine::IndexArg(t.Method("Play", &UI_SelectLanguage::Play), "sound");
  engine::IndexArg(t.Method("ChangeScene", &UI_SelectLanguage::ChangeScene), "scene");
  t.Method("StartPlayTime", &UI_SelectLanguage::StartPlayTime);
  t.Method("ChangeScene2", &UI_SelectLanguage::ChangeScene2);
  t.Method("SetIdioma", &UI_SelectLanguage::SetIdioma);
  t.Method("ActiveOptionsMenu", &UI_SelectLanguage::ActiveOptionsMenu);
  t.Method("ResetData", &UI_SelectLanguage::ResetData);
  t.Method("CallAudioSucces", &UI_SelectLanguage::CallAudioSucces);
  t.Method("OpenLinkTree", &UI_SelectLanguage::OpenLinkTree);
  t.Method("OpenDiscordLinkSpanish", &UI_SelectLanguage::OpenDiscordLinkSpanish);
  t.Method("OpenDiscordLinkEnglish", &UI_SelectLanguage::OpenDiscordLinkEnglish);
  t.Method("CloseGame", &UI_SelectLanguage::CloseGame);
}

void UI_SelectLanguage::Awake() {
  engine::InputField* field = entry_hack.get();
  // This only hides: in developer mode the field keeps the state that the scene gave it.
  if (field && !GM().developer_mode) field->gameObject()->SetActive(false);
}

void UI_SelectLanguage::Play(int index) {
  if (Audio_manager* a = Audio()) a->Play(index);
}

void UI_SelectLanguage::ChangeScene(int index) { GM().ChangeScene(index); }

void UI_SelectLanguage::StartPlayTime() { GM().StartPlayTime(); }

void UI_SelectLanguage::ChangeScene2() {
  GameManager& gm = GM();
  // Developer mode does not consult ContinueRefused, since the typed index takes the place of the
  // saved one.
  if (gm.developer_mode) {
    engine::InputField* field = entry_hack.get();
    // A missing field is treated like an empty one and goes through the same check.
    const std::string typed = field ? field->text : std::string();
    const std::optional<int> index = ParseBuildIndex(typed);
    // Tests whether there is a value, not whether it is zero, so a typed 0 still counts as a build
    // index.
    if (!index) {
      engine::Log::Error("Developer jump: \"" + typed + "\" is not a whole build index; staying in the menu");
      return;
    }
    // The engine would refuse the load too; refusing here keeps last_scene pointing at a real scene,
    // so a later continue or retry still works.
    if (!engine::SceneManager::IsInBuildList(*index)) {
      engine::Log::Error("Developer jump: build index " + std::to_string(*index) +
                         " is not in the scene list (data/build.json); staying in the menu");
      return;
    }
    // The jump overwrites last_scene in memory and does not save here.
    gm.last_scene = *index;
  } else if (!gm.ContinueRefused().empty()) {
    // The state in memory is a new game the player did not ask for: staying here, and saying why.
    engine::Log::Info("Continue: the saved game cannot be continued (" + gm.ContinueRefused() + ")");
    // The notice is searched for in the world because no reference to it is bound; without one,
    // the log line is the only answer.
    if (SaveNotice* notice = engine::World::Get().FindObjectOfType<SaveNotice>()) notice->ShowContinueRefused();
    return;
  }
  // An accepted jump and an ordinary continue both end here, so both load whatever last_scene now
  // holds.
  gm.ChangeScene(gm.last_scene);
}

void UI_SelectLanguage::SetIdioma(int index) {
  // The check must come before the cast, which would turn 3 or -1 into a Language without
  // complaint.
  if (index < 0 || index > 2) {
    engine::Log::Error("SetIdioma: " + std::to_string(index) + " is not a language (0 Spanish, 1 English, 2 Italian)");
    return;
  }
  GM().language_ = static_cast<Language>(index);
}

void UI_SelectLanguage::ActiveOptionsMenu(engine::GameObject* menu) {
  // Played before the null check, so the press is heard even when no panel was passed.
  PlaySfx(Sfx::panel);
  if (!menu) return;
  menu->SetActive(!menu->activeInHierarchy());
}

void UI_SelectLanguage::ResetData() { GM().ResetData(); }

void UI_SelectLanguage::CallAudioSucces() { PlaySfx(Sfx::success); }

void UI_SelectLanguage::OpenLinkTree() { menu_links::Open(menu_links::kLinkTree); }

void UI_SelectLanguage::OpenDiscordLinkSpanish() { menu_links::Open(menu_links::kDiscordSpanish); }

void UI_SelectLanguage::OpenDiscordLinkEnglish() { menu_links::Open(menu_links::kDiscordEnglish); }

void UI_SelectLanguage::CloseGame() {
  engine::Log::Info("Quit requested from the main menu");
  engine::QuitRequest::Request();
}

}  // namespace game
