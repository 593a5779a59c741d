/*
 * Fills instrument settings from JSON, with a permitted range for each number. ReadInstrument
 * works on top of what its target already holds, which is how "like" and "with" adjust an existing
 * instrument: scalar fields fall back to their current value, while oscillator and filter lists
 * are replaced whole. ReadOsc and ReadFilter start each list entry from default settings instead.
 */
#include "tools/synth/InstrumentReader.h"

#include "tools/synth/JsonNode.h"
#include "tools/synth/Recipe.h"

namespace synth {

namespace {

constexpr double kMaxHz = 20000.0;

OscSettings ReadOsc(const JsonNode& node) {
  OscSettings o;
  // A bare string is shorthand for an oscillator with that wave and defaults for the rest.
  if (node.IsString()) {
    if (!WaveFromName(node.String(), o.wave)) {
      node.Fail("unknown wave \"" + node.String() +
                "\" (expected sine, triangle, saw, square, pulse, noise, pink, brown or crackle)");
    }
    return o;
  }
  node.ExpectObject({"wave", "ratio", "hz", "cents", "gain", "width", "decay", "phase", "density", "fm"});
  if (const auto w = node.Find("wave")) {
    if (!WaveFromName(w->String(), o.wave)) {
      w->Fail("unknown wave \"" + w->String() +
              "\" (expected sine, triangle, saw, square, pulse, noise, pink, brown or crackle)");
    }
  }
  o.ratio = node.Number("ratio", o.ratio, 0.001, 64.0);
  o.hz = node.Number("hz", o.hz, 0.0, kMaxHz);
  o.cents = node.Number("cents", o.cents, -2400.0, 2400.0);
  o.gain = node.Number("gain", o.gain, 0.0, 16.0);
  o.width = node.Number("width", o.width, 0.01, 0.99);
  o.decay = node.Number("decay", o.decay, 0.0, 600.0);
  o.phase = node.Number("phase", o.phase, 0.0, 1.0);
  o.density = node.Number("density", o.density, 0.0, 22050.0);
  if (const auto fm = node.Find("fm")) {
    fm->ExpectObject({"ratio", "hz", "index"});
    // The presence of "fm" switches modulation on, even if the object is empty and every setting
    // stays at its default.
    o.fm.enabled = true;
    o.fm.ratio = fm->Number("ratio", o.fm.ratio, 0.001, 64.0);
    o.fm.hz = fm->Number("hz", o.fm.hz, 0.0, kMaxHz);
    // Linear rather than geometric, since an index may start from or fall to 0.
    if (const auto index = fm->Find("index")) o.fm.index = ReadCurve(*index, 0.0, 100.0, false);
  }
  return o;
}

FilterSettings ReadFilter(const JsonNode& node) {
  node.ExpectObject({"type", "cutoff", "q", "gain_db", "keytrack", "vowel"});
  FilterSettings f;
  const JsonNode type = node.Get("type");
  if (!FilterTypeFromName(type.String(), f.type)) {
    type.Fail("unknown filter \"" + type.String() +
              "\" (expected lowpass, highpass, bandpass, notch, peak, lowshelf, highshelf, lowpass1, "
              "highpass1 or formant)");
  }
  // For a formant filter the cutoff is a factor on the vowel's frequencies, so it is optional,
  // defaults to 1 and ranges from 0.1 to 4; a value of 2 moves a 950 Hz band to 1900 Hz. For other
  // types it is a frequency in Hz and has to be given.
  if (f.type == FilterType::Formant) {
    const JsonNode vowel = node.Get("vowel");
    if (!FormantsFromName(vowel.String(), f.formants)) vowel.Fail("unknown vowel (expected a, e, i, o, u or h)");
    f.cutoff = Curve{{{0.0, 1.0}}, true};
    if (const auto c = node.Find("cutoff")) f.cutoff = ReadCurve(*c, 0.1, 4.0, true);
  } else {
    // A vowel would have no effect on these types, so it is reported instead of being ignored.
    if (node.Has("vowel")) node.Get("vowel").Fail("only a formant filter has a vowel");
    if (const auto c = node.Find("cutoff")) f.cutoff = ReadCurve(*c, 5.0, kMaxHz, true);
    else node.Fail("missing required field \"cutoff\" (Hz)");
  }
  f.q = node.Number("q", f.q, 0.05, 60.0);
  f.gain_db = node.Number("gain_db", f.gain_db, -48.0, 48.0);
  f.keytrack = node.Number("keytrack", f.keytrack, -2.0, 2.0);
  return f;
}

}  // namespace

void ReadFilters(const JsonNode& node, std::vector<FilterSettings>& into) {
  // The new chain replaces the old one, in array order. An empty array is accepted and leaves no
  // filters, which lets a derived instrument drop inherited ones.
  into.clear();
  if (node.IsArray()) {
    for (size_t i = 0; i < node.Size(); ++i) into.push_back(ReadFilter(node.At(i)));
  } else {
    into.push_back(ReadFilter(node));
  }
}

void ReadInstrument(const JsonNode& node, Instrument& into) {
  // "like" is accepted but not read here; InstrumentLibrary has already copied the base into the
  // target.
  node.ExpectObject({"like", "osc", "env", "pitch", "amp", "vibrato", "tremolo", "filter", "drive", "gain", "dry",
                     "reverb", "delay", "drift"});
  if (const auto osc = node.Find("osc")) {
    // Oscillators are not merged: one new entry replaces all inherited ones. Unlike filters, an
    // empty list is refused.
    into.osc.clear();
    if (osc->IsArray()) {
      if (osc->Size() == 0) osc->Fail("an instrument needs at least one oscillator");
      for (size_t i = 0; i < osc->Size(); ++i) into.osc.push_back(ReadOsc(osc->At(i)));
    } else {
      into.osc.push_back(ReadOsc(*osc));
    }
  }
  if (const auto env = node.Find("env")) {
    env->ExpectObject({"a", "d", "s", "r"});
    // Envelope fields do merge: giving only "r" changes the release and keeps the inherited
    // attack, decay and sustain. Vibrato and tremolo work the same way.
    into.env.attack = env->Number("a", into.env.attack, 0.0, 120.0);
    into.env.decay = env->Number("d", into.env.decay, 0.0, 120.0);
    into.env.sustain = env->Number("s", into.env.sustain, 0.0, 1.0);
    into.env.release = env->Number("r", into.env.release, 0.0, 120.0);
  }
  // A curve is replaced as a whole, so new points never mix with inherited ones.
  if (const auto pitch = node.Find("pitch")) into.pitch = ReadCurve(*pitch, -96.0, 96.0, false);
  if (const auto amp = node.Find("amp")) into.amp = ReadCurve(*amp, 0.0, 16.0, false);
  if (const auto vib = node.Find("vibrato")) {
    vib->ExpectObject({"rate", "cents", "delay"});
    into.vibrato.rate = vib->Number("rate", into.vibrato.rate, 0.0, 60.0);
    into.vibrato.cents = vib->Number("cents", into.vibrato.cents, 0.0, 1200.0);
    into.vibrato.delay = vib->Number("delay", into.vibrato.delay, 0.0, 60.0);
  }
  if (const auto trem = node.Find("tremolo")) {
    trem->ExpectObject({"rate", "depth"});
    into.tremolo.rate = trem->Number("rate", into.tremolo.rate, 0.0, 200.0);
    into.tremolo.depth = trem->Number("depth", into.tremolo.depth, 0.0, 1.0);
  }
  if (const auto filter = node.Find("filter")) ReadFilters(*filter, into.filters);
  into.drive = node.Number("drive", into.drive, 0.0, 50.0);
  into.gain = node.Number("gain", into.gain, 0.0, 16.0);
  into.dry = node.Number("dry", into.dry, 0.0, 4.0);
  // Both sends are assigned only when their key is present; otherwise they stay exactly as the
  // target had them.
  if (const auto r = node.Find("reverb")) into.reverb = r->Number(0.0, 4.0);
  if (const auto d = node.Find("delay")) into.delay = d->Number(0.0, 4.0);
  into.drift = node.Number("drift", into.drift, 0.0, 200.0);
}

}  // namespace synth
