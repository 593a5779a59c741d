/*
 * Works in two passes. The first reads the score into section and part plans timed in beats; the
 * second walks the form and appends one NoteEvent per pitch to recipe.notes, timed in seconds. A
 * section is parsed once however often the form plays it. All random values come from one
 * generator in playing order, so adding a note or part also changes the values drawn for
 * everything after it.
 */
#include "tools/synth/Score.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/synth/InstrumentLibrary.h"
#include "tools/synth/JsonNode.h"
#include "tools/synth/Pattern.h"
#include "tools/synth/Random.h"
#include "tools/synth/Recipe.h"

namespace synth {

namespace {

// Units differ: offset is in beats, strum and humanize are in seconds, transpose is in semitones,
// and legato multiplies the written length.
struct PartPlan {
  const Instrument* instrument = nullptr;
  Pattern pattern;
  double gain = 1.0;
  double transpose = 0.0;
  double legato = 1.0;
  double strum = 0.0;
  double humanize = 0.0;
  double offset = 0.0;
  Curve swell = Curve::Constant(1.0);
};

struct SectionPlan {
  std::vector<PartPlan> parts;
  double beats = 0.0;
  double transpose = 0.0;
  double gain = 1.0;
};

PartPlan ReadPart(const JsonNode& node, InstrumentLibrary& library, double meter) {
  node.ExpectObject({"inst", "with", "notes", "gain", "transpose", "legato", "strum", "humanize", "swell", "offset"});
  PartPlan p;
  p.instrument = library.Voice(node.Get("inst"), node.Find("with"));
  p.pattern = ParsePattern(node.Get("notes"), meter);
  p.gain = node.Number("gain", p.gain, 0.0, 16.0);
  p.transpose = node.Number("transpose", p.transpose, -48.0, 48.0);
  p.legato = node.Number("legato", p.legato, 0.01, 4.0);
  p.strum = node.Number("strum", p.strum, 0.0, 1.0);
  p.humanize = node.Number("humanize", p.humanize, 0.0, 0.2);
  p.offset = node.Number("offset", p.offset, 0.0, 10000.0);
  if (const auto swell = node.Find("swell")) p.swell = ReadCurve(*swell, 0.0, 16.0, false);
  return p;
}

// whole is true for a named section. It is false when the score node itself serves as the only
// section, and transpose and gain are then left at their neutral values.
SectionPlan ReadSection(const JsonNode& node, InstrumentLibrary& library, double meter, bool whole) {
  SectionPlan s;
  const JsonNode parts = node.Get("parts");
  parts.ExpectArray();
  if (parts.Size() == 0) parts.Fail("a section needs at least one part");
  double longest = 0.0;
  for (size_t i = 0; i < parts.Size(); ++i) {
    s.parts.push_back(ReadPart(parts.At(i), library, meter));
    // A part's offset counts towards its length, so a late entry can lengthen the section.
    longest = std::max(longest, s.parts.back().offset + s.parts.back().pattern.beats);
  }
  if (whole) {
    s.transpose = node.Number("transpose", 0.0, -48.0, 48.0);
    s.gain = node.Number("gain", 1.0, 0.0, 16.0);
  }
  if (const auto bars = node.Find("bars")) {
    if (meter <= 0.0) bars->Fail("\"bars\" needs the score's \"meter\"");
    s.beats = bars->Integer(1, 10000) * meter;
    for (size_t i = 0; i < s.parts.size(); ++i) {
      const double len = s.parts[i].offset + s.parts[i].pattern.beats;
      // The small tolerance absorbs rounding from adding up fractional beats.
      if (len > s.beats + 1e-6) {
        parts.At(i).Get("notes").Fail("part lasts " + FormatNumber(len / meter) + " bars, longer than the section's " +
                                      FormatNumber(s.beats / meter));
      }
    }
  } else {
    // Rounds up to whole bars so the next section starts on a bar line: 9 beats in a meter of 4
    // become 12. Subtracting 1e-9 keeps a sum a hair over 8 beats from gaining a third bar.
    s.beats = meter > 0.0 ? std::ceil(longest / meter - 1e-9) * meter : longest;
  }
  if (s.beats <= 0.0) node.Fail("section has no length");
  return s;
}

}  // namespace

ScoreResult ReadScore(const JsonNode& node, InstrumentLibrary& library, Recipe& recipe, uint64_t seed) {
  node.ExpectObject({"tempo", "meter", "sections", "parts", "bars", "form"});
  ScoreResult result;
  result.tempo = node.Get("tempo").Number(10.0, 400.0);
  const double meter = node.Number("meter", 0.0, 0.0, 64.0);
  const double spb = 60.0 / result.tempo;

  std::map<std::string, SectionPlan> sections;
  std::vector<std::string> order;
  if (const auto sec = node.Find("sections")) {
    if (node.Has("parts")) node.Get("parts").Fail("a score has either \"sections\" or \"parts\", not both");
    if (!sec->IsObject() || sec->Value().empty()) sec->Fail("expected an object of named sections");
    for (const auto& [name, value] : sec->Value().items()) {
      const JsonNode s = sec->Get(name);
      s.ExpectObject({"parts", "bars", "transpose", "gain"});
      sections[name] = ReadSection(s, library, meter, true);
      order.push_back(name);
    }
  } else {
    sections[""] = ReadSection(node, library, meter, false);
    order.push_back("");
  }

  struct Entry {
    const SectionPlan* section;
    double transpose;
    double gain;
  };
  std::vector<Entry> form;
  if (const auto f = node.Find("form")) {
    f->ExpectArray();
    if (f->Size() == 0) f->Fail("the form is empty");
    for (size_t i = 0; i < f->Size(); ++i) {
      const JsonNode e = f->At(i);
      std::string name;
      double transpose = 0.0, gain = 1.0;
      if (e.IsString()) {
        name = e.String();
      } else {
        e.ExpectObject({"section", "transpose", "gain"});
        name = e.Get("section").String();
        transpose = e.Number("transpose", 0.0, -48.0, 48.0);
        gain = e.Number("gain", 1.0, 0.0, 16.0);
      }
      const auto it = sections.find(name);
      if (it == sections.end()) e.Fail("no section named \"" + name + "\"");
      // Pointers into a std::map stay valid, and the map is complete by now. Repeated names share
      // one plan, and the entry carries its own transpose and gain.
      form.push_back({&it->second, transpose, gain});
    }
  } else {
    // Without a form there is no stated playing order, so only a single section can be accepted.
    if (sections.size() > 1) node.Fail("a score with several sections needs a \"form\"");
    form.push_back({&sections.begin()->second, 0.0, 1.0});
  }

  Rng rng(MixSeed(seed, 0x5C04E));
  double beat = 0.0;
  for (const Entry& entry : form) {
    const SectionPlan& s = *entry.section;
    // Parts of a section all start from the same beat and are appended one after another, so
    // recipe.notes is not sorted by time.
    for (const PartPlan& part : s.parts) {
      for (const PatternNote& n : part.pattern.notes) {
        const double at_beat = part.offset + n.beat;
        // The swell is read at the beat counted from the section's start, so it begins afresh each
        // time the section plays.
        const double level = n.velocity * part.gain * s.gain * entry.gain * part.swell.Eval(at_beat);
        // Drawn once per chord so its pitches stay together. It only ever delays, which keeps the
        // first note from starting before zero.
        const double late = part.humanize > 0.0 ? rng.Unit() * part.humanize : 0.0;
        for (size_t k = 0; k < n.midi.size(); ++k) {
          NoteEvent ev;
          ev.instrument = part.instrument;
          const double strum = part.strum * static_cast<double>(k);
          ev.start = (beat + at_beat) * spb + late + strum;
          // Later pitches of a strummed chord are held for less time so that all end together. For
          // 2 beats at 120 BPM with a strum of 0.03, the third pitch starts 0.06 s late and is
          // held 0.94 s. The minimum of 0.01 s keeps the gate positive when the strum outlasts the
          // note.
          ev.gate = std::max(0.01, n.beats * part.legato * spb - strum);
          // Transpositions add up in semitones: C4 with 12 from the part, -2 from the section and
          // 2 from the form entry sounds as 72, about 523 Hz.
          ev.hz = MidiToHz(n.midi[k] + part.transpose + s.transpose + entry.transpose);
          ev.gain = level;
          ev.seed = rng.NextU64();
          recipe.notes.push_back(ev);
        }
      }
    }
    // Advances by the section's planned length, not by its last note, so trailing rests and
    // filled-up bars keep their time.
    beat += s.beats;
  }
  result.seconds = beat * spb;
  return result;
}

}  // namespace synth
