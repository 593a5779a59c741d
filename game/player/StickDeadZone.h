#pragma once
/// The dead zone the girl and her mirrored copy put on each touch-joystick axis.

namespace game {

/// A value strictly between -0.5 and 0.5 reads 0; any other value, ±0.5 included, passes unchanged. The
/// axes are cut one by one, so a shallow push gives a straight walk.
constexpr float StickDeadZone(float v) { return (v > -0.5f && v < 0.5f) ? 0.0f : v; }

}  // namespace game
