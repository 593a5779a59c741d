/*
 * Moves the counter current_text through the pages, one step per press, and treats a value past
 * the last page as the cue to open the choice. Opening the choice and HideText both set the
 * counter back to 0. While the choice is visible ShowText returns early, so the pages and the
 * choice do not run together.
 */
#include "game/rooms/workshop/Area15Events.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area15Events, AreaEvent) {
  t.Field("ui", &Area15Events::ui);
  t.Field("phrase", &Area15Events::phrase);
  t.Field("phrase_english", &Area15Events::phrase_english);
  t.Field("phrase_ita", &Area15Events::phrase_ita);
  t.Field("ending_activator", &Area15Events::ending_activator);
  t.Field("current_text", &Area15Events::current_text);
  t.Method("ShowText", &Area15Events::ShowText);
  t.Method("HideText", &Area15Events::HideText);
  engine::IndexArg(t.Method("ChangeScene", &Area15Events::ChangeScene), "scene");
}

void Area15Events::ShowText() {
  if (!activable) return;
  UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("Area15Events on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  // The press that answers the choice reaches this area too; it must not start the pages over under the
  // answer.
  if (engine::GameObject* choice = ending_activator.get(); choice && choice->activeInHierarchy()) return;

  // A box hidden by another area once the last page was shown goes on to the choice, not past the pages.
  const int n = static_cast<int>(phrase.size());
  // With three pages, presses at 0, 1 and 2 stay in this block and leave the counter at 3; the
  // next press goes on to the closing steps.
  if (current_text < n) {
    box->SetActive(true);
    const std::vector<std::string>& pages = InLanguage(phrase, phrase_english, phrase_ita);
    if (!u->is_writing) {
      // The index is checked against the chosen language's own list because n counts the Spanish
      // pages. With four Spanish and three Italian pages, the fourth press logs "no page 4" and
      // the counter still advances.
      if (current_text >= 0 && static_cast<size_t>(current_text) < pages.size()) {
        u->WriteText(pages[static_cast<size_t>(current_text)]);
      } else {
        engine::Log::Error("Area15Events on '" + gameObject()->name() + "': no page " + std::to_string(current_text + 1) +
                           " in the player's language (" + std::to_string(pages.size()) + " of " +
                           std::to_string(n) + ")");
      }
    }
    ++current_text;
    return;
  }
  // The last page has to finish typing before the box may close; until then presses leave the
  // counter where it is.
  if (u->is_writing) return;
  box->SetActive(false);
  current_text = 0;
  if (engine::GameObject* choice = ending_activator.get()) choice->SetActive(true);
}

void Area15Events::HideText() {
  current_text = 0;
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
  if (engine::GameObject* choice = ending_activator.get()) choice->SetActive(false);
}

void Area15Events::ChangeScene(int next_scene) { GM().ChangeScene(next_scene); }

}  // namespace game
