/*
 * Judges the gallery's two puzzles when their pieces report a change. A portrait that comes
 * straight calls CheckPuzzle1, which makes all of them fall once the count is right. A frame that
 * receives a painting calls CheckPuzzle2, which on the right pair records the result and starts
 * ChangeScenario to swap the scenery. OnEnable reads that same flag, so a later visit shows the
 * changed room without the routine.
 */
#include "game/rooms/paintings/Area5Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/rooms/paintings/Area5Event.h"
#include "game/rooms/paintings/Area5Event_4.h"

namespace game {

PORCELAIN_COMPONENT(Area5Puzzle) {
  t.Field("cuadros_down", &Area5Puzzle::cuadros_down, "the six turnable portraits");
  t.Field("particles_star", &Area5Puzzle::particles_star, "template copied at each portrait as it falls");
  t.Field("flower_group", &Area5Puzzle::flower_group, "shown when all six hang straight");
  t.Field("first_cuadro", &Area5Puzzle::first_cuadro, "frame I");
  t.Field("second_cuadro", &Area5Puzzle::second_cuadro, "frame II");
  t.Field("it1", &Area5Puzzle::it1, "the painting frame I wants");
  t.Field("it2", &Area5Puzzle::it2, "the painting frame II wants");
  t.Field("Dust", &Area5Puzzle::Dust, "the dust shown while the scenery changes");
  t.Field("puzzle_completed", &Area5Puzzle::puzzle_completed);
  t.Field("first_scenario", &Area5Puzzle::first_scenario, "the room before the frames are solved");
  t.Field("second_scenario", &Area5Puzzle::second_scenario, "the room after, for good");
  t.Method("CheckPuzzle1", &Area5Puzzle::CheckPuzzle1);
  t.Method("CheckPuzzle2", &Area5Puzzle::CheckPuzzle2);
}

namespace {

constexpr double kDustSeconds = 0.8;  // real time: the dust hides the change

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

// Both scenarios are set each time, so it does not matter which of them the scene data left
// active.
void Area5Puzzle::OnEnable() {
  const bool changed = GM().Flag(ProgressFlag::gallery_second_puzzle);
  Show(first_scenario, !changed);
  Show(second_scenario, changed);
}

void Area5Puzzle::CheckPuzzle1() {
  // Counted afresh from correct_placed on each call, so a portrait turned away again needs no
  // report: with five straight the count is 5 and nothing happens.
  int straight = 0;
  for (const auto& p : cuadros_down)
    if (const Area5Event* portrait = p.get(); portrait && portrait->correct_placed) ++straight;
  // Exactly six: a seventh straight portrait in the list would block the solution, as the rule is written.
  if (straight != kPortraits) return;
  Show(flower_group, true);
  PlaySfx(Sfx::solved);
  for (const auto& p : cuadros_down) {
    Area5Event* portrait = p.get();
    if (!portrait) continue;
    // This takes the picture off the portrait before putting the portrait away, so the picture
    // stays active and its collider can be enabled below.
    portrait->CompletedPuzz1();
    if (engine::GameObject* picture = portrait->Image_Square.get())
      if (auto* landing = picture->GetComponent<engine::CircleCollider2D>()) landing->SetEnabled(true);
  }
}

void Area5Puzzle::CheckPuzzle2() {
  const Area5Event_4* first = first_cuadro.get();
  const Area5Event_4* second = second_cuadro.get();
  // An unset it1 or it2 has to stop here, or an empty frame, which holds null, would count as a
  // match.
  if (!first || !second || !it1 || !it2 || puzzle_completed) return;
  // Each painting belongs to its own frame: with the two swapped nothing happens, and they can be
  // taken out again.
  if (first->it != it1 || second->it != it2) return;
  // Locks the frames at once, so no painting can be taken out while the dust is showing.
  puzzle_completed = true;
  PlaySfx(Sfx::solved);
  PlaySfx(Sfx::death_drone);  // the house groans as the room gives way
  // Set before the routine starts rather than at its end, so the room counts as changed even if
  // she leaves during the dust.
  GM().SetFlag(ProgressFlag::gallery_second_puzzle, true);
  StartRoutine(ChangeScenario());
}

engine::Routine Area5Puzzle::ChangeScenario() {
  Show(Dust, true);
  co_await engine::WaitForSecondsRealtime(kDustSeconds);
  Show(first_scenario, false);
  Show(second_scenario, true);
  co_await engine::NextFrame();
}

}  // namespace game
