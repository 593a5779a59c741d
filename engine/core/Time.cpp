#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

float Time::deltaTime() { return in_fixed_step_ ? fixed_delta_ : delta_; }
float Time::unscaledDeltaTime() { return unscaled_delta_; }

void Time::BeginFrame(double real_delta) {
  real_delta = std::max(0.0, real_delta);
  realtime_ += real_delta;
  unscaled_delta_ = static_cast<float>(real_delta);
  // A long stall (a breakpoint, a slow load) must not turn into a burst of game time.
  const double scaled = std::min(real_delta, kMaxCatchUp) * time_scale_;
  delta_ = static_cast<float>(scaled);
  time_ += scaled;
  ++frame_count_;
}

void Time::Reset() {
  fixed_delta_ = 0.02f;
  time_ = fixed_time_ = realtime_ = 0;
  delta_ = unscaled_delta_ = 0;
  time_scale_ = 1;
  frame_count_ = 0;
  fixed_step_count_ = 0;
  target_frame_rate_ = -1;
  in_fixed_step_ = false;
}

}  // namespace engine
