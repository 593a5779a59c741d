/*
 * Turns axis or joystick input into movement and into Animator parameters. Push is the one source
 * of direction: FixedUpdate reads it to move the body or the transform, and Update reads it again
 * for the animation. Awake has to run before either, since it caches both components and sets the
 * look direction that Animate carries on.
 */
#include "engine/app/demo/DemoWalker.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"

namespace engine {

PORCELAIN_COMPONENT(DemoWalker) {
  t.Field("speed", &DemoWalker::speed, "world units per second at a full push");
  t.Field("joystick", &DemoWalker::joystick, "optional; while held, its direction replaces the axes");
  t.Field("start_facing", &DemoWalker::start_facing,
          "the look direction before the first step (down: facing the viewer)");
}

namespace {
// Below this a push counts as none: a worn stick or a joystick barely touched does not turn her round.
constexpr float kStill = 0.05f;
}  // namespace

void DemoWalker::Awake() {
  body_ = GetComponent<Rigidbody2D>();
  animator_ = GetComponent<Animator>();
  look_ = start_facing;
  Animate({});
}

Vector2 DemoWalker::Push() const {
  if (UiSystem::Get().focusedField()) return {};
  Vector2 p{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
  // A held joystick replaces the axes even when it is centred, so she stands still although a
  // direction key is down.
  if (const Joystick* j = joystick.get(); j && j->isActiveAndEnabled() && j->isHeld()) p = j->Direction();
  const float len = std::sqrt(p.x * p.x + p.y * p.y);
  if (len < kStill) return {};
  // Shorter pushes are left alone, so a half push walks at half speed: (1, 1) becomes about (0.71,
  // 0.71), while (0.5, 0) stays as it is.
  if (len > 1) p = {p.x / len, p.y / len};
  return p;
}

void DemoWalker::FixedUpdate() {
  const Vector2 push = Push();
  const Vector2 velocity{push.x * speed, push.y * speed};
  if (Rigidbody2D* b = body_.get(); b && b->isActiveAndEnabled()) {
    // A zero push is written too, which is what stops a body that was moving.
    b->SetVelocity(velocity);
    return;
  }
  const Vector3 p = transform().position();
  const float dt = Time::deltaTime();
  transform().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
}

void DemoWalker::Update() { Animate(Push()); }

void DemoWalker::OnDisable() {
  if (Rigidbody2D* b = body_.get()) b->SetVelocity({});
  Animate({});
}

void DemoWalker::Animate(Vector2 move) {
  walking_ = move.x != 0 || move.y != 0;
  if (walking_) look_ = move;
  Animator* a = animator_.get();
  if (!a) return;
  a->SetBool("walk", walking_);
  a->SetFloat("DirX", move.x);
  a->SetFloat("DirY", move.y);
  a->SetFloat("LookHorizontal", look_.x);
  a->SetFloat("LookVertical", look_.y);
}

}  // namespace engine
