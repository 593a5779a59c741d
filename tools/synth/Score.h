#pragma once
/// Scores: music written as sections of parts, played in the order of a form.
///
///   "score": {
///     "tempo": 72, "meter": 3,
///     "sections": { "A": { "bars": 8, "parts": [ { "inst": "celesta", "notes": "E5:1 G5 B5 | ..." } ] } },
///     "form": ["A", "B", {"section": "A", "transpose": 2}]
///   }
///
/// A part: inst (name or inline instrument), with (overrides), notes (pattern or lines of patterns), gain,
/// transpose (semitones), legato (fraction of each length held), strum (seconds between chord notes),
/// humanize (seconds of random lateness), swell (gain curve over the section's beats), offset (beats).
/// A section: parts, bars (checked), transpose, gain. With a single section "form" may be left out, and with
/// no sections a score may hold "parts" directly.
#include <cstdint>

namespace synth {

class InstrumentLibrary;
class JsonNode;
struct Recipe;

struct ScoreResult {
  double seconds = 0.0;  ///< length of the whole form
  double tempo = 0.0;    ///< beats per minute
};

/// Appends the score's notes to recipe.notes. seed makes humanize and instrument drift reproducible.
ScoreResult ReadScore(const JsonNode& node, InstrumentLibrary& library, Recipe& recipe, uint64_t seed);

}  // namespace synth
