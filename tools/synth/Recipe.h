#pragma once
/// What a parsed recipe is: instruments, and the list of notes that play them. Layers and scores both end up
/// as plain timed notes, so one renderer serves sound effects and music alike.
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tools/synth/Curve.h"
#include "tools/synth/Delay.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Reverb.h"

namespace synth {

/// Phase modulation of an oscillator by a sine: index is in radians and may change over the note.
struct FmSettings {
  bool enabled = false;
  double ratio = 1.0;  ///< modulator frequency as a multiple of the oscillator's
  double hz = 0.0;     ///< fixed modulator frequency instead, when above 0
  Curve index = Curve::Constant(1.0);
};

struct OscSettings {
  Wave wave = Wave::Sine;
  double ratio = 1.0;    ///< multiple of the note's frequency
  double hz = 0.0;       ///< fixed frequency instead, when above 0 (still follows the pitch curve)
  double cents = 0.0;    ///< detune
  double gain = 1.0;
  double width = 0.5;    ///< pulse duty cycle
  double decay = 0.0;    ///< seconds for this partial to fall by 60 dB; 0 keeps it steady
  double phase = 0.0;    ///< start phase in cycles
  double density = 300;  ///< crackle impulses per second
  FmSettings fm;
};

struct FilterSettings {
  FilterType type = FilterType::Lowpass;
  Curve cutoff = Curve{{{0.0, 2000.0}}, true};  ///< Hz over the note (for a formant: a frequency multiplier)
  double q = 0.707;
  double gain_db = 0.0;   ///< peak and shelf filters
  double keytrack = 0.0;  ///< 1 makes the cutoff follow the note's pitch fully (from middle C)
  Formants formants;
};

struct Vibrato {
  double rate = 5.0;   ///< Hz
  double cents = 0.0;  ///< depth either side
  double delay = 0.0;  ///< seconds before it starts; it then fades in over the same time
};

struct Tremolo {
  double rate = 4.0;   ///< Hz
  double depth = 0.0;  ///< 0..1 of the level
};

/// A voice definition: what one note of an instrument sounds like.
struct Instrument {
  std::vector<OscSettings> osc{OscSettings{}};
  Envelope env;
  Curve pitch = Curve::Constant(0.0);  ///< semitones over the note
  Curve amp = Curve::Constant(1.0);    ///< level multiplier over the note
  Vibrato vibrato;
  Tremolo tremolo;
  std::vector<FilterSettings> filters;
  double drive = 0.0;  ///< soft saturation amount, 0 clean
  double gain = 1.0;
  double dry = 1.0;    ///< level into the mix without effects
  std::optional<double> reverb;  ///< send level; unset takes the recipe's default
  std::optional<double> delay;   ///< send level; unset takes the recipe's default
  double drift = 0.0;  ///< random detune of each note, cents either side (a worn music box)
};

/// One sounding note. instrument points into Recipe::instruments.
struct NoteEvent {
  const Instrument* instrument = nullptr;
  double start = 0.0;  ///< seconds from the clip's start
  double gate = 0.0;   ///< seconds held before release
  double hz = 440.0;
  double gain = 1.0;
  uint64_t seed = 0;
};

struct Recipe {
  std::string file;
  int rate = 22050;
  double seconds = 0.0;  ///< length of the clip (of one cycle, for loops)
  bool loop = false;     ///< render circularly: what rings past the end sounds again at the start
  uint64_t seed = 1;
  double peak_db = -1.0;
  std::optional<double> rms_db;
  double fade_in = 0.002;
  double fade_out = 0.02;
  std::optional<ReverbSettings> reverb;
  std::optional<DelaySettings> delay;
  std::vector<FilterSettings> master_filters;
  std::deque<Instrument> instruments;  ///< deque: notes keep pointers into it
  std::vector<NoteEvent> notes;
};

inline double MidiToHz(double midi) {
  return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

}  // namespace synth
