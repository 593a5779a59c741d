/*
 * Registers seven small components and defines what they do at their lifecycle calls. Most read
 * the GameManager behind GM() and push a setting into an engine component, so the manager's
 * platform and flags must be set before those calls; they are read at that moment and not watched.
 * References and components that may be absent are tested for null before use.
 */
#include "game/core/startup/StartupSwitches.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(MultiplatformEvent) {
  t.Field("isAndroid", &MultiplatformEvent::isAndroid);
  t.Field("isiOS", &MultiplatformEvent::isiOS);
  t.Field("isWindows", &MultiplatformEvent::isWindows);
  t.Field("isMacOS", &MultiplatformEvent::isMacOS);
}
PORCELAIN_COMPONENT(init_config) {
  t.Field("pc_", &init_config::pc_);
  t.Field("notController", &init_config::notController);
}
PORCELAIN_COMPONENT(EventSystemController) {
  t.Field("sys", &EventSystemController::sys);
  t.Method("SetSys", &EventSystemController::SetSys);
}
PORCELAIN_COMPONENT(PostProccesingActivator) {
  t.Field("layer", &PostProccesingActivator::layer);
  t.Field("vol", &PostProccesingActivator::vol);
  t.Method("ActivePProcess", &PostProccesingActivator::ActivePProcess);
}
PORCELAIN_COMPONENT(UnactiveAnimations) {}
PORCELAIN_COMPONENT(CameraFollow) {}
PORCELAIN_COMPONENT(CameraEffects) { t.Field("shader_effect", &CameraEffects::shader_effect); }

void MultiplatformEvent::Awake() {
  // There is no default: a platform value other than these four runs no hook.
  switch (GM().plataforma) {
    case platform::android: isAndroid.Invoke(); break;
    case platform::ios: isiOS.Invoke(); break;
    case platform::windows: isWindows.Invoke(); break;
    case platform::mac: isMacOS.Invoke(); break;
  }
}

void init_config::Start() {
  GameManager& gm = GM();
  if (!IsDesktop(gm.plataforma)) return;
  if (engine::GameObject* pc = pc_.get()) pc->SetActive(true);
  // Does not depend on pc_: the hook runs even when that object is unset.
  if (gm.controllers.empty()) notController.Invoke();
}

void EventSystemController::Start() { SetSys(); }

void EventSystemController::SetSys() {
  if (GM().plataforma != platform::android) return;
  if (engine::EventSystem* s = sys.get()) s->first_selected_game_object = nullptr;
}

void PostProccesingActivator::Start() { ActivePProcess(); }

// Registered by name as well as run by Start. Nothing here follows the option by itself, so a
// change made later shows only after another call.
void PostProccesingActivator::ActivePProcess() {
  const bool on = GM().postproccesing_active;
  if (auto* l = layer.get()) l->SetEnabled(on);
  if (auto* v = vol.get()) v->SetEnabled(on);
}

void UnactiveAnimations::Awake() {
  if (!GM().Flag(ProgressFlag::animations_option)) {
    // Only switches off: with the option on, the animator keeps the enabled state it had.
    if (auto* a = GetComponent<engine::Animator>()) a->SetEnabled(false);
  }
}

void CameraFollow::Awake() {
  engine::FollowCamera* cam = GetComponent<engine::FollowCamera>();
  GameManager& gm = GM();
  // Stored even when null, so the manager does not keep a camera registered earlier.
  gm.camera_vitual = cam;
  // A smaller orthographic size shows less of the scene, hence 3.5 for zoomed in.
  if (cam) cam->orthographic_size = gm.Flag(ProgressFlag::camera_zoomed_in) ? 3.5f : 4.0f;
}

void CameraEffects::OnEnable() {
  if (auto* cam = GetComponent<engine::Camera>()) cam->SetImageEffect(shader_effect);
}

// Clears whatever image effect the camera has at that moment, not only one set by OnEnable.
void CameraEffects::OnDisable() {
  if (auto* cam = GetComponent<engine::Camera>()) cam->SetImageEffect(nullptr);
}

}  // namespace game
