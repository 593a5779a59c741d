#pragma once
/// The note language of scores. A pattern is a line of tokens:
///   C4:1  F#3:0.5  Bb5  60:2     a note (name or MIDI number) and its length in beats; the length carries on
///   [C3 G3 E4]:4                 a chord
///   r:2                          a rest
///   ppp pp p mp mf f ff          dynamics, kept until the next mark
///   ( ... )x4                    a repeated group
///   |                            a bar line: checked to fall on a bar boundary when the meter is known
#include <string>
#include <string_view>
#include <vector>

namespace synth {

class JsonNode;

struct PatternNote {
  double beat = 0.0;        ///< start, from the pattern's start
  double beats = 1.0;       ///< length
  std::vector<int> midi;    ///< one note, or a chord
  double velocity = 0.7;
};

struct Pattern {
  std::vector<PatternNote> notes;
  double beats = 0.0;  ///< total length, rests included
};

/// Reads "C4", "f#3", "Eb-1" or "60" into a MIDI number (C4 = 60). Returns false on anything else.
bool ParseNoteName(std::string_view text, int& midi);

/// Parses node: one pattern string, or an array of strings read as consecutive lines (lengths and dynamics
/// carry on from line to line). meter is beats per bar, 0 when bar lines are not checked. Errors name the
/// line's JSON path and the column of the bad token.
Pattern ParsePattern(const JsonNode& node, double meter);

}  // namespace synth
