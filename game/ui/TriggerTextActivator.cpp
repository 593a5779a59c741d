/*
 * Awake switches the object off when its flag is already set; otherwise the player's first entry
 * picks the sentences, pauses the game and hands them to the level interface. The triggered field
 * blocks repeats within a visit, and the game manager's flag carries that across visits when
 * only_one is set. Nothing here clears the pause.
 */
#include "game/ui/TriggerTextActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_COMPONENT(TriggerTextActivator) {
  t.Field("ui", &TriggerTextActivator::ui, "the room's level interface whose text box tells the narration");
  t.Field("sentences_esp", &TriggerTextActivator::sentences_esp, "the narration in Spanish, one entry per sentence");
  t.Field("sentences_english", &TriggerTextActivator::sentences_english, "the narration in English");
  t.Field("sentences_it", &TriggerTextActivator::sentences_it, "the narration in Italian");
  t.Field("current_list", &TriggerTextActivator::current_list,
          "the sentences being told, in the language in use (set when it plays)");
  t.Field("triggered", &TriggerTextActivator::triggered, "already told in this visit");
  t.Field("index", &TriggerTextActivator::index, "the flag that marks it told, with only_one; a set flag hides it")
      .Index("flag");
  t.Field("time_let", &TriggerTextActivator::time_let, "not read (kept as the data gives it)");
  t.Field("time_sentence", &TriggerTextActivator::time_sentence, "seconds each sentence stays");
  t.Field("only_one", &TriggerTextActivator::only_one,
          "told once per saved game (sets the flag index) instead of once per visit");
  t.Field("cont", &TriggerTextActivator::cont, "not read (kept as the data gives it)");
}

// The flag is read whatever only_one says, so a narration told once per visit is also hidden if
// its flag was set elsewhere.
void TriggerTextActivator::Awake() {
  // Heard already in this saved game.
  if (GM().Flag(index)) gameObject()->SetActive(false);
}

void TriggerTextActivator::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player") || triggered) return;
  GameManager& gm = GM();
  // The room's own interface, or the one registered when the scene data leaves it out.
  UI_Level* box = ui ? ui.get() : UI_Level::Current();
  // Leaves before triggered, the flag or the pause is touched, so the player is not frozen and a
  // later entry can try again.
  if (!box) {
    engine::Log::Error("TriggerTextActivator on " + gameObject()->name() + ": no level interface to narrate with");
    return;
  }
  triggered = true;
  current_list = InLanguage(gm.language_, sentences_esp, sentences_english, sentences_it);
  // Set as the narration starts, not when it ends, so leaving the room halfway still counts as
  // told.
  if (only_one) gm.SetFlag(index, true);
  gm.paused = true;
  box->WriteSentences(current_list, time_sentence);
}

}  // namespace game
