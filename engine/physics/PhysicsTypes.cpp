/*
 * Pairs the values of the physics enums with their names for reflection; the numbers must match
 * the enumerators in the header.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/Reflect.h"

namespace engine {

PORCELAIN_ENUM(BodyType2D, {"dynamic", 0}, {"kinematic", 1}, {"static", 2});
PORCELAIN_ENUM(RigidbodySleepMode2D, {"NeverSleep", 0}, {"StartAwake", 1}, {"StartAsleep", 2});
PORCELAIN_ENUM(CollisionDetectionMode2D, {"Discrete", 0}, {"Continuous", 1});
PORCELAIN_ENUM(ForceMode2D, {"Force", 0}, {"Impulse", 1});

}  // namespace engine
