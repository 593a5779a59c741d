#pragma once
/// The main menu's actions: the language, new game and continue (with the developer's jump to any
/// build index), the options panel, the maker's links and quitting. Every operation is bound to a
/// control in the menu's scene data; no code calls them.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class InputField;
}  // namespace engine

namespace game {

class UI_SelectLanguage : public engine::Component {
 public:
  /// The developer's jump field: visible only in developer mode, where continuing loads the build index
  /// typed into it.
  engine::Ref<engine::InputField> entry_hack;

  /// Hides entry_hack unless the game manager is in developer mode.
  void Awake() override;

  /// Plays sound effect index (the click of a control); a bad index aborts only this call.
  void Play(int index);
  /// Asks the game manager to load build index index at the end of the frame; nothing is reset or saved.
  void ChangeScene(int index);
  /// Starts the game manager's play-time counter from the time it holds (saved, or zero after a reset).
  void StartPlayTime();
  /// Continue: loads build index last_scene. In developer mode the number in entry_hack replaces
  /// last_scene first; a text that is not a whole number, or a number that is not in the scene list,
  /// is one line in the log and no scene change, with last_scene kept. Outside developer mode, a saved
  /// game that cannot be continued (GameManager::ContinueRefused) keeps the menu, and its SaveNotice
  /// says why.
  void ChangeScene2();
  /// Sets the language (0 Spanish, 1 English, 2 Italian) for every text chosen from now on; labels
  /// already shown keep theirs, so the menu reloads itself after this in its scene data.
  void SetIdioma(int index);
  /// Plays Sfx::panel and shows menu if it is hidden in the hierarchy, else hides it.
  void ActiveOptionsMenu(engine::GameObject* menu);
  /// Resets the progress for a new game (last_scene 2, saved at once).
  void ResetData();
  /// Plays Sfx::success.
  void CallAudioSucces();
  /// The same links as UIOptions' operations of these names.
  void OpenLinkTree();
  /// The Spanish chat server's invitation.
  void OpenDiscordLinkSpanish();
  /// The English chat server's invitation.
  void OpenDiscordLinkEnglish();
  /// Asks the application to end after this frame.
  void CloseGame();
};

}  // namespace game
