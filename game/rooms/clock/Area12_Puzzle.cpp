/*
 * Sets the clock's riddle and carries out its solution. Awake branches on the solved flag: an
 * unsolved room draws two rows, stores their sums in time_correct and writes the six numerals,
 * while a solved one restores the end state directly. During play the hands write into time and
 * call Check after each change, which compares the two pairs. Both the solving and the restoring
 * go through StartMotors, so the hands run the same way in either case.
 */
#include "game/rooms/clock/Area12_Puzzle.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/ui/Text.h"
#include "game/areas/AreaData.h"
#include "game/areas/Key.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/rooms/clock/NumPlacer.h"

namespace game {

PORCELAIN_COMPONENT(Area12_Puzzle) {
  t.Field("number_estatues", &Area12_Puzzle::number_estatues);
  t.Field("time", &Area12_Puzzle::time);
  t.Field("time_correct", &Area12_Puzzle::time_correct);
  t.Field("combinations", &Area12_Puzzle::combinations);
  t.Field("key_given", &Area12_Puzzle::key_given);
  t.Field("h", &Area12_Puzzle::h);
  t.Field("m", &Area12_Puzzle::m);
  t.Field("key", &Area12_Puzzle::key);
  t.Field("key_given_after", &Area12_Puzzle::key_given_after);
  t.Field("sound1", &Area12_Puzzle::sound1);
  t.Field("sound2", &Area12_Puzzle::sound2);
  t.Method("SetTime", &Area12_Puzzle::SetTime);
  t.Method("Check", &Area12_Puzzle::Check);
}

namespace {

constexpr int kPoolSolvedEffect = 0;
constexpr size_t kStatues = 6;

// The rows in the design's order. (3, 3, 2) stands twice on purpose: it is drawn twice as often.
constexpr std::array<TimerCombinations, 36> kTable{{
    {1, 1, 1}, {1, 2, 1}, {1, 2, 2}, {2, 2, 2}, {1, 3, 1}, {1, 3, 3}, {3, 3, 3}, {3, 3, 2}, {3, 3, 2},
    {4, 4, 4}, {4, 3, 4}, {4, 3, 3}, {4, 2, 3}, {1, 4, 3}, {1, 4, 5}, {1, 5, 5}, {1, 3, 5}, {2, 3, 5},
    {4, 3, 5}, {1, 8, 1}, {1, 8, 2}, {8, 2, 2}, {8, 1, 3}, {1, 1, 6}, {6, 1, 2}, {6, 3, 2}, {6, 2, 2},
    {6, 4, 2}, {6, 4, 1}, {1, 7, 1}, {1, 7, 2}, {4, 7, 1}, {1, 3, 7}, {1, 1, 9}, {2, 1, 9}, {1, 10, 1},
}};

// Entry v - 1 holds the numeral of v, so 12 is found at index 11.
constexpr std::array<const char*, 12> kRoman{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// The sums of the table's rows run from 3 to 12, so each one is a marker on the clock face. A new
// row must keep its sum within 12, and each of its numbers between 1 and 12 to have a numeral.
int Sum(const TimerCombinations& c) { return c.h1 + c.h2 + c.h3; }

void Activate(const engine::Ref<engine::GameObject>& go) {
  if (engine::GameObject* g = go.get()) g->SetActive(true);
}

}  // namespace

void Area12_Puzzle::Awake() {
  GameManager& gm = GM();
  if (gm.Flag(ProgressFlag::clock_solved)) {
    Activate(key_given_after);
    StartMotors();
    if (engine::GameObject* k = key.get()) {
      const Key* key_component = k->GetComponent<Key>();
      if (!key_component) {
        engine::Log::Error("Area12_Puzzle: the key object '" + k->name() + "' has no Key; it stays hidden");
      } else if (!gm.Flag(key_component->index_event)) {
        k->SetActive(true);
      }
    }
    Activate(sound1);
    Activate(sound2);
    // The numbers she solved with were never saved; the children still hold up a row each, so a plaque is
    // never blank in a room that has been solved.
    TimerCombinations a, b;
    // time_correct is not set from these rows: they are for show, and Manecilla stops reporting
    // once the flag is set.
    DrawRows(a, b);
    WriteStatues(a, b);
    return;
  }
  TimerCombinations a, b;
  DrawRows(a, b);
  // Rows {1, 4, 5} and {6, 3, 2} put I, IV, V, VI, III, II on the statues and make the solution
  // (10, 11).
  time_correct = {Sum(a), Sum(b)};
  WriteStatues(a, b);
}

void Area12_Puzzle::DrawRows(TimerCombinations& hour, TimerCombinations& minute) {
  // Refilling first replaces whatever the scene data put in combinations, so the draw below never
  // works on an empty list.
  SetTime();
  const int count = static_cast<int>(combinations.size());
  // The index is used unchecked, which relies on Range leaving out its upper bound: 0 to 35 for 36
  // rows. The two draws are independent and may give the same row.
  hour = combinations[static_cast<size_t>(engine::Random::Range(0, count))];
  minute = combinations[static_cast<size_t>(engine::Random::Range(0, count))];
}

void Area12_Puzzle::SetTime() { combinations.assign(kTable.begin(), kTable.end()); }

std::string Area12_Puzzle::TurnRomanNumber(int v) {
  if (v < 1 || v > static_cast<int>(kRoman.size())) return "ERROR";
  return kRoman[static_cast<size_t>(v - 1)];
}

void Area12_Puzzle::Check() {
  // Both markers must match at the same moment; a single correct hand changes nothing.
  if (!(time == time_correct)) return;
  Activate(key_given);
  StartMotors();
  Activate(key);
  GameManager& gm = GM();
  // A room without area data only loses the effect; the solving goes on.
  if (AreaData* area = gm.current_area_data.get()) area->SpawnFromPool(kPoolSolvedEffect, transform().position().xy());
  // From here on Manecilla ignores the markers, so the running hands cannot trigger the solution
  // and its sounds again.
  gm.SetFlag(ProgressFlag::clock_solved, true);
  PlaySfx(Sfx::solved);
  PlaySfx(Sfx::clock_chime);
  Activate(sound1);
  Activate(sound2);
}

void Area12_Puzzle::StartMotors() {
  for (const auto& hinge : {h, m}) {
    if (engine::HingeJoint2D* j = hinge.get()) j->use_motor = true;
  }
}

void Area12_Puzzle::WriteStatues(const TimerCombinations& hour, const TimerCombinations& minute) {
  // The order fixes which statue shows which number: the hour row fills 0 to 2 and the minute row
  // 3 to 5, so number_estatues must be listed the same way.
  const std::array<int, kStatues> numbers{hour.h1, hour.h2, hour.h3, minute.h1, minute.h2, minute.h3};
  if (number_estatues.size() < kStatues)
    engine::Log::Error("Area12_Puzzle: the clock needs six statues, it has " + std::to_string(number_estatues.size()));
  // Bounded by both sizes: a short list still gets its numerals after the error, and extra statues
  // are left as they are.
  for (size_t i = 0; i < kStatues && i < number_estatues.size(); ++i) {
    const NumPlacer* statue = number_estatues[i].get();
    engine::Text* text = statue ? statue->text_num.get() : nullptr;
    if (!text) {
      engine::Log::Error("Area12_Puzzle: statue " + std::to_string(i) + " has no numeral text");
      continue;
    }
    text->SetText(TurnRomanNumber(numbers[i]));
  }
}

}  // namespace game
