/*
 * Runs the King's talk from one progress flag. While it is unset, a press disarms his cards and
 * opens his scene; the end of the scene calls ActiveMedallon, which gives the crown and sets the
 * flag; after that a press opens or closes his line. The cards go in a routine that waits for the
 * scene to close before shrinking them. Crown handling is shared with the Queen through
 * royal_crown.
 */
#include "game/rooms/royal/King.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/rooms/pickups/Area3Events.h"
#include "game/rooms/royal/RoyalCrown.h"
#include "game/rooms/royal/ShurikenCard.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"

namespace game {

PORCELAIN_COMPONENT_BASE(King, AreaEvent) {
  t.Field("ui", &King::ui);
  t.Field("phrase", &King::phrase);
  t.Field("phrase_english", &King::phrase_english);
  t.Field("phrase_italian", &King::phrase_italian);
  t.Field("index_king_talk", &King::index_king_talk, "progress flag set once he has given his crown").Index("flag");
  t.Field("cine", &King::cine);
  t.Field("crown", &King::crown);
  t.Field("shuriken_group", &King::shuriken_group);
  t.Method("ShowText", &King::ShowText);
  t.Method("Hide", &King::Hide);
  t.Method("ActiveMedallon", &King::ActiveMedallon);
  t.Method("DissapearCards_f", &King::DissapearCards_f);
}

namespace {

constexpr int kVanishSteps = 25;
constexpr double kVanishStepSeconds = 0.1;  // game time

}  // namespace

void King::Awake() {
  royal_crown::ShowIfGiven(index_king_talk, crown.get(), *gameObject());
  if (GM().Flag(index_king_talk)) {
    // On a later visit the group goes at once, with no shrinking.
    if (engine::GameObject* cards = shuriken_group.get()) cards->SetActive(false);
  }
}

void King::ShowText() {
  // The press that closes the scene may reach this method in the same frame, with the talk flag
  // already set; without the second test it would open his line at once.
  if (!activable || royal_crown::PressEndedTheScene(crown_given_frame_)) return;
  UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("King on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  const bool talked = GM().Flag(index_king_talk);
  if (box->activeSelf()) {
    // Before the first talk an open box is left alone, and the scene waits for a press made with
    // the box hidden.
    if (talked) box->SetActive(false);
    return;
  }
  if (talked) {
    box->SetActive(true);
    u->WriteText(InLanguage(phrase, phrase_english, phrase_italian));
    return;
  }
  CinematicUi* scene = cine.get();
  // A press while his scene plays (its next button takes the same button) is not a second first talk.
  if (scene && scene->gameObject()->activeInHierarchy()) return;
  DissapearCards_f();
  if (scene) scene->gameObject()->SetActive(true);
  else engine::Log::Error("King on '" + gameObject()->name() + "': no illustrated scene (cine) to play");
}

void King::Hide() {
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
}

void King::ActiveMedallon() {
  // ShowText compares this frame with its own to ignore the press that ended the scene.
  crown_given_frame_ = engine::Time::frameCount();
  royal_crown::Give(index_king_talk, crown.get(), *gameObject());
}

void King::DissapearCards_f() {
  // Never reset, so a second call cannot start another routine shrinking the same group.
  if (putting_away_) return;
  putting_away_ = true;
  StartRoutine(DissapearCards());
}

engine::Routine King::DissapearCards() {
  engine::GameObject* cards = shuriken_group.get();
  if (!cards) co_return;
  std::vector<ShurikenCard*> edges;
  cards->GetComponentsInChildren<ShurikenCard>(edges, true);
  // Done before the first wait, so the cards are disarmed without waiting for the scene or the
  // shrinking.
  for (ShurikenCard* card : edges) card->Disarm();
  // Put away behind the scene's pages they would be missed: she sees them go once it closes.
  while (cine && cine->gameObject()->activeInHierarchy()) co_await engine::NextFrame();
  engine::Transform& group = cards->transform();
  // The starting size is kept because each step scales from it; scaling the current size would
  // compound the steps.
  const engine::Vector2 full = group.localScale();
  for (int step = 1; step <= kVanishSteps; ++step) {
    co_await engine::WaitForSeconds(kVanishStepSeconds);
    // Step 1 leaves 0.96 of the size, step 25 leaves 0, after 2.5 s of game time in all. The cast
    // keeps the division from being an integer one, which would give 0 until the last step.
    const float left = 1.0f - static_cast<float>(step) / kVanishSteps;
    group.SetLocalScale(full * left);
  }
  cards->SetActive(false);
}

}  // namespace game
