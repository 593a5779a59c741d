/*
 * Turns three lamp lights, each read as on or off, into one beam colour. Start and Update both go
 * through SetLightColorSprite, which either picks a colour or, for the one combination left over,
 * calls Solve. The field completed ends that reading within a visit, while the flag lamps_solved
 * carries the result to later visits, where Start repeats only the hiding.
 */
#include "game/rooms/lamps/Area2Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/areas/AreaData.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(Area2Puzzle) {
  t.Field("l_blue", &Area2Puzzle::l_blue);
  t.Field("l_red", &Area2Puzzle::l_red);
  t.Field("l_yellow", &Area2Puzzle::l_yellow);
  t.Field("red", &Area2Puzzle::red);
  t.Field("yellow", &Area2Puzzle::yellow);
  t.Field("blue", &Area2Puzzle::blue);
  t.Field("orange", &Area2Puzzle::orange);
  t.Field("purple", &Area2Puzzle::purple);
  t.Field("brown", &Area2Puzzle::brown);
  t.Field("green", &Area2Puzzle::green);
  t.Field("null_col", &Area2Puzzle::null_col);
  t.Field("line_light", &Area2Puzzle::line_light);
  t.Field("completed", &Area2Puzzle::completed);
  t.Field("capsule", &Area2Puzzle::capsule);
  t.Method("SetLightColorSprite", &Area2Puzzle::SetLightColorSprite);
}

namespace {

constexpr int kPoolSolvedEffect = 0;

// A light under an inactive parent counts as out even if its own switch is on, and so does an
// unassigned light.
bool Lit(const engine::Ref<engine::GameObject>& light) {
  const engine::GameObject* go = light.get();
  return go && go->activeInHierarchy();
}

void Deactivate(engine::GameObject* go) {
  if (go) go->SetActive(false);
}

}  // namespace

void Area2Puzzle::Start() {
  if (GM().Flag(ProgressFlag::lamps_solved)) {
    // Without this, Update would go on reading the lamps, and blue and red still lit would run
    // Solve again in a solved room.
    completed = true;
    HideSolvedObjects();
    return;
  }
  SetLightColorSprite();
}

void Area2Puzzle::Update() { SetLightColorSprite(); }

void Area2Puzzle::SetLightColorSprite() {
  if (completed) return;
  const bool b = Lit(l_blue), r = Lit(l_red), y = Lit(l_yellow);
  engine::SpriteRenderer* beam = line_light.get();
  // The rows exclude each other; the order is the design's.
  const engine::Color* col = nullptr;
  // Three lamps give eight combinations, and seven have a row here. Blue and yellow without red
  // gives green; blue and red without yellow matches no row and leaves col null, which leads to
  // Solve.
  if (b && r && y) col = &brown;
  else if (!b && r && y) col = &orange;
  else if (!b && !r && y) col = &yellow;
  else if (b && !r && y) col = &green;
  else if (b && !r && !y) col = &blue;
  else if (!b && !r && !y) col = &null_col;
  else if (!b && r && !y) col = &red;
  if (col) {
    if (beam) beam->color = *col;
    return;
  }
  Solve();
}

void Area2Puzzle::Solve() {
  if (engine::SpriteRenderer* beam = line_light.get()) beam->color = purple;
  // From here SetLightColorSprite returns at once, so the effects, the sound and the save happen a
  // single time.
  completed = true;
  GameManager& gm = GM();
  if (AreaData* area = gm.current_area_data.get()) {
    area->SpawnFromPool(kPoolSolvedEffect, transform().position().xy());
    if (engine::GameObject* c = capsule.get()) area->SpawnFromPool(kPoolSolvedEffect, c->transform().position().xy());
  }
  HideSolvedObjects();
  PlaySfx(Sfx::solved);
  // The flag has to be set before SaveData, or the save would be made while the room still counts
  // as unsolved.
  gm.SetFlag(ProgressFlag::lamps_solved, true);
  gm.SaveData();
}

void Area2Puzzle::HideSolvedObjects() {
  if (engine::SpriteRenderer* beam = line_light.get()) Deactivate(beam->gameObject());
  Deactivate(capsule.get());
}

}  // namespace game
