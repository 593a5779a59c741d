/*
 * Shows the sign-in question and the achievement list as panels over the running scene and hands
 * the player's choice back through a callback. While enabled, the overlay offers itself as the
 * current ServicesScreens unless another already holds that place. Both screens go through Open,
 * which refreshes the labels and remembers the selected control, and through Close, which gives
 * the selection back once no panel is up. The callback in answer_ also marks that a question is
 * pending, and Answer is where a pending question ends.
 */
#include "game/online/ServicesOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"

namespace game {

PORCELAIN_RECORD(ServicesLabel) {
  r.Field("text", &ServicesLabel::text);
  r.Field("phrase", &ServicesLabel::phrase);
  r.Field("phrase_english", &ServicesLabel::phrase_english);
  r.Field("phrase_italian", &ServicesLabel::phrase_italian);
}

PORCELAIN_COMPONENT(ServicesOverlay) {
  t.Field("labels", &ServicesOverlay::labels);
  t.Field("sign_in_panel", &ServicesOverlay::sign_in_panel);
  t.Field("sign_in_text", &ServicesOverlay::sign_in_text);
  t.Field("sign_in_selected", &ServicesOverlay::sign_in_selected);
  t.Field("sign_in_phrase", &ServicesOverlay::sign_in_phrase);
  t.Field("sign_in_phrase_english", &ServicesOverlay::sign_in_phrase_english);
  t.Field("sign_in_phrase_italian", &ServicesOverlay::sign_in_phrase_italian);
  t.Field("achievements_panel", &ServicesOverlay::achievements_panel);
  t.Field("achievements_text", &ServicesOverlay::achievements_text);
  t.Field("achievements_selected", &ServicesOverlay::achievements_selected);
  t.Field("unlocked_phrase", &ServicesOverlay::unlocked_phrase);
  t.Field("unlocked_phrase_english", &ServicesOverlay::unlocked_phrase_english);
  t.Field("unlocked_phrase_italian", &ServicesOverlay::unlocked_phrase_italian);
  t.Field("locked_phrase", &ServicesOverlay::locked_phrase);
  t.Field("locked_phrase_english", &ServicesOverlay::locked_phrase_english);
  t.Field("locked_phrase_italian", &ServicesOverlay::locked_phrase_italian);
  t.Method("Agree", &ServicesOverlay::Agree);
  t.Method("Decline", &ServicesOverlay::Decline);
  t.Method("CloseAchievements", &ServicesOverlay::CloseAchievements);
}

namespace {

// The overlay can be up before the game manager exists (never in play, but it must not throw then).
Language CurrentLanguage() {
  const GameManager* gm = GameManager::instance.get();
  return gm ? gm->language_ : Language::english;
}

const std::string& Pick(const std::string& es, const std::string& en, const std::string& it) {
  return InLanguage(CurrentLanguage(), es, en, it);
}

}  // namespace

void ServicesOverlay::OnEnable() {
  // The first overlay keeps the screens: a second start scene's copy is on its way out with its manager.
  if (!CurrentServicesScreens()) SetServicesScreens(this);
}

// The screens are given up only if this overlay holds them, so a second copy going away does not
// unregister the first.
void ServicesOverlay::OnDisable() {
  if (CurrentServicesScreens() == this) SetServicesScreens(nullptr);
  // A question nobody can answer any more is a no.
  if (answer_) Answer(false);
}

void ServicesOverlay::Open(engine::GameObject* panel, engine::GameObject* selected) {
  if (!panel) return;
  // The language can change in the menu at any time, and this overlay outlives every scene.
  for (const ServicesLabel& l : labels)
    if (engine::Text* t = l.text.get()) t->SetText(Pick(l.phrase, l.phrase_english, l.phrase_italian));
  engine::EventSystem* es = engine::EventSystem::current();
  // Saved only when nothing is held yet: if the sign-in screen opens over the achievements, the
  // current selection may be a button of that screen, and the control of the scene beneath must
  // stay remembered.
  if (es && !selection_before_) selection_before_ = es->currentSelectedGameObject();
  panel->SetActive(true);
  PlaySfx(Sfx::panel);
  if (es && selected) es->SetSelectedGameObject(selected);
}

void ServicesOverlay::Close(engine::GameObject* panel) {
  // The panel is hidden before the test below, or it would count itself as still open and the
  // scene would never get its selection back.
  if (panel) panel->SetActive(false);
  const bool other_open = (sign_in_panel && sign_in_panel->activeSelf()) ||
                          (achievements_panel && achievements_panel->activeSelf());
  if (other_open) return;
  if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(selection_before_.get());
  selection_before_ = nullptr;
}

void ServicesOverlay::AskToSignIn(const std::string& player, std::function<void(bool)> answer) {
  if (answer_ || !sign_in_panel) {
    // One question at a time; without a screen there is nobody to agree.
    if (answer) answer(false);
    return;
  }
  answer_ = std::move(answer);
  if (engine::Text* t = sign_in_text.get()) {
    std::string q = Pick(sign_in_phrase, sign_in_phrase_english, sign_in_phrase_italian);
    // The 8 is the length of "{player}", and only its first occurrence is replaced: "Sign in as
    // {player}?" with the player Ana becomes "Sign in as Ana?". A phrase without the mark is shown
    // as it is.
    if (const size_t at = q.find("{player}"); at != std::string::npos) q.replace(at, 8, player);
    t->SetText(q);
  }
  Open(sign_in_panel.get(), sign_in_selected.get());
}

// answer_ is emptied and the panel closed before the callback runs, so the callback may ask a new
// question at once; AskToSignIn refuses while answer_ is set. The explicit nullptr matters because
// a moved-from std::function is not guaranteed to be empty.
void ServicesOverlay::Answer(bool agreed) {
  std::function<void(bool)> answer = std::move(answer_);
  answer_ = nullptr;
  Close(sign_in_panel.get());
  if (answer) answer(agreed);
}

// With no question pending the press is ignored, so a second press neither clicks nor answers
// again. Decline keeps the same rule.
void ServicesOverlay::Agree() {
  if (!answer_) return;
  PlaySfx(Sfx::click);
  Answer(true);
}

void ServicesOverlay::Decline() {
  if (!answer_) return;
  PlaySfx(Sfx::click);
  Answer(false);
}

void ServicesOverlay::ShowAchievements(const std::vector<AchievementEntry>& achievements) {
  if (!achievements_panel) return;
  const std::string& unlocked = Pick(unlocked_phrase, unlocked_phrase_english, unlocked_phrase_italian);
  const std::string& locked = Pick(locked_phrase, locked_phrase_english, locked_phrase_italian);
  std::string list;
  for (const AchievementEntry& a : achievements) {
    if (!list.empty()) list += '\n';
    // The names are indexed Spanish, English, Italian, the order Pick expects. Two entries give a
    // text such as "First  Unlocked", a line break, then "Second  Locked", with no break at the
    // end.
    list += Pick(a.name[0], a.name[1], a.name[2]) + "  " + (a.unlocked ? unlocked : locked);
  }
  if (engine::Text* t = achievements_text.get()) t->SetText(list);
  Open(achievements_panel.get(), achievements_selected.get());
}

// A press when the screen is already closed plays no sound and leaves the selection alone.
void ServicesOverlay::CloseAchievements() {
  if (!achievements_panel || !achievements_panel->activeSelf()) return;
  PlaySfx(Sfx::click);
  Close(achievements_panel.get());
}

}  // namespace game
