/*
 * Clamps the frame-rate target on its way into Time, as -1 or 1 to kMaxTarget, and turns it into a
 * frame length.
 */
#include "engine/platform/FrameRate.h"

#include "engine/core/Time.h"

namespace engine {

void FrameRate::SetTarget(int fps) { Time::SetTargetFrameRate(fps <= 0 ? -1 : (fps > kMaxTarget ? kMaxTarget : fps)); }

int FrameRate::target() { return Time::targetFrameRate(); }

double FrameRate::FrameSeconds() {
  const int fps = Time::targetFrameRate();
  return 1.0 / (fps > 0 ? fps : kDefault);
}

}  // namespace engine
