/*
 * Steps a mirror through three states, one press at a time. The text box's visibility and
 * current_text together decide what a press means: show the next sentence, close the box or open
 * the dress-up choice. Opening the choice moves the state to vestida, and Awake can set the final
 * state from the progress flag. The box belongs to the level interface, so other code may hide it
 * between presses.
 */
#include "game/rooms/dolls/MirrorDollRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/rooms/dolls/UI_DollRoom.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_ENUM(MirrorState, {"desvestida", 0}, {"vestida", 1}, {"puzzle_completado", 2});

PORCELAIN_COMPONENT_BASE(MirrorDollRoom, AreaEvent) {
  t.Field("mirror_state", &MirrorDollRoom::mirror_state);
  t.Field("ui_dollroom", &MirrorDollRoom::ui_dollroom);
  t.Field("ui", &MirrorDollRoom::ui);
  t.Field("phrase", &MirrorDollRoom::phrase, "the description, Spanish; the last sentence only for a girl with no doll item");
  t.Field("phrase_english", &MirrorDollRoom::phrase_english);
  t.Field("phrase_italian", &MirrorDollRoom::phrase_italian);
  t.Field("current_text", &MirrorDollRoom::current_text);
  t.Method("ShowText", &MirrorDollRoom::ShowText);
  t.Method("Hide", &MirrorDollRoom::Hide);
  t.Method("ActiveC", &MirrorDollRoom::ActiveC);
}

namespace {

constexpr float kReleaseAfterRemark = 0.2f;  // seconds of game time

std::string ClosingRemark() {
  return InLanguage<std::string>("Es un espejo reluciente...no creo que vaya a tener que usarlo otra vez",
                                 "It's a shiny mirror... I don't have nothing to makeover.",
                                 "È uno specchio splendente ... non ho niente con cui truccarmi e sistemarmi.");
}

std::string DressedRemark() {
  return InLanguage<std::string>("Ya me encuentro maquillada y arreglada.", "I'm dressed.", "Sono vestito");
}

}  // namespace

void MirrorDollRoom::Awake() {
  // The flag is read only here, so passing the inspection during a visit leaves this mirror in the
  // state it had.
  if (GM().Flag(ProgressFlag::dolls_accepted_alma)) mirror_state = MirrorState::puzzle_completado;
}

// One item is enough to dress, while the dolls ask for all four, so she can dress here and still
// fail the inspection.
bool MirrorDollRoom::Has_items_to_dress() const {
  const GameManager& gm = GM();
  for (ProgressFlag f : {ProgressFlag::lipstick, ProgressFlag::face_powder, ProgressFlag::gloves, ProgressFlag::bow})
    if (gm.Flag(f)) return true;
  return false;
}

void MirrorDollRoom::ShowText() {
  if (!activable) return;
  UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("MirrorDollRoom on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  GameManager& gm = GM();
  const bool shown = box->activeSelf();

  switch (mirror_state) {
    case MirrorState::puzzle_completado:
      if (shown) {
        box->SetActive(false);
        // Invoke takes the method by name, so this string has to match the name registered for
        // ActiveC.
        Invoke("ActiveC", kReleaseAfterRemark);
      } else {
        box->SetActive(true);
        u->WriteTextNon(ClosingRemark());
        gm.paused = false;
      }
      return;

    case MirrorState::vestida:
      if (!shown) {
        box->SetActive(true);
        // If the writer is still busy with earlier text, the box is shown but this remark is not
        // started.
        if (!u->is_writing) u->WriteText(DressedRemark());
      } else if (!u->is_writing) {
        box->SetActive(false);
      }
      return;

    case MirrorState::desvestida:
      break;
  }

  const int n = static_cast<int>(phrase.size());
  const bool dressable = Has_items_to_dress();
  // With five sentences, each finished before the next press, four presses read sentences 0 to 3
  // and leave current_text at 4. The fifth press comes here, and sentence 4 stays unread.
  if (dressable && shown && current_text >= n - 1) {
    // A press during the writing is ignored, so the sentence on show is not cut off.
    if (u->is_writing) return;
    box->SetActive(false);
    // The state changes as the choice opens, not when she has answered it.
    mirror_state = MirrorState::vestida;
    current_text = 0;
    UI_DollRoom* panel = ui_dollroom.get();
    if (engine::GameObject* choice = panel ? panel->vestirse_option.get() : nullptr) choice->SetActive(true);
    else engine::Log::Error("MirrorDollRoom on '" + gameObject()->name() + "': no dress-up choice (ui_dollroom.vestirse_option)");
    gm.paused = true;
    return;
  }
  // Here the count has to reach n: five presses read all five sentences and the sixth closes the
  // box.
  if (!dressable && shown && current_text >= n) {
    if (u->is_writing) return;
    box->SetActive(false);
    current_text = 0;
    return;
  }

  box->SetActive(true);
  // The end of the reading is judged by the length of phrase, so each translation needs as many
  // sentences as the Spanish list.
  const std::vector<std::string>& list = InLanguage(phrase, phrase_english, phrase_italian);
  // A box closed by something else after the last sentence leaves the count past the end: read again from
  // the start rather than past the list.
  if (current_text >= static_cast<int>(list.size()) || current_text < 0) current_text = 0;
  if (!u->is_writing && !list.empty()) u->WriteText(list[static_cast<size_t>(current_text)]);
  ++current_text;
}

void MirrorDollRoom::Hide() {
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
  if (mirror_state == MirrorState::desvestida) current_text = 0;
}

void MirrorDollRoom::ActiveC() { GM().paused = false; }

}  // namespace game
