/*
 * Registers enabled settings in a shared list and reports the one in force, so ambient darkness
 * applies only while some component is enabled.
 */
#include "engine/render/LightingSettings.h"

#include "engine/data/Reflect.h"
#include "engine/render/RenderLists.h"

namespace engine {

PORCELAIN_COMPONENT(LightingSettings) {
  t.Field("ambient", &LightingSettings::ambient,
          "the darkness where no light reaches (alpha ignored)");
}

LightingSettings::~LightingSettings() { RenderLists::lighting.Remove(this); }

const LightingSettings* LightingSettings::Current() {
  const auto& items = RenderLists::lighting.items();
  // Disabling the front entry hands control to the next one in the list.
  return items.empty() ? nullptr : items.front();
}

void LightingSettings::OnEnable() { RenderLists::lighting.Add(this); }
void LightingSettings::OnDisable() { RenderLists::lighting.Remove(this); }

}  // namespace engine
