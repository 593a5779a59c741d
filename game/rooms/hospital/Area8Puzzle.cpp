/*
 * Translates progress flags into the soul_state that Area8Event::ShowText reads at each press.
 * States are only ever moved forward to choice_appear here. The nurse's flags are checked in Init
 * alone, so a fifth flag set during a visit counts from the next Init.
 */
#include "game/rooms/hospital/Area8Puzzle.h"

#include <array>

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/rooms/hospital/Area8Event.h"

namespace game {

PORCELAIN_COMPONENT(Area8Puzzle) {
  t.Field("souls", &Area8Puzzle::souls);
  t.Field("index_event_second_talk", &Area8Puzzle::index_event_second_talk, "progress flag: the souls tell their stories").Index("flag");
  t.Field("checker_soul", &Area8Puzzle::checker_soul);
  t.Method("Init", &Area8Puzzle::Init);
  t.Method("ActiveSecondTalk", &Area8Puzzle::ActiveSecondTalk);
}

namespace {

// What the nurse waits for before she gives her key: every child of the house gone home.
constexpr std::array kCheckerFlags{ProgressFlag::teo_key_taken, ProgressFlag::drawing_hung, ProgressFlag::nico_at_rest,
                                   ProgressFlag::lia_at_rest, ProgressFlag::bruno_call_made};

}  // namespace

void Area8Puzzle::Awake() { Init(); }

void Area8Puzzle::Init() {
  const GameManager& gm = GM();
  bool all = true;
  // One unset flag is enough to keep the nurse at her single line: four of five leaves `all`
  // false.
  for (const ProgressFlag f : kCheckerFlags) all = all && gm.Flag(f);
  if (all) {
    if (Area8Event* nurse = checker_soul.get()) nurse->soul_state = Area8Event::SoulState::choice_appear;
  }
  if (gm.Flag(index_event_second_talk)) OpenSouls();
}

void Area8Puzzle::ActiveSecondTalk() {
  GameManager& gm = GM();
  // A repeated call ends here, without a second save.
  if (gm.Flag(index_event_second_talk)) return;
  gm.SetFlag(index_event_second_talk, true);
  OpenSouls();
  // Saved last, so the save already holds the flag set above.
  gm.SaveData();
}

void Area8Puzzle::OpenSouls() {
  for (const engine::Ref<Area8Event>& s : souls) {
    if (Area8Event* soul = s.get()) soul->soul_state = Area8Event::SoulState::choice_appear;
  }
}

}  // namespace game
