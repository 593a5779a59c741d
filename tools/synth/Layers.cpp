/*
 * Turns each entry of a "layers" array into one or more NoteEvents appended to recipe.notes. A
 * layer's voice, timing, pitch and gain are read and checked first, then an optional repeat block,
 * and a single loop places the copies; without repeat it runs once. Randomness comes from a
 * generator seeded per layer, so the same recipe and seed give the same notes. recipe.seconds and
 * recipe.loop are both read here and must be set beforehand.
 */
#include "tools/synth/Layers.h"

#include <cmath>
#include <string>

#include "tools/synth/InstrumentLibrary.h"
#include "tools/synth/JsonNode.h"
#include "tools/synth/Pattern.h"
#include "tools/synth/Random.h"
#include "tools/synth/Recipe.h"

namespace synth {

namespace {

// Returns a MIDI pitch that may be fractional. Frequencies go through 69 + 12 log2(f / 440): 440
// Hz gives 69, 220 Hz gives 57, and 1 Hz about -36.4, so this path is not confined to 0..127.
double ReadPitch(const JsonNode& layer) {
  if (layer.Has("note") && layer.Has("freq")) layer.Get("freq").Fail("a layer has either \"note\" or \"freq\"");
  if (const auto note = layer.Find("note")) {
    if (note->IsNumber()) return note->Number(0.0, 127.0);
    int midi = 0;
    if (!ParseNoteName(note->String(), midi)) note->Fail("\"" + note->String() + "\" is not a note (like C4 or F#3)");
    return midi;
  }
  if (const auto freq = layer.Find("freq")) return 69.0 + 12.0 * std::log2(freq->Number(1.0, 20000.0) / 440.0);
  return 69.0;
}

}  // namespace

void ReadLayers(const JsonNode& node, InstrumentLibrary& library, Recipe& recipe, uint64_t seed) {
  node.ExpectArray();
  for (size_t i = 0; i < node.Size(); ++i) {
    const JsonNode layer = node.At(i);
    layer.ExpectObject({"voice", "with", "at", "dur", "note", "freq", "gain", "repeat"});
    const Instrument* instrument = library.Voice(layer.Get("voice"), layer.Find("with"));
    const double at = layer.Number("at", 0.0, 0.0, 3600.0);
    // Runs before dur is read, so the default length, the rest of the clip, is above zero.
    if (at >= recipe.seconds) layer.Get("at").Fail("the layer starts after the clip's end");
    const double dur = layer.Number("dur", recipe.seconds - at, 0.0, 3600.0);
    const double midi = ReadPitch(layer);
    const double gain = layer.Number("gain", 1.0, 0.0, 16.0);

    int count = 1;
    double every = 0.0, accelerate = 1.0, jitter = 0.0, pitch_step = 0.0, pitch_jitter = 0.0;
    double gain_step = 1.0, gain_jitter = 0.0;
    if (const auto rep = layer.Find("repeat")) {
      rep->ExpectObject({"count", "every", "accelerate", "jitter", "pitch_step", "pitch_jitter", "gain_step",
                         "gain_jitter"});
      count = rep->Get("count").Integer(1, 10000);
      every = rep->Number("every", 0.0, 0.0, 600.0);
      accelerate = rep->Number("accelerate", 1.0, 0.05, 20.0);
      jitter = rep->Number("jitter", 0.0, 0.0, 10.0);
      pitch_step = rep->Number("pitch_step", 0.0, -48.0, 48.0);
      pitch_jitter = rep->Number("pitch_jitter", 0.0, 0.0, 48.0);
      gain_step = rep->Number("gain_step", 1.0, 0.0, 4.0);
      gain_jitter = rep->Number("gain_jitter", 0.0, 0.0, 1.0);
    }

    // The layer's index goes into the seed, so changing one layer's repeat count leaves the draws
    // of the others alone, while inserting a layer changes those after it.
    Rng rng(MixSeed(seed, 0x1A7E5 + i));
    double t = at, gap = every, level = gain;
    for (int k = 0; k < count; ++k) {
      NoteEvent ev;
      ev.instrument = instrument;
      // Jitter moves only this copy's start; t stays on the unjittered grid, so offsets do not add
      // up. A draw happens only when its jitter is on, so switching one on also changes the later
      // draws, note seeds included.
      ev.start = t + (jitter > 0.0 ? rng.Unit() * jitter : 0.0);
      ev.gate = dur;
      ev.hz = MidiToHz(midi + pitch_step * k + (pitch_jitter > 0.0 ? rng.Bipolar() * pitch_jitter : 0.0));
      ev.gain = level * (gain_jitter > 0.0 ? 1.0 - gain_jitter * rng.Unit() : 1.0);
      ev.seed = rng.NextU64();
      // A looping recipe keeps copies that start past the clip's end; otherwise they are dropped,
      // after their random draws are made.
      if (ev.start < recipe.seconds || recipe.loop) recipe.notes.push_back(ev);
      // The first gap is used before it is scaled: at 0.1, every 0.07 and accelerate 0.8 give
      // starts of 0.1, 0.17, 0.226 and 0.2708.
      t += gap;
      gap *= accelerate;
      level *= gain_step;
    }
  }
}

}  // namespace synth
