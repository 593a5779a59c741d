#include "game/rooms/paintings/Area5Event.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Audio_manager.h"
#include "game/rooms/paintings/Area5Puzzle.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area5Event, AreaEvent) {
  t.Field("Image_Square", &Area5Event::Image_Square, "the picture: it turns and, solved, falls");
  t.Field("correct_light", &Area5Event::correct_light, "the small light shown while it hangs straight");
  t.Field("correct_placed", &Area5Event::correct_placed);
  t.Field("puzzle", &Area5Event::puzzle);
  t.Field("number", &Area5Event::number, "the picture's number, shown once it has fallen");
  t.Method("Rotate", &Area5Event::Rotate);
  t.Method("CompletedPuzz1", &Area5Event::CompletedPuzz1);
}

namespace {

// A straight start is told with the tolerance of a vector comparison (squared difference below 1e-10),
// so a portrait hung at a hair's breadth off zero in the data still counts as straight.
constexpr float kStraightTolerance2 = 1e-10f;

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

int Area5Event::ReadBackAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a = 0;  // fmod of a hair below 0 can round back up to 360
  return static_cast<int>(a);  // truncated towards zero
}

void Area5Event::Awake() {
  const engine::GameObject* picture = Image_Square.get();
  const float r = picture ? picture->transform().localRotation() : 0;
  if (r * r < kStraightTolerance2) {
    correct_placed = true;
  } else {
    Show(correct_light, false);
  }
}

void Area5Event::Rotate() {
  if (!activable) return;
  engine::GameObject* picture = Image_Square.get();
  if (!picture) return;
  engine::Transform& t = picture->transform();
  // Kept in [0, 360), as the angle reads back, so a portrait turned round and round never drifts.
  const float turned = std::fmod(t.localRotation() + kQuarterTurn, 360.0f);
  t.SetLocalRotation(turned < 0 ? turned + 360.0f : turned);
  PlaySfx(Sfx::painting_turn);
  if (ReadBackAngle(t.localRotation()) <= 0) {
    Show(correct_light, true);
    correct_placed = true;
    if (Area5Puzzle* p = puzzle.get()) p->CheckPuzzle1();
  } else {
    Show(correct_light, false);
    correct_placed = false;
  }
}

void Area5Event::CompletedPuzz1() {
  engine::GameObject* picture = Image_Square.get();
  if (const engine::GameObject* star = puzzle ? puzzle->particles_star.get() : nullptr) {
    const engine::Vector3 at = transform().position();
    engine::Instantiate(*star, at, star->transform().localRotation());
  }
  if (picture) {
    if (auto* sr = picture->GetComponent<engine::SpriteRenderer>()) sr->sprite = number;
    if (auto* rb = picture->GetComponent<engine::Rigidbody2D>()) rb->SetIsKinematic(false);
    picture->transform().SetParent(nullptr, true);
    if (engine::GameObject* light = correct_light.get()) light->transform().SetParent(&picture->transform(), true);
  }
  gameObject()->SetActive(false);
}

}  // namespace game
