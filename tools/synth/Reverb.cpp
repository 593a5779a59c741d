/*
 * Runs a mono signal through a predelay, a bank of damped combs and a chain of all-passes. The
 * constructor fixes the buffer sizes and gains; Process then advances all the ring buffers by one
 * sample, so it must be called once per sample in time order.
 */
#include "tools/synth/Reverb.h"

#include <algorithm>
#include <cmath>

namespace synth {

Reverb::Reverb(const ReverbSettings& settings, double rate) : damp_(std::clamp(settings.damp, 0.0, 0.95)) {
  // Freeverb's mutually prime lengths at 44.1 kHz, scaled to our rate and room size.
  static constexpr int kComb[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr int kAllpass[] = {556, 441, 341, 225};
  const double scale = rate / 44100.0;
  double power = 0.0;
  for (const int len : kComb) {
    Comb c;
    const size_t n = std::max<size_t>(8, static_cast<size_t>(len * scale * settings.size));
    c.buffer.assign(n, 0.0f);
    // A trip round the comb takes n samples and must lose its share of 60 dB: n = 1116 at 44100 Hz
    // with 2 s gives 10^(-0.038), about 0.916.
    c.feedback = std::pow(10.0, -3.0 * static_cast<double>(n) / (rate * std::max(settings.seconds, 0.05)));
    // Sums the energy of the comb's repeats, 1 + g^2 + g^4 and so on.
    power += 1.0 / (1.0 - c.feedback * c.feedback);
    combs_.push_back(std::move(c));
  }
  for (const int len : kAllpass) {
    Allpass a;
    a.buffer.assign(std::max<size_t>(4, static_cast<size_t>(len * scale)), 0.0f);
    allpasses_.push_back(std::move(a));
  }
  // The loop filter removes some energy; this keeps a long bright tail and a short dark one comparable.
  input_gain_ = 1.0 / std::sqrt(power * (1.0 - 0.5 * damp_));
  predelay_.assign(std::max<size_t>(1, static_cast<size_t>(settings.predelay * rate)), 0.0f);
}

double Reverb::Process(double x) {
  // Reading before writing delays by the full buffer length; zero predelay still costs one sample.
  const double delayed = predelay_[predelay_index_];
  predelay_[predelay_index_] = static_cast<float>(x);
  if (++predelay_index_ == predelay_.size()) predelay_index_ = 0;

  const double in = delayed * input_gain_;
  double out = 0.0;
  for (auto& c : combs_) {
    const double y = c.buffer[c.index];
    // A low-pass inside the loop, so each repeat is darker than the one before.
    c.store = y * (1.0 - damp_) + c.store * damp_;
    c.buffer[c.index] = static_cast<float>(in + c.store * c.feedback);
    if (++c.index == c.buffer.size()) c.index = 0;
    out += y;
  }
  for (auto& a : allpasses_) {
    const double b = a.buffer[a.index];
    a.buffer[a.index] = static_cast<float>(out + b * 0.5);
    if (++a.index == a.buffer.size()) a.index = 0;
    out = b - out;
  }
  return out;
}

}  // namespace synth
