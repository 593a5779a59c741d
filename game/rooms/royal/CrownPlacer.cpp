/*
 * Answers the action press at a crown stand. PutCrown picks one of three outcomes from the crown's
 * pick-up flag and its active state: the waiting line, a first placing that also notifies the
 * puzzle, or just the finishing line. Both lines go through Write, which opens or closes the
 * shared text box, and Hide closes it whatever is being typed.
 */
#include "game/rooms/royal/CrownPlacer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/rooms/royal/Area11_Puzzle.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_COMPONENT_BASE(CrownPlacer, AreaEvent) {
  t.Field("index_crown", &CrownPlacer::index_crown, "pick-up flag of the crown that belongs on this stand").Index("flag");
  t.Field("crown", &CrownPlacer::crown);
  t.Field("phrase", &CrownPlacer::phrase);
  t.Field("phrase_english", &CrownPlacer::phrase_english);
  t.Field("phrase_ita", &CrownPlacer::phrase_ita);
  t.Field("ui", &CrownPlacer::ui);
  t.Field("puzzle", &CrownPlacer::puzzle);
  t.Field("finish_phrase", &CrownPlacer::finish_phrase);
  t.Field("finish_phrase_english", &CrownPlacer::finish_phrase_english);
  t.Field("finish_phrase_ita", &CrownPlacer::finish_phrase_ita);
  t.Method("PutCrown", &CrownPlacer::PutCrown);
  t.Method("Write_FinishResult", &CrownPlacer::Write_FinishResult);
  t.Method("Write_FailResult", &CrownPlacer::Write_FailResult);
  t.Method("Hide", &CrownPlacer::Hide);
}

void CrownPlacer::PutCrown() {
  if (!activable) return;
  // Nothing here clears this flag, so it still leads to the finishing line after the puzzle has
  // removed the crown from the inventory.
  if (!GM().Flag(index_crown)) {
    Write_FailResult();
    return;
  }
  engine::GameObject* shown = crown.get();
  if (!shown) {
    engine::Log::Error("CrownPlacer on '" + gameObject()->name() + "': no crown object (crown) to show");
    return;
  }
  // A crown already shown, by an earlier press or by the puzzle's Awake, skips the sound and the
  // check.
  if (!shown->activeSelf()) {
    PlaySfx(Sfx::crown_placed);
    shown->SetActive(true);
    // Must come after SetActive: Check reads the crown's active state and would take this cushion
    // for empty. The first crown of the pair changes nothing there; the second solves it.
    if (Area11_Puzzle* p = puzzle.get()) p->Check();
    else engine::Log::Error("CrownPlacer on '" + gameObject()->name() + "': no puzzle to tell (puzzle)");
  }
  Write_FinishResult();
}

void CrownPlacer::Write_FinishResult() { Write(finish_phrase, finish_phrase_english, finish_phrase_ita); }

void CrownPlacer::Write_FailResult() { Write(phrase, phrase_english, phrase_ita); }

void CrownPlacer::Write(const std::string& es, const std::string& en, const std::string& it) {
  UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("CrownPlacer on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  // A press while the line still types neither restarts it nor cuts it short.
  if (box->activeSelf()) {
    if (!u->is_writing) box->SetActive(false);
    return;
  }
  box->SetActive(true);
  // If a line is still being typed when the box opens, the box is shown but no second typing
  // starts over it.
  if (!u->is_writing) u->WriteText(InLanguage(es, en, it));
}

void CrownPlacer::Hide() {
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
}

}  // namespace game
