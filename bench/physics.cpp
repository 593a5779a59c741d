// modules: engine_physics
// One physics step of a room as the game builds them: one dynamic player walking about, 60 solid walls
// and furniture pieces without bodies, 40 trigger areas (interaction areas, passages, markers) and 10
// kinematic movers (hazards), half moved by code through their transforms and half by their velocity.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

struct Room {
  Rigidbody2D* player = nullptr;
  std::vector<GameObject*> code_movers;
  std::vector<GameObject*> velocity_movers;
  int triggers_entered = 0;
};

class CountEnters : public Component {
 public:
  int* counter = nullptr;
  void OnTriggerEnter2D(Collider2D*) override { ++*counter; }
};

GameObject* Place(const char* name, float x, float y) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition({x, y});
  return go;
}

void BuildRoom(Room& room) {
  // Walls around a 16 x 10 room (4 long pieces) and 56 pieces of furniture along the edges.
  auto solid = [](float x, float y, float w, float h) {
    GameObject* go = Place("Solid", x, y);
    go->AddComponent<BoxCollider2D>()->size = {w, h};
  };
  solid(0, 5.5f, 17, 1);
  solid(0, -5.5f, 17, 1);
  solid(-8.5f, 0, 1, 10);
  solid(8.5f, 0, 1, 10);
  for (int i = 0; i < 56; ++i) {
    const float x = -7.5f + static_cast<float>(i % 14) * 1.15f;
    const float y = (i / 14) % 2 == 0 ? 4.4f - static_cast<float>(i / 28) * 0.9f : -4.4f + static_cast<float>(i / 28) * 0.9f;
    solid(x, y, 0.6f, 0.5f);
  }
  // Trigger areas on a grid over the floor, where the player walks.
  for (int i = 0; i < 40; ++i) {
    GameObject* go = Place("Area", -7 + static_cast<float>(i % 10) * 1.55f, -2.4f + static_cast<float>(i / 10) * 1.6f);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {0.9f, 0.9f};
    box->is_trigger = true;
    go->AddComponent<CountEnters>()->counter = &room.triggers_entered;
  }
  // Hazards: kinematic bodies with trigger circles.
  for (int i = 0; i < 10; ++i) {
    GameObject* go = Place("Hazard", -7 + static_cast<float>(i) * 1.5f, -3 + static_cast<float>(i % 3) * 3);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(BodyType2D::Kinematic);
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = 0.25f;
    c->is_trigger = true;
    if (i % 2 == 0) {
      room.code_movers.push_back(go);
    } else {
      rb->SetVelocity({1.5f, 0});
      room.velocity_movers.push_back(go);
    }
  }
  GameObject* player = Place("Player", 0, 0);
  player->SetTag("Player");
  room.player = player->AddComponent<Rigidbody2D>();
  room.player->sleep_mode = RigidbodySleepMode2D::NeverSleep;
  room.player->freeze_rotation = true;
  player->AddComponent<CircleCollider2D>()->radius = 0.3f;
}

void BM_PhysicsStepRoom(benchmark::State& state) {
  Log::SetQuiet(true);
  World::Reset();
  Physics2D::Install();
  Room room;
  BuildRoom(room);
  Physics2D& physics = Physics2D::Get();
  int step = 0;
  for (auto _ : state) {
    // What the game's own code does between steps: the player sets her velocity, hazards move on.
    const float t = static_cast<float>(step++) * 0.02f;
    room.player->SetVelocity({3 * std::cos(t * 0.7f), 2 * std::sin(t * 1.3f)});
    for (GameObject* m : room.code_movers) {
      Vector3 p = m->transform().position();
      p.x = p.x > 7 ? -7 : p.x + 0.03f;
      m->transform().SetPosition(p);
    }
    for (GameObject* m : room.velocity_movers) {
      if (m->transform().position().x > 7) m->transform().SetPosition({-7, m->transform().position().y});
    }
    physics.PhysicsStep(0.02f);
  }
  state.counters["trigger_enters"] = benchmark::Counter(room.triggers_entered);
  World::Reset();
}
BENCHMARK(BM_PhysicsStepRoom)->Unit(benchmark::kNanosecond);

}  // namespace
