/*
 * Tells a list of sentences one press at a time. Awake picks the list and its colours from the
 * progress flag and the language, and ShowText then walks through them with cont as the shared
 * position. Hide is both the end of the sequence and the way to break it off, since it rewinds
 * cont as well as closing the box.
 */
#include "game/rooms/clock/Area12_Event.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area12_Event, AreaEvent) {
  t.Field("ui", &Area12_Event::ui);
  t.Field("sentences_esp", &Area12_Event::sentences_esp);
  t.Field("sentences_english", &Area12_Event::sentences_english);
  t.Field("sentences_ita", &Area12_Event::sentences_ita);
  t.Field("c", &Area12_Event::c);
  t.Field("current_list", &Area12_Event::current_list);
  t.Field("c_current", &Area12_Event::c_current);
  t.Field("sentences_esp_res", &Area12_Event::sentences_esp_res);
  t.Field("sentences_english_res", &Area12_Event::sentences_english_res);
  t.Field("sentences_ita_res", &Area12_Event::sentences_ita_res);
  t.Field("c_res", &Area12_Event::c_res);
  t.Field("index_change_event", &Area12_Event::index_change_event).Index("flag");
  t.Field("cont", &Area12_Event::cont);
  t.Method("ShowText", &Area12_Event::ShowText);
  t.Method("Hide", &Area12_Event::Hide);
}

namespace {

void ShowBox(const engine::Ref<UI_Level>& ui, bool shown) {
  if (UI_Level* u = ui.get()) {
    if (engine::GameObject* box = u->t_box.get()) box->SetActive(shown);
  }
}

}  // namespace

void Area12_Event::Awake() {
  const GameManager& gm = GM();
  // Read once, so a flag or language changed while she is in the room has no effect on the
  // sequence until the next load.
  const bool second = gm.Flag(index_change_event);
  // A language without texts tells nothing: the first press closes the box again.
  current_list = second ? InLanguage(gm.language_, sentences_esp_res, sentences_english_res, sentences_ita_res)
                        : InLanguage(gm.language_, sentences_esp, sentences_english, sentences_ita);
  // Follows the same choice as the sentences, because ShowText pairs text and colour by index.
  c_current = second ? c_res : c;
}

void Area12_Event::ShowText() {
  if (!activable) return;
  UI_Level* u = ui.get();
  if (!u) {
    engine::Log::Error("Area12_Event on '" + gameObject()->name() + "': no level interface (ui)");
    return;
  }
  ShowBox(ui, true);
  // Tested before is_writing, so the press after the last sentence closes the box even while that
  // sentence is still typing. With two sentences, two accepted presses write 0 and 1 and leave
  // cont at 2; the next press closes the box and sets cont to 0. An empty list closes at the first
  // press.
  if (cont >= static_cast<int>(current_list.size())) {
    Hide();
    return;
  }
  if (u->is_writing) return;
  const size_t i = static_cast<size_t>(cont);
  if (i < c_current.size()) {
    u->WriteText(current_list[i], c_current[i]);
  } else {
    // A colour missing from the data must not lose the sentence: it types in the box's own colour.
    engine::Log::Error("Area12_Event on '" + gameObject()->name() + "': no colour for sentence " + std::to_string(i));
    u->WriteText(current_list[i]);
  }
  // Advances only after a sentence was handed over; a press ignored during typing leaves cont
  // alone, so no sentence is skipped.
  ++cont;
}

void Area12_Event::Hide() {
  cont = 0;
  ShowBox(ui, false);
}

}  // namespace game
