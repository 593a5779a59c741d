#pragma once
/// The platform's own screens, drawn over whatever scene runs: the sign-in screen (the player agrees to
/// sign in as the local player, or not) and the achievements screen (every achievement, and which are
/// unlocked). Lives beside PlayGames_Manager for the whole run. While a screen is up, its buttons hold
/// the selection and a veil under it takes the pointer, so the scene beneath is not pressed by mistake.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/online/GameServices.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// A fixed label of the screens in the three languages.
struct ServicesLabel {
  engine::Ref<engine::Text> text;
  std::string phrase, phrase_english, phrase_italian;
};

class ServicesOverlay : public engine::Component, public ServicesScreens {
 public:
  // ---- scene data
  std::vector<ServicesLabel> labels;
  engine::Ref<engine::GameObject> sign_in_panel;
  engine::Ref<engine::Text> sign_in_text;
  engine::Ref<engine::GameObject> sign_in_selected;  ///< the control selected when the screen opens
  /// The question, in Spanish, English and Italian; "{player}" stands for the player's name.
  std::string sign_in_phrase, sign_in_phrase_english, sign_in_phrase_italian;
  engine::Ref<engine::GameObject> achievements_panel;
  engine::Ref<engine::Text> achievements_text;
  engine::Ref<engine::GameObject> achievements_selected;
  /// What follows an achievement's name, unlocked and locked, in the three languages.
  std::string unlocked_phrase, unlocked_phrase_english, unlocked_phrase_italian;
  std::string locked_phrase, locked_phrase_english, locked_phrase_italian;

  void OnEnable() override;
  void OnDisable() override;

  void AskToSignIn(const std::string& player, std::function<void(bool agreed)> answer) override;
  void ShowAchievements(const std::vector<AchievementEntry>& achievements) override;

  // ---- bound to the screens' buttons
  void Agree();
  void Decline();
  void CloseAchievements();

 private:
  void Open(engine::GameObject* panel, engine::GameObject* selected);
  void Close(engine::GameObject* panel);
  void Answer(bool agreed);
  std::function<void(bool)> answer_;
  engine::Ref<engine::GameObject> selection_before_;
};

}  // namespace game
