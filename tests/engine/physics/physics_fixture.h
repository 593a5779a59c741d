#pragma once
// Shared set-up of the physics tests: a clean world with the physics service installed, a probe that logs
// every physics callback it gets, and helpers that build the usual objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics_test {

/// Every callback a probe receives, as "kind receiver other" (objects named by their names).
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

/// Logs the physics callbacks of its object; optional actions run inside them.
class Probe : public Component {
 public:
  std::function<void(Probe&, Collider2D*)> on_enter, on_stay, on_exit;
  std::function<void(Probe&, const Collision2D&)> on_collision;
  int enters = 0, stays = 0, exits = 0, collisions = 0;

  void OnTriggerEnter2D(Collider2D* other) override {
    ++enters;
    Log("enter", other);
    if (on_enter) on_enter(*this, other);
  }
  void OnTriggerStay2D(Collider2D* other) override {
    ++stays;
    Log("stay", other);
    if (on_stay) on_stay(*this, other);
  }
  void OnTriggerExit2D(Collider2D* other) override {
    ++exits;
    Log("exit", other);
    if (on_exit) on_exit(*this, other);
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++collisions;
    Events().push_back("collision " + gameObject()->name() + " " + c.gameObject()->name());
    if (on_collision) on_collision(*this, c);
  }

 private:
  void Log(const char* kind, Collider2D* other) {
    Events().push_back(std::string(kind) + " " + gameObject()->name() + " " + other->gameObject()->name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Physics2D::Install();
    Events().clear();
    Log::SetQuiet(true);
  }
  void TearDown() override { World::Reset(); }

  /// One frame of 0.02 s: exactly one physics step.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) World::Get().Frame(0.02);
  }

  static GameObject* Make(const char* name, Vector2 at, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    return go;
  }
  static Probe* ProbeOn(GameObject* go) { return go->AddComponent<Probe>(); }
  static BoxCollider2D* Box(GameObject* go, Vector2 size, bool trigger = false) {
    auto* b = go->AddComponent<BoxCollider2D>();
    b->size = size;
    b->is_trigger = trigger;
    return b;
  }
  static CircleCollider2D* Circle(GameObject* go, float radius, bool trigger = false) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->is_trigger = trigger;
    return c;
  }
  static Rigidbody2D* Body(GameObject* go, BodyType2D type) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    return rb;
  }
  static int Count(const std::string& event) {
    int n = 0;
    for (const auto& e : Events()) n += e == event;
    return n;
  }
};

}  // namespace engine::physics_test
