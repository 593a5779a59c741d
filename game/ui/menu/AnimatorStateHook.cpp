/*
 * Polls an animator each frame and invokes a hook the first time the wanted state is current; a
 * flag then keeps it from running again.
 */
#include "game/ui/menu/AnimatorStateHook.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(AnimatorStateHook) {
  t.Field("animator", &AnimatorStateHook::animator);
  t.Field("state", &AnimatorStateHook::state);
  t.Field("onReached", &AnimatorStateHook::onReached);
}

void AnimatorStateHook::LateUpdate() {
  if (fired_) return;
  const engine::Animator* a = animator.get();
  if (!a) a = GetComponent<engine::Animator>();
  if (!a || !a->IsInState(state)) return;
  // Set before the hook runs, so the hook is already spent during the call.
  fired_ = true;
  onReached.Invoke();
}

}  // namespace game
