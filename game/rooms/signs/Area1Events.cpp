/*
 * Toggles one text box from repeated presses, using the box's own active state as the only memory
 * of whether it is open. A press therefore also closes a box that something else opened. ShowText
 * obeys activable, but Hide does not, so the box can still be put away after the area has stopped
 * accepting presses.
 */
#include "game/rooms/signs/Area1Events.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/InLanguage.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area1Events, AreaEvent) {
  t.Field("ui", &Area1Events::ui);
  t.Field("phrase", &Area1Events::phrase);
  t.Field("phrase_english", &Area1Events::phrase_english);
  t.Field("phrase_italian", &Area1Events::phrase_italian);
  t.Field("use_color", &Area1Events::use_color);
  t.Field("col", &Area1Events::col);
  t.Method("ShowText", &Area1Events::ShowText);
  t.Method("Hide", &Area1Events::Hide);
}

void Area1Events::ShowText() {
  if (!activable) return;
  UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("Area1Events on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  if (!box->activeSelf()) {
    box->SetActive(true);
    // The box is already shown by now, so a press that finds the writer busy opens it without
    // starting this line.
    if (u->is_writing) return;
    const std::string& line = InLanguage(phrase, phrase_english, phrase_italian);
    if (use_color) u->WriteText(line, col);
    else u->WriteText(line);
  } else if (!u->is_writing) {
    box->SetActive(false);
  }
}

void Area1Events::Hide() {
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
}

}  // namespace game
