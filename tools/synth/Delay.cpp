/*
 * Runs a circular buffer as a feedback echo; Process returns only the delayed signal, without the
 * input.
 */
#include "tools/synth/Delay.h"

#include <algorithm>
#include <cmath>

namespace synth {

Delay::Delay(const DelaySettings& settings, double rate)
    : feedback_(std::clamp(settings.feedback, 0.0, 0.95)), damp_(std::clamp(settings.damp, 0.0, 0.95)) {
  buffer_.assign(std::max<size_t>(1, static_cast<size_t>(std::lround(settings.seconds * rate))), 0.0f);
}

double Delay::Process(double x) {
  const double y = buffer_[index_];
  store_ = y * (1.0 - damp_) + store_ * damp_;
  buffer_[index_] = static_cast<float>(x + store_ * feedback_);
  if (++index_ == buffer_.size()) index_ = 0;
  return y;
}

double Delay::TailSeconds(const DelaySettings& settings) {
  // Counts repeats until feedback reaches 0.001, plus the first echo: 0.3 s at 0.5 gives 0.3 x
  // 10.97, about 3.3 s.
  const double fb = std::clamp(settings.feedback, 0.0, 0.95);
  if (fb <= 0.001) return settings.seconds;
  return settings.seconds * (1.0 + std::log(0.001) / std::log(fb));
}

}  // namespace synth
