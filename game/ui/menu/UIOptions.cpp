/*
 * Sets up the title screen and answers its options panel. Awake carries the game manager's state
 * out to the toggles, the version line and the ending markers; the two Change methods go the other
 * way, copying a toggle's state into the manager and saving it. The remaining methods flip a
 * toggle, open links, show or hide the panel, or pass requests to PlayGames_Manager. Scene
 * references are tested before they are followed, so a menu that lacks one of the objects still
 * runs the other steps.
 */
#include "game/ui/menu/UIOptions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/core/startup/StartupSwitches.h"
#include "game/online/PlayGames_Manager.h"
#include "game/ui/menu/MenuLinks.h"

namespace game {

PORCELAIN_COMPONENT(UIOptions) {
  t.Field("postpro_check", &UIOptions::postpro_check);
  t.Field("anim_check", &UIOptions::anim_check);
  t.Field("activ", &UIOptions::activ);
  t.Field("ver_text", &UIOptions::ver_text);
  t.Field("index_ost", &UIOptions::index_ost).Index("music");
  t.Field("good_ending", &UIOptions::good_ending);
  t.Field("bad_ending", &UIOptions::bad_ending);
  t.Field("title", &UIOptions::title);
  t.Field("option_btn", &UIOptions::option_btn);
  t.Field("opts_obj", &UIOptions::opts_obj);
  t.Field("onClose", &UIOptions::onClose);
  t.Field("debug_cloud_save", &UIOptions::debug_cloud_save);
  t.Method("OpenInstagram", &UIOptions::OpenInstagram);
  t.Method("OpenTwitter", &UIOptions::OpenTwitter);
  t.Method("OpenTiktok", &UIOptions::OpenTiktok);
  t.Method("OpenFacebook", &UIOptions::OpenFacebook);
  t.Method("OpenLinkTree", &UIOptions::OpenLinkTree);
  t.Method("OpenYoutube", &UIOptions::OpenYoutube);
  t.Method("OpenAllGamePages", &UIOptions::OpenAllGamePages);
  t.Method("OpenDiscordLinkEnglish", &UIOptions::OpenDiscordLinkEnglish);
  t.Method("OpenDiscordLinkSpanish", &UIOptions::OpenDiscordLinkSpanish);
  t.Method("OpenDiscordGlobal", &UIOptions::OpenDiscordGlobal);
  t.Method("SetOn", &UIOptions::SetOn);
  t.Method("ChangePostPro", &UIOptions::ChangePostPro);
  t.Method("ChangeAnimActiv", &UIOptions::ChangeAnimActiv);
  t.Method("ActiveMenuOpciones", &UIOptions::ActiveMenuOpciones);
  t.Method("ShowLogros", &UIOptions::ShowLogros);
  t.Method("InitializeGooglePlay", &UIOptions::InitializeGooglePlay);
}

void UIOptions::Awake() {
  GameManager& gm = GM();
  if (Audio_manager* a = Audio()) a->PlayBack(index_ost);
  // Showing the saved state is not a change by the player: no click, no save.
  if (engine::Toggle* t = postpro_check.get()) t->SetIsOnWithoutNotify(gm.postproccesing_active);
  if (engine::Toggle* t = anim_check.get()) t->SetIsOnWithoutNotify(gm.Flag(ProgressFlag::animations_option));
  if (engine::Text* v = ver_text.get()) {
    // Static, so the three strings are built once and outlive the reference taken to one of them
    // below.
    static const std::string spanish = "Versión ", english = "Version ", italian = "Versione ";
    const std::string& word = InLanguage(spanish, english, italian);
    // An empty word blanks the whole line, number included.
    v->SetText(word.empty() ? std::string() : word + gm.version);
  }
  // The manager is reached through its static instance rather than a scene reference, so each menu
  // that wakes hands over its own status text.
  if (PlayGames_Manager* pg = PlayGames_Manager::instance.get()) pg->debug_text = debug_cloud_save;
  // Nothing is switched off on the other platforms, so the scene data must keep both objects
  // inactive. The same holds for the ending markers below.
  if (gm.plataforma == platform::android || gm.plataforma == platform::ios) {
    if (engine::GameObject* go = title.get()) go->SetActive(true);
    if (engine::GameObject* go = option_btn.get()) go->SetActive(true);
  }
  // Both endings can have been reached in one save, so the markers are looked at independently.
  engine::GameObject* good = good_ending.get();
  if (good && gm.Flag(ProgressFlag::good_ending_reached)) good->SetActive(true);
  engine::GameObject* bad = bad_ending.get();
  if (bad && gm.Flag(ProgressFlag::bad_ending_reached)) bad->SetActive(true);
}

void UIOptions::OpenInstagram() { menu_links::Open(menu_links::kInstagram); }
void UIOptions::OpenTwitter() { menu_links::Open(menu_links::kTwitter); }
void UIOptions::OpenTiktok() { menu_links::Open(menu_links::kTiktok); }
void UIOptions::OpenFacebook() { menu_links::Open(menu_links::kFacebook); }
void UIOptions::OpenLinkTree() { menu_links::Open(menu_links::kLinkTree); }
void UIOptions::OpenYoutube() { menu_links::Open(menu_links::kYoutube); }
void UIOptions::OpenAllGamePages() { menu_links::Open(menu_links::StoreLink(GM().plataforma)); }
void UIOptions::OpenDiscordLinkEnglish() { menu_links::Open(menu_links::kDiscordEnglish); }
void UIOptions::OpenDiscordLinkSpanish() { menu_links::Open(menu_links::kDiscordSpanish); }

void UIOptions::OpenDiscordGlobal() {
  if (GM().language_ == Language::spanish) OpenDiscordLinkSpanish();
  else OpenDiscordLinkEnglish();
}

void UIOptions::SetOn(engine::Toggle* tg) {
  // SetIsOn, unlike the SetIsOnWithoutNotify used in Awake, also runs what the scene has bound to
  // the toggle.
  if (tg) tg->SetIsOn(!tg->is_on);
}

void UIOptions::ChangePostPro() {
  PlaySfx(Sfx::click);
  GameManager& gm = GM();
  // Reads the toggle's new state instead of flipping the option, so the two cannot drift apart.
  if (engine::Toggle* t = postpro_check.get()) gm.postproccesing_active = t->is_on;
  // ActivePProcess takes no argument, so the option is stored before this call; saving comes last
  // for the same reason.
  if (PostProccesingActivator* a = activ.get()) a->ActivePProcess();
  gm.SaveData();
}

void UIOptions::ChangeAnimActiv() {
  PlaySfx(Sfx::click);
  GameManager& gm = GM();
  // With no toggle bound the flag keeps its value, but the click and the save still happen.
  if (engine::Toggle* t = anim_check.get()) gm.SetFlag(ProgressFlag::animations_option, t->is_on);
  gm.SaveData();
}

void UIOptions::ActiveMenuOpciones() {
  engine::GameObject* panel = opts_obj.get();
  if (!panel) return;
  // The parents count too: a panel under a hidden parent is treated as closed, so onClose does not
  // run for it.
  if (!panel->activeInHierarchy()) {
    panel->SetActive(true);
    return;
  }
  panel->SetActive(false);
  // Runs once the panel is hidden, so whatever is bound here finds the menu already closed.
  onClose.Invoke();
}

void UIOptions::ShowLogros() {
  engine::Log::Info("Loading Achievements");
  // Without a manager instance the request ends with the log line.
  if (PlayGames_Manager* pg = PlayGames_Manager::instance.get()) pg->ShowAchievementUI();
}

void UIOptions::InitializeGooglePlay() {
  engine::Log::Info("Initializing Google Play Games services");
  if (PlayGames_Manager* pg = PlayGames_Manager::instance.get()) pg->Initialize();
}

}  // namespace game
