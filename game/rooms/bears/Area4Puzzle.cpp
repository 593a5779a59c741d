/*
 * Runs the two-team bear puzzle from its stored progress. Start either shows the solved
 * arrangement or opens the first of init_objects and gives each bear the list of the other team.
 * FixedUpdate then watches both rugs and, once each holds two bears, stores the result, shows the
 * key and disables those bears. The bear_puzzle_solved flag, set in CallGoodResult, keeps that
 * from happening twice.
 */
#include "game/rooms/bears/Area4Puzzle.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/rooms/bears/Bear.h"
#include "game/rooms/bears/Bear_Area.h"

namespace game {

namespace {
using puzzle_state = Area4Puzzle::puzzle_state;
}  // namespace

PORCELAIN_ENUM(puzzle_state, {"init", 0}, {"bad_result", 1}, {"good_result", 2});

PORCELAIN_COMPONENT(Area4Puzzle) {
  t.Field("state_puzzle", &Area4Puzzle::state_puzzle);
  t.Field("init_objects", &Area4Puzzle::init_objects);
  t.Field("good_result", &Area4Puzzle::good_result);
  t.Field("blue", &Area4Puzzle::blue);
  t.Field("pink", &Area4Puzzle::pink);
  t.Field("pink_bear", &Area4Puzzle::pink_bear);
  t.Field("blue_bear", &Area4Puzzle::blue_bear);
  t.Field("key", &Area4Puzzle::key);
  t.Method("CallGoodResult", &Area4Puzzle::CallGoodResult);
  t.Method("BearSetTeams", &Area4Puzzle::BearSetTeams);
}

namespace {

constexpr size_t kBearsPerRug = 2;

void Activate(const engine::Ref<engine::GameObject>& go) {
  if (engine::GameObject* g = go.get()) g->SetActive(true);
}

// One shared list per team, as every bear of the other team sees it.
std::shared_ptr<const BearTeam::Team> TeamList(const std::vector<engine::Ref<Bear>>& bears) {
  auto team = std::make_shared<BearTeam::Team>();
  team->reserve(bears.size());
  // A null reference still adds an entry, so the list keeps the length of its source and may hold
  // empty places.
  for (const auto& b : bears) team->emplace_back(b.get());
  return team;
}

}  // namespace

void Area4Puzzle::Start() {
  GameManager& gm = GM();
  state_puzzle = static_cast<puzzle_state>(gm.Value(ProgressValue::bear_puzzle_state));
  DisableBearsOnRugs();
  // Solving the puzzle and leaving without the key brings the key back on the next visit; once
  // taken, it stays away.
  if (!gm.Flag(ProgressFlag::bear_key_taken) && gm.Flag(ProgressFlag::bear_puzzle_solved)) Activate(key);
  if (gm.Flag(ProgressFlag::bear_puzzle_solved) || state_puzzle == puzzle_state::good_result) {
    Activate(good_result);
    return;
  }
  // Any other stored number plays as the open puzzle, as bad_result (never written) does.
  if (init_objects.empty()) {
    engine::Log::Error("Area4Puzzle on '" + gameObject()->name() + "': no open arrangement (init_objects is empty)");
    return;
  }
  Activate(init_objects[0]);
  BearSetTeams();
}

void Area4Puzzle::FixedUpdate() {
  GameManager& gm = GM();
  if (gm.Flag(ProgressFlag::bear_puzzle_solved)) return;
  const Bear_Area* p = pink.get();
  const Bear_Area* b = blue.get();
  if (!p || !b) return;
  // Both counts must be exactly two: 2 and 2 solves it, while 2 and 1 or 3 and 2 does not.
  if (p->bear_group.size() != kBearsPerRug || b->bear_group.size() != kBearsPerRug) return;
  gm.SetValue(ProgressValue::bear_puzzle_state, static_cast<int>(puzzle_state::good_result));
  // This sets the flag that ends the check above from the next step on. The solved arrangement is
  // not swapped in now; Start shows it on a later visit.
  CallGoodResult();
  DisableBearsOnRugs();
}

void Area4Puzzle::CallGoodResult() {
  PlaySfx(Sfx::solved);
  Activate(key);
  GM().SetFlag(ProgressFlag::bear_puzzle_solved, true);
}

// The lists are snapshots, so a later change to pink_bear or blue_bear reaches the bears only
// through another call.
void Area4Puzzle::BearSetTeams() {
  const auto pinks = TeamList(pink_bear);
  const auto blues = TeamList(blue_bear);
  for (const auto& bear : pink_bear)
    if (Bear* b = bear.get()) b->bad_bears = blues;
  for (const auto& bear : blue_bear)
    if (Bear* b = bear.get()) b->bad_bears = pinks;
}

void Area4Puzzle::DisableBearsOnRugs() {
  for (const Bear_Area* rug : {pink.get(), blue.get()}) {
    if (!rug) continue;
    for (const auto& bear : rug->bear_group)
      if (Bear* b = bear.get()) b->SetEnabled(false);
  }
}

}  // namespace game
