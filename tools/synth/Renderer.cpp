/*
 * Renders notes into three buses of equal length (dry, reverb send and delay send), then mixes
 * them through the effects and master filters. A loop is rendered past its end and the overhang
 * folded back onto the start, while a one-shot is cut at its length and faded. Folding has to
 * follow the filters, so their ringing wraps too, and precede the level measurement, because the
 * fold can raise the peak. The gain is then chosen and the samples are quantised.
 */
#include "tools/synth/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "tools/synth/Delay.h"
#include "tools/synth/Recipe.h"
#include "tools/synth/RecipeError.h"
#include "tools/synth/Reverb.h"
#include "tools/synth/Voice.h"

namespace synth {

namespace {

constexpr double kMaxTail = 60.0;  // seconds rendered past a loop's end to catch what rings over

double EffectsTail(const Recipe& r) {
  double tail = 0.05;
  if (r.reverb) tail += r.reverb->predelay + r.reverb->seconds * 1.1;
  if (r.delay) tail += Delay::TailSeconds(*r.delay);
  return tail;
}

void ApplyMasterFilters(const Recipe& r, std::vector<double>& x) {
  for (const FilterSettings& f : r.master_filters) {
    Filter filter(f.type, f.q, f.gain_db, f.formants, r.rate);
    // Only the curve's first value is used, so a master filter keeps one cutoff for the whole
    // clip.
    filter.SetCutoff(f.cutoff.First());
    for (double& v : x) v = filter.Process(v);
  }
  // Asymmetric waves and noise beds leave a little DC; take it out below hearing.
  const double a = std::exp(-2.0 * std::numbers::pi * 15.0 / r.rate);
  double prev_in = 0.0, prev_out = 0.0;
  for (double& v : x) {
    // A steady input cancels in v - prev_in, and what remains shrinks by the factor a on each
    // sample.
    const double out = v - prev_in + a * prev_out;
    prev_in = v;
    prev_out = out;
    v = out;
  }
}

// Half-cosine ramps, capped at the clip's length. A zero fade skips its loop and so the division
// by its length.
void Fade(std::vector<double>& x, int rate, double fade_in, double fade_out) {
  const size_t in = std::min(x.size(), static_cast<size_t>(fade_in * rate));
  for (size_t i = 0; i < in; ++i) x[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * (i + 0.5) / in);
  const size_t out = std::min(x.size(), static_cast<size_t>(fade_out * rate));
  for (size_t i = 0; i < out; ++i) x[x.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * (i + 0.5) / out);
  // The very last sample lands on silence so a one-shot never ends on a step.
  if (out > 0) x.back() = 0.0;
}

}  // namespace

Clip Render(const Recipe& r) {
  // At least one sample, since the mean energy is later divided by the sample count.
  const size_t period = static_cast<size_t>(std::max(1L, std::lround(r.seconds * r.rate)));
  size_t size = period;
  if (r.loop) {
    double end = r.seconds;
    for (const NoteEvent& n : r.notes) end = std::max(end, std::fmod(n.start, r.seconds) + NoteLength(n));
    // EffectsTail is at least 0.05 s, so the buffer is never shorter than one period.
    size = static_cast<size_t>(std::ceil(std::min(end + EffectsTail(r), r.seconds + kMaxTail) * r.rate));
  }

  Buses buses;
  buses.dry.assign(size, 0.0f);
  buses.reverb.assign(size, 0.0f);
  buses.delay.assign(size, 0.0f);
  SendDefaults sends;
  if (r.reverb) sends.reverb = r.reverb->send;
  if (r.delay) sends.delay = r.delay->send;
  for (const NoteEvent& n : r.notes) {
    NoteEvent placed = n;
    // A note starting at 5 s in a 4 s loop sounds at 1 s.
    if (r.loop) placed.start = std::fmod(n.start, r.seconds);
    RenderNote(placed, r.rate, sends, buses);
  }

  std::vector<double> mix(size);
  std::optional<Reverb> reverb;
  std::optional<Delay> delay;
  if (r.reverb) reverb.emplace(*r.reverb, r.rate);
  if (r.delay) delay.emplace(*r.delay, r.rate);
  const double delay_to_reverb = r.reverb ? r.reverb->send : 0.0;
  for (size_t i = 0; i < size; ++i) {
    double v = buses.dry[i];
    double echo = 0.0;
    if (delay) {
      echo = delay->Process(buses.delay[i]);
      v += echo;
    }
    // Echoes are heard directly and also sent to the reverb, so the delay must run first within
    // each sample.
    if (reverb) v += reverb->Process(buses.reverb[i] + echo * delay_to_reverb);
    mix[i] = v;
  }
  buses = {};
  ApplyMasterFilters(r, mix);

  // An overhang may span several periods: with a period of 100, sample 250 lands on 50.
  if (r.loop) {
    // Everything is linear up to here, so folding the overhang onto the start gives exactly the sound of the
    // loop playing for ever: the seam is as continuous as any other instant.
    for (size_t i = period; i < size; ++i) mix[i % period] += mix[i];
    mix.resize(period);
  } else {
    Fade(mix, r.rate, r.fade_in, r.fade_out);
  }

  double peak = 0.0, energy = 0.0;
  for (const double v : mix) {
    peak = std::max(peak, std::fabs(v));
    energy += v * v;
  }
  // This also protects the divisions by peak and rms below.
  if (peak < 1e-9) throw RecipeError(r.file, "", "the recipe renders silence");
  double gain = std::pow(10.0, r.peak_db / 20.0) / peak;
  if (r.rms_db) {
    const double rms = std::sqrt(energy / mix.size());
    // The quieter gain wins, so the loudness target cannot break the peak limit. For a peak of 0.5
    // and an rms of 0.1, -1 dB peak allows 1.78 but -24 dB rms asks for 0.63, which is used.
    gain = std::min(gain, std::pow(10.0, *r.rms_db / 20.0) / rms);
  }

  Clip clip;
  clip.rate = r.rate;
  clip.loop = r.loop;
  clip.samples.resize(mix.size());
  double out_peak = 0.0, out_energy = 0.0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double s = std::clamp(std::round(mix[i] * gain * 32767.0), -32767.0, 32767.0);
    clip.samples[i] = static_cast<int16_t>(s);
    out_peak = std::max(out_peak, std::fabs(s));
    out_energy += s * s;
  }
  // Measured on the quantised samples; the floor of 1 avoids the logarithm of zero and reads as
  // about -90.3 dB.
  clip.peak_db = 20.0 * std::log10(std::max(out_peak, 1.0) / 32768.0);
  clip.rms_db = 10.0 * std::log10(std::max(out_energy / mix.size(), 1.0) / (32768.0 * 32768.0));
  return clip;
}

}  // namespace synth
