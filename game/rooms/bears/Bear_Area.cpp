/*
 * Keeps bear_group in step with the trigger events of the rug. Enter and exit go through the same
 * OwnColour filter, so a collider ignored on its way in is ignored on its way out too, as long as
 * its tag and colour stay the same.
 */
#include "game/rooms/bears/Bear_Area.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/audio/Audio_manager.h"
#include "game/rooms/bears/Bear.h"

namespace game {

PORCELAIN_COMPONENT(Bear_Area) {
  t.Field("type", &Bear_Area::type);
  t.Field("bear_group", &Bear_Area::bear_group);
  t.Method("EnabledCollider", &Bear_Area::EnabledCollider);
}

Bear* Bear_Area::OwnColour(engine::Collider2D* other) const {
  if (!other || !other->gameObject()->CompareTag("Object")) return nullptr;
  Bear* bear = other->gameObject()->GetComponent<Bear>();
  return bear && bear->type_bear == type ? bear : nullptr;
}

void Bear_Area::OnTriggerEnter2D(engine::Collider2D* other) {
  Bear* bear = OwnColour(other);
  if (!bear) return;
  bear->ActivateEyes();
  PlaySfx(Sfx::bear_in);
  // Adds one entry per enter event without looking for an earlier one; each exit takes out one at
  // most.
  bear_group.emplace_back(bear);
}

void Bear_Area::OnTriggerExit2D(engine::Collider2D* other) {
  Bear* bear = OwnColour(other);
  if (!bear) return;
  PlaySfx(Sfx::bear_out);
  bear->UnactiveEyes();
  const auto it = std::find_if(bear_group.begin(), bear_group.end(), [bear](const auto& b) { return b.raw() == bear; });
  if (it != bear_group.end()) bear_group.erase(it);
}

// Despite the name this disables the collider; a rug without a box collider is left alone.
void Bear_Area::EnabledCollider() {
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
}

}  // namespace game
