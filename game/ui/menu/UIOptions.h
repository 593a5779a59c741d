#pragma once
/// The title screen's set-up (music, the two option switches, the version line, the status line of the
/// game services, the phone-only title objects and the ending markers) and the options panel with its
/// switches and the maker's links. Every operation is bound to a control in the menu's scene data.
#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class PostProccesingActivator;

class UIOptions : public engine::Component {
 public:
  engine::Ref<engine::Toggle> postpro_check;
  engine::Ref<engine::Toggle> anim_check;
  engine::Ref<PostProccesingActivator> activ;
  engine::Ref<engine::Text> ver_text;
  int index_ost = 0;  ///< music piece started when the menu is created
  engine::Ref<engine::GameObject> good_ending, bad_ending;
  engine::Ref<engine::GameObject> title, option_btn;  ///< shown on phones
  engine::Ref<engine::GameObject> opts_obj;           ///< the options panel
  engine::EventHook onClose;                          ///< run when ActiveMenuOpciones closes the panel
  engine::Ref<engine::Text> debug_cloud_save;         ///< the game services' status line

  /// The title set-up, in order: music, switches (shown without reporting a change), version line,
  /// status line, phone objects, ending markers.
  void Awake() override;

  /// The link operations open their setting of data/settings/links.json in the system's browser or
  /// store; a missing setting or a refusal is one line in the log and the menu goes on.
  void OpenInstagram();
  /// The maker's Twitter profile.
  void OpenTwitter();
  /// The maker's TikTok profile.
  void OpenTiktok();
  /// The maker's Facebook page.
  void OpenFacebook();
  /// The maker's page of links.
  void OpenLinkTree();
  /// The maker's video channel.
  void OpenYoutube();
  /// The maker's page in the store of the running platform (desktop store on windows and mac).
  void OpenAllGamePages();
  /// The invitation to the players' chat server in English.
  void OpenDiscordLinkEnglish();
  /// The invitation to the players' chat server in Spanish.
  void OpenDiscordLinkSpanish();
  /// The Spanish server for Spanish, the English one for every other language.
  void OpenDiscordGlobal();
  /// Flips tg and reports the change as a click would (so a button can flip a switch).
  void SetOn(engine::Toggle* tg);
  /// The post-processing switch changed: click, option, apply now, save.
  void ChangePostPro();
  /// The animations switch changed: click, ProgressFlag::animations_option, save; it shows from the next scene load on.
  void ChangeAnimActiv();
  /// Opens the options panel when it is hidden in the hierarchy; otherwise closes it and runs onClose.
  void ActiveMenuOpciones();
  /// Logs "Loading Achievements" and asks the game services for their achievements screen (android only).
  void ShowLogros();
  /// Logs the request and asks the game services to initialise and sign in (android only).
  void InitializeGooglePlay();
};

}  // namespace game
