/*
 * Reports to the clock which marker a hand has just entered. The type decides which half of the
 * clock's time is overwritten, the other half keeping the last marker of the other hand, and Check
 * then runs on the pair.
 */
#include "game/rooms/clock/Manecilla.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameManager.h"
#include "game/rooms/clock/Area12_Puzzle.h"
#include "game/rooms/clock/TriggerTime.h"

namespace game {

namespace {
using Type = Manecilla::Type;
}  // namespace

PORCELAIN_ENUM(Type, {"hora", 0}, {"min", 1});

PORCELAIN_COMPONENT(Manecilla) {
  t.Field("type", &Manecilla::type);
  t.Field("reloj", &Manecilla::reloj);
}

void Manecilla::OnTriggerEnter2D(engine::Collider2D* other) {
  // Once solved, the hands keep turning on their motors and go on crossing markers; this keeps
  // those crossings out of time.
  if (GM().Flag(ProgressFlag::clock_solved)) return;
  engine::GameObject* marker = other ? other->gameObject() : nullptr;
  if (!marker || !marker->CompareTag("TimerTrigger")) return;
  const TriggerTime* trigger = marker->GetComponent<TriggerTime>();
  Area12_Puzzle* clock = reloj.get();
  if (!trigger || !clock) {
    engine::Log::Error("Manecilla on '" + gameObject()->name() + "': " +
                       (!trigger ? "marker '" + marker->name() + "' has no TriggerTime" : std::string("no clock (reloj)")));
    return;
  }
  if (type == Type::hora) {
    clock->time.x = trigger->value;
  } else {
    clock->time.y = trigger->value;
  }
  // Runs for either hand, so the order of setting them is free. With a solution of (10, 4), an
  // hour hand entering 10 while y is 7 does nothing; the minute hand then entering 4 solves the
  // clock, without having to stop there.
  clock->Check();
}

}  // namespace game
