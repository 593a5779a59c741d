/*
 * Keeps a toggle and the window mode in step both ways: Apply sends the player's change to
 * DisplayMode, while OnEnable and Update copy the mode back. The copies are made without
 * notifying, since a notification would run Apply again, click included.
 */
#include "game/ui/FullscreenSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/platform/DisplayMode.h"
#include "engine/ui/Toggle.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(FullscreenSwitch) {
  t.Field("toggle", &FullscreenSwitch::toggle, "the Full screen switch of the options");
  t.Method("Apply", &FullscreenSwitch::Apply);
}

void FullscreenSwitch::OnEnable() {
  engine::Toggle* t = toggle.get();
  if (!t) return;
  // Without a GameManager the platform counts as desktop, and GM() is not called.
  const bool desktop = !GameManager::instance || IsDesktop(GM().plataforma);
  if (!desktop || !engine::DisplayMode::Available()) {
    t->gameObject()->SetActive(false);
    return;
  }
  t->SetIsOnWithoutNotify(engine::DisplayMode::fullscreen());
}

void FullscreenSwitch::Update() {
  engine::Toggle* t = toggle.get();
  if (t && engine::DisplayMode::Available() && t->is_on != engine::DisplayMode::fullscreen()) t->SetIsOnWithoutNotify(engine::DisplayMode::fullscreen());
}

void FullscreenSwitch::Apply() {
  const engine::Toggle* t = toggle.get();
  if (!t) return;
  PlaySfx(Sfx::click);
  engine::DisplayMode::SetFullscreen(t->is_on);
}

}  // namespace game
