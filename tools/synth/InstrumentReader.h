#pragma once
/// Reads a voice definition from a recipe. Only the fields present are read, so the same function builds an
/// instrument from scratch and applies a part's "with" overrides on top of a copy.
///
///   "osc":     "sine" | {wave, ratio, hz, cents, gain, width, decay, phase, density, fm: {ratio, hz, index}} | [..]
///   "env":     {a, d, s, r}                  seconds, sustain 0..1
///   "pitch":   semitones, number or [[t, v], ..]      "amp": level, number or [[t, v], ..]
///   "vibrato": {rate, cents, delay}          "tremolo": {rate, depth}
///   "filter":  {type, cutoff, q, gain_db, keytrack, vowel} | [..]   cutoff in Hz, number or [[t, hz], ..]
///              (for a formant filter, a multiplier of the vowel's frequencies; keytrack moves it with the note)
///   "drive", "gain", "dry", "reverb", "delay" (send levels), "drift" (cents of random detune per note)

#include <vector>

namespace synth {

class JsonNode;
struct FilterSettings;
struct Instrument;

/// Applies node's fields to into; "like" is left to the caller (the instrument library resolves it).
void ReadInstrument(const JsonNode& node, Instrument& into);

/// Reads one filter or an array of them (used by voices and by the master chain).
void ReadFilters(const JsonNode& node, std::vector<FilterSettings>& into);

}  // namespace synth
