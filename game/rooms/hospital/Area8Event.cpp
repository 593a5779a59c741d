/*
 * Runs a soul's talk as a small state machine driven by action presses. ShowText either toggles
 * the single line or walks current_text through the pages, and Ask then branches to the key, the
 * refusal panel or the question. The panels learn from current_soul whose question is open, and
 * waiting_for_answer keeps further presses out meanwhile. CallLilSoul starts the joining and
 * EnabledSoul finishes it after a short delay. Hide puts the talk back to its first page when she
 * leaves.
 */
#include "game/rooms/hospital/Area8Event.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/text/Utf8.h"
#include "game/areas/AreaData.h"
#include "game/areas/Key.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/player/Player.h"
#include "game/rooms/hospital/UI_Hospital.h"
#include "game/ui/UI_Level.h"

namespace game {

namespace {
using SoulState = Area8Event::SoulState;
using TypeSoul = Area8Event::TypeSoul;
}  // namespace

// EnabledSoul stores a TypeSoul as its number in ProgressValue::carried_soul, so renumbering the
// souls changes what a stored value means.
PORCELAIN_ENUM(SoulState, {"first_talk", 0}, {"choice_appear", 1});
PORCELAIN_ENUM(TypeSoul, {"green", 0}, {"light_blue", 1}, {"red", 2}, {"checker_soul", 3});

PORCELAIN_COMPONENT_BASE(Area8Event, AreaEvent) {
  t.Field("ui", &Area8Event::ui);
  t.Field("phrase", &Area8Event::phrase, "the soul's pages, Spanish; page 0 is its one line before the second talk");
  t.Field("phrase_english", &Area8Event::phrase_english);
  t.Field("phrase_italian", &Area8Event::phrase_italian);
  t.Field("last_phrase", &Area8Event::last_phrase, "said as it joins her, Spanish");
  t.Field("last_phrase_english", &Area8Event::last_phrase_english);
  t.Field("last_phrase_ita", &Area8Event::last_phrase_ita);
  t.Field("use_color", &Area8Event::use_color);
  t.Field("col_list", &Area8Event::col_list, "page colours; entry 0 also colours the joining sentence");
  t.Field("soul_state", &Area8Event::soul_state);
  t.Field("current_text", &Area8Event::current_text);
  t.Field("hosp_ui", &Area8Event::hosp_ui);
  t.Field("soul_event", &Area8Event::soul_event, "progress flag: joined her, or (the checker) gave her key").Index("flag");
  t.Field("soul_anim", &Area8Event::soul_anim, "the figure: hidden once the soul has gone");
  t.Field("type", &Area8Event::type);
  t.Field("added", &Area8Event::added);
  t.Field("key", &Area8Event::key);
  t.Field("pivot", &Area8Event::pivot);
  t.Field("waiting_for_answer", &Area8Event::waiting_for_answer);
  t.Method("ShowText", &Area8Event::ShowText);
  t.Method("Hide", &Area8Event::Hide);
  t.Method("CallLilSoul", &Area8Event::CallLilSoul);
  t.Method("EnabledSoul", &Area8Event::EnabledSoul);
}

namespace {

// The pooled burst where the checker's key appears.
constexpr int kKeyPool = 0;
constexpr float kEnableSoulDelay = 0.1f;
// The joining sentence's writer types one code point per physics step and then keeps the box this long.
constexpr double kSentenceHoldSeconds = 1.2;

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

// Null when no animator is set, so each caller checks the result before hiding the figure.
engine::GameObject* Area8Event::Figure() const {
  const engine::Animator* a = soul_anim.get();
  return a ? a->gameObject() : nullptr;
}

void Area8Event::Start() {
  const GameManager& gm = GM();
  if (!gm.Flag(soul_event)) return;
  if (engine::GameObject* figure = Figure()) figure->SetActive(false);
  // Only the checker has a key to put back; for a lost soul hiding the figure is enough.
  if (type != TypeSoul::checker_soul) return;
  engine::GameObject* k = key.get();
  const Key* given = k ? k->GetComponent<Key>() : nullptr;
  // The soul's flag says the key was given, the key's own flag says it was taken. Only given and
  // not taken brings it back.
  if (given && !gm.Flag(given->index_event)) k->SetActive(true);
}

void Area8Event::ShowText() {
  UI_Level* u = ui.get();
  // A press while the box types is dropped, not queued, so no page is skipped by pressing fast.
  if (!activable || waiting_for_answer || (u && u->is_writing)) return;
  if (const UI_Hospital* panels = hosp_ui.get(); panels && panels->SentenceShowing()) return;
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("Area8Event on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  // Here the box itself is the state: closed means write page 0, open means close it. current_text
  // is left alone, so the second talk still begins at its own count.
  if (soul_state == SoulState::first_talk) {
    if (box->activeSelf()) {
      box->SetActive(false);
      return;
    }
    box->SetActive(true);
    WritePage(*u, 0);
    return;
  }
  // A box closed by something else after the last page goes on to the question, not past the pages.
  if (current_text < static_cast<int>(phrase.size())) {
    // With three pages, presses one to three write pages 0, 1 and 2 and leave current_text at 3;
    // the fourth press closes the box, resets the count to 0 and asks.
    box->SetActive(true);
    WritePage(*u, current_text);
    ++current_text;
    return;
  }
  box->SetActive(false);
  current_text = 0;
  Ask();
}

void Area8Event::WritePage(UI_Level& u, int page) {
  const std::vector<std::string>& pages = InLanguage(phrase, phrase_english, phrase_italian);
  const size_t i = static_cast<size_t>(page);
  // The page count comes from the Spanish list, so a shorter translation can end up here. The page
  // is logged and not written, but ShowText still moves on to the next. A negative page becomes a
  // huge size_t and is caught as well.
  if (i >= pages.size()) {
    engine::Log::Error("Area8Event on '" + gameObject()->name() + "': no page " + std::to_string(i + 1) +
                       " in the player's language");
    return;
  }
  // A page beyond the end of col_list takes the interface's default colour, so the list may be
  // shorter than the pages.
  const engine::Color col = use_color && i < col_list.size() ? col_list[i] : u.default_col;
  u.WriteText(pages[i], col);
}

void Area8Event::Ask() {
  GameManager& gm = GM();
  UI_Hospital* panels = hosp_ui.get();
  // Carrying is looked at before the soul's type: the checker too answers with the refusal panel
  // while a soul follows, and her pages must be heard again before she gives the key.
  const bool carrying = gm.Flag(ProgressFlag::soul_follows);
  if (!carrying && type == TypeSoul::checker_soul) {
    GiveKey();
    return;
  }
  if (!panels) {
    engine::Log::Error("Area8Event on '" + gameObject()->name() + "': no answer panels (hosp_ui)");
    return;
  }
  Show(carrying ? panels->not_result : panels->options, true);
  // One set of panels takes the answers, so it has to be told which soul is asking.
  panels->current_soul = this;
  waiting_for_answer = true;
  gm.paused = true;
}

void Area8Event::GiveKey() {
  GameManager& gm = GM();
  gm.SetFlag(soul_event, true);
  if (AreaData* area = gm.current_area_data.get()) {
    const engine::GameObject* at = pivot.get();
    // Without a pivot the burst appears at the soul's own position.
    area->SpawnFromPool(kKeyPool, (at ? at : gameObject())->transform().position().xy());
  }
  PlaySfx(Sfx::solved);
  Show(key, true);
  if (Player* p = gm.current_player.get()) p->TurnOffAlarminDelay();
  if (engine::GameObject* figure = Figure()) figure->SetActive(false);
}

// Order matters: the question is ended first, so the pause is lifted, then the pages are reset,
// and only the box depends on whether the soul has joined.
void Area8Event::Hide() {
  if (UI_Hospital* panels = hosp_ui.get()) {
    // Her own panel closed under her would leave her held and the soul deaf for the rest of the visit.
    if (waiting_for_answer) {
      Show(panels->not_result, false);
      panels->EndAction();
    }
    Show(panels->options, false);
  }
  current_text = 0;
  if (added) return;
  const UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
}

void Area8Event::CallLilSoul() {
  if (engine::Animator* a = soul_anim.get()) a->SetTrigger("added");
  PlaySfx(Sfx::item);
  // Set before the delayed step hides the figure, so a Hide during the joining finds it true and
  // leaves the box with the sentence open.
  added = true;
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(true);
  if (u) {
    const std::string& sentence = InLanguage(last_phrase, last_phrase_english, last_phrase_ita);
    u->WriteSentences(sentence, col_list.empty() ? u->default_col : col_list.front());
    if (UI_Hospital* panels = hosp_ui.get()) {
      // Counting code points, not bytes, makes an accented letter one step, as the writer types
      // it. At a step of 0.02 s, 40 code points take 0.8 s, and with the 1.2 s hold presses stay
      // blocked for 2.0 s.
      const double typing = static_cast<double>(engine::utf8::Count(sentence)) * engine::Time::fixedDeltaTime();
      panels->HoldSentence(typing + kSentenceHoldSeconds);
    }
  }
  // The method is passed by name, so renaming EnabledSoul means changing this string too.
  Invoke("EnabledSoul", kEnableSoulDelay);
}

void Area8Event::EnabledSoul() {
  GameManager& gm = GM();
  // The soul's look and have_soul are both set before InitLilSoul, so the companion is set up with
  // the new values in place.
  gm.SetValue(ProgressValue::carried_soul, static_cast<int>(type));
  Player* p = gm.current_player.get();
  if (p) {
    p->have_soul = true;
    p->InitLilSoul();
  }
  if (engine::GameObject* figure = Figure()) figure->SetActive(false);
  // Its talk area went with the figure without a word to her: nothing is left there to act on.
  if (p) p->D();
}

}  // namespace game
