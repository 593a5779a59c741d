/*
 * Runs the Queen's talk from one progress flag. While it is unset, a press opens her scene; the
 * end of the scene calls ActiveMedallon, which gives the crown and sets the flag, and later
 * presses type her line. An open text box blocks every press until something hides it, as Hide
 * does. Showing and giving the crown are shared with the King through royal_crown.
 */
#include "game/rooms/royal/Queen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/rooms/pickups/Area3Events.h"
#include "game/rooms/royal/RoyalCrown.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Queen, AreaEvent) {
  t.Field("ui", &Queen::ui);
  t.Field("phrase", &Queen::phrase);
  t.Field("phrase_english", &Queen::phrase_english);
  t.Field("phrase_italian", &Queen::phrase_italian);
  t.Field("index_queen_talk", &Queen::index_queen_talk, "progress flag set once she has given her crown").Index("flag");
  t.Field("cine", &Queen::cine);
  t.Field("crown", &Queen::crown);
  t.Method("ShowText", &Queen::ShowText);
  t.Method("Hide", &Queen::Hide);
  t.Method("ActiveMedallon", &Queen::ActiveMedallon);
}

void Queen::Awake() { royal_crown::ShowIfGiven(index_queen_talk, crown.get(), *gameObject()); }

void Queen::ShowText() {
  // The second test drops a press made in the frame the crown was given: the flag is set by then,
  // and her line would open as the scene closes.
  if (!activable || royal_crown::PressEndedTheScene(crown_given_frame_)) return;
  UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("Queen on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  if (box->activeSelf()) return;
  if (GM().Flag(index_queen_talk)) {
    box->SetActive(true);
    u->WriteText(InLanguage(phrase, phrase_english, phrase_italian));
    return;
  }
  if (CinematicUi* scene = cine.get()) scene->gameObject()->SetActive(true);
  else engine::Log::Error("Queen on '" + gameObject()->name() + "': no illustrated scene (cine) to play");
}

void Queen::Hide() {
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(false);
}

void Queen::ActiveMedallon() {
  // Starts as UINT64_MAX, a frame count not reached in play, so no press is dropped before the
  // crown is given.
  crown_given_frame_ = engine::Time::frameCount();
  royal_crown::Give(index_queen_talk, crown.get(), *gameObject());
}

}  // namespace game
