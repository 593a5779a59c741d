/*
 * Handles the answers to a soul's question. The panels' controls call the reflected methods; each
 * answer acts only while its own panel is active and ends the pause through EndAction. The asking
 * soul has to be in current_soul before an answer comes, since its flag, its joining and its
 * release all go through that reference. Separately, HoldSentence and SentenceShowing share a
 * deadline in game time.
 */
#include "game/rooms/hospital/UI_Hospital.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/rooms/hospital/Area8Event.h"

namespace game {

PORCELAIN_COMPONENT(UI_Hospital) {
  t.Field("current_soul", &UI_Hospital::current_soul);
  t.Field("options", &UI_Hospital::options, "the choice panel: take the soul along?");
  t.Field("not_result", &UI_Hospital::not_result, "the refusal panel: she already carries a soul");
  t.Field("btn", &UI_Hospital::btn);
  t.Field("btn2", &UI_Hospital::btn2);
  t.Field("xbox_g", &UI_Hospital::xbox_g);
  t.Field("button", &UI_Hospital::button);
  t.Field("xbox_g2", &UI_Hospital::xbox_g2);
  t.Field("onKeyboard", &UI_Hospital::onKeyboard);
  t.Method("AcceptHelp", &UI_Hospital::AcceptHelp);
  t.Method("DeclineHelp", &UI_Hospital::DeclineHelp);
  t.Method("NotEnabled", &UI_Hospital::NotEnabled);
  t.Method("EndAction", &UI_Hospital::EndAction);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

// An answer's control may be pressed again in the frame its panel closes (a touch and a key together):
// each panel answers once per opening.
bool Showing(const engine::Ref<engine::GameObject>& panel) {
  const engine::GameObject* g = panel.get();
  // An unassigned panel counts as showing, so its answer still goes through and the pause still
  // ends.
  return !g || g->activeSelf();
}

}  // namespace

void UI_Hospital::Start() {
  GameManager& gm = GM();
  switch (gm.plataforma) {
    case platform::android:
    case platform::ios:
      Show(btn, true);
      Show(btn2, true);
      Show(button, true);
      break;
    case platform::windows:
    case platform::mac:
      // A mac build reads the keyboard and controllers as windows does, so it answers the same way.
      Show(xbox_g, true);
      Show(xbox_g2, true);
      Show(button, false);
      // Invoked after the controller prompts are switched on, so what the hook changes is not
      // overwritten by the lines above.
      if (gm.controllers.empty()) onKeyboard.Invoke();
      break;
  }
  gm.paused = false;
}

void UI_Hospital::AcceptHelp() {
  if (!Showing(options)) return;
  PlaySfx(Sfx::panel);
  Area8Event* soul = current_soul.get();
  GameManager& gm = GM();
  // Both flags are set before CallLilSoul, so anything that reads them while the soul joins finds
  // them already set.
  if (soul) gm.SetFlag(soul->soul_event, true);
  gm.SetFlag(ProgressFlag::soul_follows, true);
  if (soul) soul->CallLilSoul();
  EndAction();
  // Closing the panel is what makes a second press in the same frame return at the first line.
  Show(options, false);
}

void UI_Hospital::DeclineHelp() {
  if (!Showing(options)) return;
  EndAction();
  PlaySfx(Sfx::panel);
  Show(options, false);
}

void UI_Hospital::NotEnabled() {
  if (!Showing(not_result)) return;
  EndAction();
  Show(not_result, false);
}

void UI_Hospital::EndAction() {
  GM().paused = false;
  if (Area8Event* soul = current_soul.get()) soul->waiting_for_answer = false;
}

// Keeps an end time, not a countdown: called at 10 with 3 seconds, the sentence shows until 13. A
// later call replaces the end time, even with an earlier one.
void UI_Hospital::HoldSentence(double seconds) { sentence_until_ = engine::Time::time() + seconds; }

bool UI_Hospital::SentenceShowing() const { return engine::Time::time() < sentence_until_; }

}  // namespace game
