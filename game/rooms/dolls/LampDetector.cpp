/*
 * Turns contact with a trigger area, or a direct call, into the room's alarm. Both physics
 * callbacks go through Catch, which filters by tag and by activate. ActionTrigger does not test
 * activate itself, so calls from Area7Events run each time, while the dolls ignore repeats by
 * their own flag.
 */
#include "game/rooms/dolls/LampDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/Audio_manager.h"
#include "game/rooms/dolls/Area7Events.h"
#include "game/rooms/dolls/PrendasPicker.h"

namespace game {

PORCELAIN_COMPONENT(LampDetector) {
  t.Field("doll_detector", &LampDetector::doll_detector);
  t.Field("activate", &LampDetector::activate);
  t.Method("ActionTrigger", &LampDetector::ActionTrigger);
}

void LampDetector::OnTriggerEnter2D(engine::Collider2D* other) { Catch(other); }

void LampDetector::OnTriggerStay2D(engine::Collider2D* other) { Catch(other); }

void LampDetector::Catch(engine::Collider2D* other) {
  // Stay keeps arriving while she stands in the light; activate lets only the first contact
  // through.
  if (activate || !other || !other->gameObject()->CompareTag("Player")) return;
  ActionTrigger();
}

void LampDetector::ActionTrigger() {
  // Set before the room is looked up, so contact logs a missing doll_detector once and not on each
  // Stay.
  activate = true;
  Area7Events* room = doll_detector.get();
  if (!room) {
    engine::Log::Error("LampDetector on '" + gameObject()->name() + "': no inspection (doll_detector) to raise");
    return;
  }
  room->ShowTextCaught();
  for (const auto& doll : room->dolls)
    if (PrendasPicker* d = doll.get()) d->DisperseDollParts();
  PlaySfx(Sfx::detector_alarm);
  PlaySfx(Sfx::detector_gasp);
}

}  // namespace game
