/*
 * Turns a post-processing layer and a volume on or off together, either from a bound call or once
 * at Start from a toggle's current state.
 */
#include "engine/app/demo/DemoEffectsSwitch.h"

#include "engine/data/Reflect.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Toggle.h"

namespace engine {

PORCELAIN_COMPONENT(DemoEffectsSwitch) {
  t.Field("layer", &DemoEffectsSwitch::layer, "the post-processing layer switched; may be empty");
  t.Field("volume", &DemoEffectsSwitch::volume, "the post-processing volume switched; may be empty");
  t.Field("toggle", &DemoEffectsSwitch::toggle, "optional: whose state Start applies");
  t.Method("SetActiveEffects", &DemoEffectsSwitch::SetActiveEffects);
}

void DemoEffectsSwitch::SetActiveEffects(bool on) {
  if (PostProcessLayer* l = layer.get()) l->SetEnabled(on);
  if (PostProcessVolume* v = volume.get()) v->SetEnabled(on);
}

bool DemoEffectsSwitch::effectsActive() const {
  const PostProcessLayer* l = layer.get();
  const PostProcessVolume* v = volume.get();
  // Both are needed: with just a layer assigned, SetActiveEffects(true) enables it, yet this still
  // returns false.
  return l && v && l->isActiveAndEnabled() && v->isActiveAndEnabled();
}

void DemoEffectsSwitch::Start() {
  // Without a toggle nothing is called, and the layer and volume keep the enabled state they
  // already have.
  if (const Toggle* t = toggle.get()) SetActiveEffects(t->is_on);
}

}  // namespace engine
