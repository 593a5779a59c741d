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
  t.Field("ui", &TriggerTextActivator::ui);
  t.Field("sentences_esp", &TriggerTextActivator::sentences_esp);
  t.Field("sentences_english", &TriggerTextActivator::sentences_english);
  t.Field("sentences_it", &TriggerTextActivator::sentences_it);
  t.Field("current_list", &TriggerTextActivator::current_list);
  t.Field("triggered", &TriggerTextActivator::triggered);
  t.Field("index", &TriggerTextActivator::index).Index("flag");
  t.Field("time_let", &TriggerTextActivator::time_let);
  t.Field("time_sentence", &TriggerTextActivator::time_sentence);
  t.Field("only_one", &TriggerTextActivator::only_one);
  t.Field("cont", &TriggerTextActivator::cont);
}

void TriggerTextActivator::Awake() {
  // Heard already in this saved game.
  if (GM().Flag(index)) gameObject()->SetActive(false);
}

void TriggerTextActivator::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player") || triggered) return;
  GameManager& gm = GM();
  // The room's own interface, or the one registered when the scene data leaves it out.
  UI_Level* box = ui ? ui.get() : UI_Level::Current();
  if (!box) {
    engine::Log::Error("TriggerTextActivator on " + gameObject()->name() + ": no level interface to narrate with");
    return;
  }
  triggered = true;
  current_list = InLanguage(gm.language_, sentences_esp, sentences_english, sentences_it);
  if (only_one) gm.SetFlag(index, true);
  gm.paused = true;
  box->WriteSentences(current_list, time_sentence);
}

}  // namespace game
