#pragma once
/// Layers: the sound-effect way of placing notes, in seconds.
///
///   "layers": [ { "voice": "bell", "at": 0.1, "dur": 0.3, "note": "E6", "gain": 0.5,
///                 "repeat": { "count": 5, "every": 0.07, "accelerate": 0.8, "jitter": 0.01,
///                             "pitch_step": -1, "pitch_jitter": 0.5, "gain_step": 0.7, "gain_jitter": 0.3 } } ]
///
/// voice is an instrument name or an inline instrument; with overrides it; note is a name or MIDI number and
/// freq a frequency in Hz (A4 when neither); dur defaults to the rest of the clip. repeat places count copies,
/// every seconds apart (each gap multiplied by accelerate), shifting pitch and level per copy and jittering
/// time (seconds, later only), pitch (semitones either side) and level (fraction, quieter only).
#include <cstdint>

namespace synth {

class InstrumentLibrary;
class JsonNode;
struct Recipe;

/// Appends the notes of every layer to recipe.notes; recipe.seconds must already be known.
void ReadLayers(const JsonNode& node, InstrumentLibrary& library, Recipe& recipe, uint64_t seed);

}  // namespace synth
