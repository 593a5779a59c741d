/*
 * Adds one note into the three buses, sample by sample. The oscillators are summed, passed through
 * the filters in series, saturated by drive and scaled by the note's gain, and the result goes to
 * the dry bus and the two sends. Slow values (pitch, envelope, cutoff, FM index) are worked out
 * once per block of kBlock samples, while the gain is ramped inside it. Oscillator, filter and
 * curve state lives in locals of the call, so notes meet only in the buses.
 */
#include "tools/synth/Voice.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Oscillator.h"
#include "tools/synth/Random.h"
#include "tools/synth/Recipe.h"

namespace synth {

namespace {

constexpr double kMiddleC = 261.6256;
// Pitch, envelopes, sweeps and filter coefficients move at this many samples per step (0.36 ms at
// 22050 Hz); levels are interpolated inside a step, so nothing zips.
constexpr size_t kBlock = 8;

struct OscState {
  const OscSettings* settings;
  Oscillator osc;
  double base_hz;
  // Factor applied to level after each sample; 1.0 means the partial does not decay by itself.
  double decay_mul;
  double level = 1.0;
  // In cycles, kept in 0 to 1, like the phase offset made from index_now.
  double fm_phase = 0.0;
  CurveCursor fm_index;
  double index_now = 0.0;
};

// Everything about a note that changes slowly, at one instant.
struct Control {
  double bend = 1.0;  // frequency multiplier from pitch curve, vibrato and drift
  double gain = 0.0;  // envelope, amp curve, tremolo and levels
};

}  // namespace

double NoteLength(const NoteEvent& note) { return note.instrument->env.Length(note.gate); }

void RenderNote(const NoteEvent& note, int rate, const SendDefaults& sends, Buses& buses) {
  const Instrument& in = *note.instrument;
  // Only the dry bus is measured, so the other two must be at least as long.
  const size_t size = buses.dry.size();
  const long first = std::lround(note.start * rate);
  if (first < 0 || static_cast<size_t>(first) >= size) return;
  const size_t count = std::min(size - static_cast<size_t>(first),
                                static_cast<size_t>(std::ceil(NoteLength(note) * rate)) + 1);

  Rng rng(note.seed);
  // Cents become semitones here. The random draws have a fixed order, drift first and then one
  // seed per oscillator, so moving them changes how a given note seed sounds.
  const double drift = in.drift > 0.0 ? rng.Bipolar() * in.drift / 100.0 : 0.0;
  std::vector<OscState> oscs;
  oscs.reserve(in.osc.size());
  for (const OscSettings& o : in.osc) {
    // A fixed hz replaces the note's pitch, but cents and the later bend still act on it.
    const double base = (o.hz > 0.0 ? o.hz : note.hz * o.ratio) * std::exp2(o.cents / 1200.0);
    // The level falls to 0.001 (-60 dB) after decay seconds: at 22050 Hz a decay of 1 s gives
    // about 0.999687 per sample, and 22050 such steps multiply to 0.001.
    const double decay_mul = o.decay > 0.0 ? std::exp(std::log(0.001) / (o.decay * rate)) : 1.0;
    oscs.push_back({&o, Oscillator(o.wave, o.phase, o.width, o.density / rate, rng.NextU64()), base, decay_mul,
                    1.0, 0.0, CurveCursor(o.fm.index), 0.0});
  }
  std::vector<Filter> filters;
  std::vector<CurveCursor> cutoffs;
  for (const FilterSettings& f : in.filters) {
    filters.emplace_back(f.type, f.q, f.gain_db, f.formants, rate);
    cutoffs.emplace_back(f.cutoff);
  }
  CurveCursor pitch(in.pitch), amp(in.amp);
  // A send set in the instrument wins even when it is 0, which keeps the note out of that bus.
  const double reverb_send = in.reverb.value_or(sends.reverb);
  const double delay_send = in.delay.value_or(sends.delay);
  const double level = in.gain * note.gain;
  // Scales tanh so that an input of 1 still gives 1. With drive 2 the factor is about 1.037, and
  // an input of 0.5 comes out near 0.79.
  const double drive_norm = in.drive > 0.0 ? 1.0 / std::tanh(in.drive) : 1.0;
  const double inv_rate = 1.0 / rate;

  auto control_at = [&](double t) {
    Control c;
    double semis = pitch.Eval(t) + drift;
    if (in.vibrato.cents > 0.0) {
      const double d = in.vibrato.delay;
      // Vibrato waits for delay seconds, then fades in over the same time again: with delay 0.5 it
      // is 0 at 0.5 s, half at 0.75 s and full at 1 s.
      const double fade = d > 0.0 ? std::clamp((t - d) / d, 0.0, 1.0) : 1.0;
      semis += fade * in.vibrato.cents / 100.0 * SineCycles(in.vibrato.rate * t);
    }
    c.bend = std::exp2(semis / 12.0);
    c.gain = in.env.Level(t, note.gate) * amp.Eval(t) * level;
    if (in.tremolo.depth > 0.0) {
      c.gain *= 1.0 - in.tremolo.depth * (0.5 - 0.5 * SineCycles(in.tremolo.rate * t + 0.25));
    }
    return c;
  };

  float* dry = buses.dry.data() + first;
  float* rev = buses.reverb.data() + first;
  float* dly = buses.delay.data() + first;
  Control now = control_at(0.0);
  for (size_t b = 0; b < count; b += kBlock) {
    const size_t n = std::min(kBlock, count - b);
    const double t = static_cast<double>(b) * inv_rate;
    const Control next = control_at(static_cast<double>(b + n) * inv_rate);

    for (size_t k = 0; k < filters.size(); ++k) {
      double hz = cutoffs[k].Eval(t);
      const double kt = in.filters[k].keytrack;
      // With keytrack 1 the cutoff doubles for each octave above middle C; with 0.5 it grows by
      // about 1.41.
      if (kt != 0.0) hz *= std::pow(note.hz * now.bend / kMiddleC, kt);
      filters[k].SetCutoff(hz);
    }
    for (OscState& s : oscs) s.index_now = s.fm_index.Eval(t) * (1.0 / (2.0 * 3.141592653589793));

    const double gain_step = (next.gain - now.gain) / static_cast<double>(n);
    for (size_t j = 0; j < n; ++j) {
      double sum = 0.0;
      for (OscState& s : oscs) {
        const OscSettings& o = *s.settings;
        const double hz = s.base_hz * now.bend;
        const double dt = hz * inv_rate;
        double pm = 0.0;
        if (o.fm.enabled) {
          const double mod_hz = o.fm.hz > 0.0 ? o.fm.hz * now.bend : hz * o.fm.ratio;
          pm = s.index_now * SineCycles(s.fm_phase);
          s.fm_phase += mod_hz * inv_rate;
          s.fm_phase -= std::floor(s.fm_phase);
        }
        // Runs even for a partial that is muted below, so its phase keeps moving and it can return
        // when the pitch bends down.
        const double v = s.osc.Next(dt, pm);
        // Partials above the Nyquist limit would only fold back as noise.
        if (dt < 0.5 || IsNoise(o.wave)) sum += v * o.gain * s.level;
        s.level *= s.decay_mul;
      }
      double y = sum;
      for (Filter& f : filters) y = f.Process(y);
      if (in.drive > 0.0) y = std::tanh(in.drive * y) * drive_norm;
      // Gain follows drive, so the saturation does not thin out as the envelope falls.
      y *= now.gain + gain_step * static_cast<double>(j);

      const size_t i = b + j;
      dry[i] += static_cast<float>(y * in.dry);
      if (reverb_send > 0.0) rev[i] += static_cast<float>(y * reverb_send);
      if (delay_send > 0.0) dly[i] += static_cast<float>(y * delay_send);
    }
    // The next block starts at exactly the gain where this one ended, which keeps the ramp
    // continuous.
    now = next;
  }
}

}  // namespace synth
