// The score language: what a line of notes turns into, and how a wrong one is reported.
#include <gtest/gtest.h>

#include <memory>

#include "tools/synth/JsonNode.h"
#include "tools/synth/Pattern.h"
#include "tools/synth/RecipeError.h"

namespace {

// Wraps the value in a node that claims to be score.json at /notes, which is why the error cases
// below expect that file name and paths under it. The default meter of 0 switches bar-line
// checking off.
synth::Pattern Parse(const nlohmann::json& value, double meter = 0.0) {
  const synth::JsonNode node(value, std::make_shared<const std::string>("score.json"), "/notes");
  return synth::ParsePattern(node, meter);
}

// One sounding event: its start, its length and the keys struck together, so a chord is a single
// entry. Rests produce no entry and show only in the gap they leave.
struct Expect {
  double beat;
  double beats;
  std::vector<int> midi;
};

struct PatternCase {
  const char* text;
  std::vector<Expect> notes;
  double total;
};

TEST(Pattern, NotesChordsRestsAndGroupsLandOnTheirBeats) {
  // A length stays in force until the next one. In the first line D4 inherits 1 and F#4 inherits
  // 1/2, giving starts 0, 1, 2 and 2.5 and a total of 3. The octave belongs to the letter, so an
  // accidental can cross it: Cb5 is 72 - 1 = 71.
  const PatternCase cases[] = {
      {"C4:1 D4 E4:1/2 F#4", {{0, 1, {60}}, {1, 1, {62}}, {2, 0.5, {64}}, {2.5, 0.5, {66}}}, 3.0},
      {"Bb3:2 r:1 60:0.5", {{0, 2, {58}}, {3, 0.5, {60}}}, 3.5},
      {"[C3 G3 E4]:4 r", {{0, 4, {48, 55, 64}}}, 8.0},
      {"(A4:1/2 B4)x3 C5:1", {{0, .5, {69}}, {.5, .5, {71}}, {1, .5, {69}}, {1.5, .5, {71}}, {2, .5, {69}}, {2.5, .5, {71}}, {3, 1, {72}}}, 4.0},
      {"((C4:1)x2 D4)x2", {{0, 1, {60}}, {1, 1, {60}}, {2, 1, {62}}, {3, 1, {60}}, {4, 1, {60}}, {5, 1, {62}}}, 6.0},
      {"E#4:3/2 Cb5 B#-1:1", {{0, 1.5, {65}}, {1.5, 1.5, {71}}, {3, 1, {12}}}, 4.0},
      {"r:4", {}, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const synth::Pattern p = Parse(c.text);
    // Must be fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(p.notes.size(), c.notes.size());
    for (size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_DOUBLE_EQ(p.notes[i].beat, c.notes[i].beat) << "note " << i;
      EXPECT_DOUBLE_EQ(p.notes[i].beats, c.notes[i].beats) << "note " << i;
      EXPECT_EQ(p.notes[i].midi, c.notes[i].midi) << "note " << i;
    }
    EXPECT_DOUBLE_EQ(p.beats, c.total);
  }
}

TEST(Pattern, DynamicsAndLengthsCarryOnAcrossLines) {
  // C4 and D4 take beats 0 to 4, E4 inherits 2 beats and F4 adds 1, so the total is 7. The array
  // is one continuous phrase, not voices that start together.
  const synth::Pattern p = Parse(nlohmann::json::array({"pp C4:2 D4", "E4 ff F4:1"}));
  ASSERT_EQ(p.notes.size(), 4u);
  EXPECT_DOUBLE_EQ(p.notes[2].beat, 4.0);
  EXPECT_DOUBLE_EQ(p.notes[2].beats, 2.0);  // the length from the line before
  EXPECT_EQ(p.notes[2].velocity, p.notes[0].velocity);
  EXPECT_GT(p.notes[3].velocity, p.notes[2].velocity);
  EXPECT_DOUBLE_EQ(p.beats, 7.0);
}

TEST(Pattern, BarLinesAreCheckedAgainstTheMeter) {
  // The bar line inside the group is met on both passes, at beats 9 and 12, so repeats have to be
  // counted before checking.
  EXPECT_NO_THROW(Parse("C4:1 D4 E4 | F4:3 | (G4:1 A4 B4 |)x2", 3.0));
  EXPECT_NO_THROW(Parse("C4:1 D4 | E4", 0.0));  // no meter, nothing to check
}

// An empty says marks a text that must parse without error; path is the JSON pointer expected
// otherwise.
struct BadCase {
  nlohmann::json text;
  double meter;
  std::string path;
  std::string says;
};

TEST(Pattern, MistakesNameTheLineTheColumnAndWhatWasWanted) {
  // Columns count from 1 and restart on each line, while beats run on: "C4:3 |" ends at beat 3,
  // then D4:2 puts the next bar line at column 6 and beat 5, which is no multiple of 3.
  const BadCase cases[] = {
      {"C4:1 H4", 0, "/notes", "column 6: \"H4\" is not a note"},
      {"C4:0", 0, "/notes", "\"0\" is not a length"},
      {"C4:x", 0, "/notes", "\"x\" is not a length"},
      {"[C4 E4", 0, "/notes", "never closed"},
      {"[C4 Q4]:1", 0, "/notes", "\"Q4\" is not a note"},
      {"(C4 D4", 0, "/notes", "never closed"},
      {"C4 )x2", 0, "/notes", "without a matching"},
      {"(C4)", 0, "/notes", "\")xN\""},
      {"(C4)x0", 0, "/notes", "at least once"},
      {"C8:1 C4", 0, "/notes", ""},  // C8 is MIDI 108: fine
      {nlohmann::json::array({"C4:3 |", "D4:2 | E4:1"}), 3, "/notes/1", "column 6: the bar line at beat 5"},
      {nlohmann::json::array({"C4", 5}), 0, "/notes/1", "expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.dump());
    if (c.says.empty()) {
      EXPECT_NO_THROW(Parse(c.text, c.meter));
      continue;
    }
    try {
      Parse(c.text, c.meter);
      ADD_FAILURE() << "no error";
    } catch (const synth::RecipeError& e) {
      EXPECT_EQ(e.File(), "score.json");
      EXPECT_EQ(e.Path(), c.path);
      EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(Pattern, NoteNames) {
  const struct { const char* name; int midi; } good[] = {
      {"C4", 60}, {"A4", 69}, {"c#4", 61}, {"Db4", 61}, {"bb3", 58}, {"C-1", 0}, {"G9", 127}, {"127", 127}, {"0", 0}};
  for (const auto& g : good) {
    // Starts at -1, which no valid note gives, so a success that leaves the output unwritten is
    // caught too.
    int midi = -1;
    EXPECT_TRUE(synth::ParseNoteName(g.name, midi)) << g.name;
    EXPECT_EQ(midi, g.midi) << g.name;
  }
  // G#9 would be 128 and Cb-1 would be -1, one step outside 0 to 127 on either side.
  for (const char* bad : {"", "H4", "C", "C44", "128", "G#9", "Cb-1", "C4x", "#4"}) {
    int midi = -1;
    EXPECT_FALSE(synth::ParseNoteName(bad, midi)) << bad;
  }
}

}  // namespace
