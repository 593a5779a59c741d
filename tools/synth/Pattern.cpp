/*
 * Parses a compact text notation for notes into a Pattern of timed notes, in two stages. The Lexer
 * turns one string into a tree of Tokens, with repeated groups as nested children, and reports
 * syntax errors by column. Expand then walks the tree with a running State, unrolling groups,
 * assigning beats and checking bar lines. ParsePattern runs both on each string and keeps one
 * State throughout, so later strings continue where earlier ones stopped.
 */
#include "tools/synth/Pattern.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "tools/synth/JsonNode.h"

namespace synth {

namespace {

// Which fields matter depends on kind: midi for notes (several make a chord), beats for notes and
// rests, velocity for dynamics, children and count for groups. column is zero-based and kept for
// errors found during expansion.
struct Token {
  enum class Kind { Note, Rest, Dynamic, Bar, Group } kind = Kind::Note;
  std::vector<int> midi;
  double beats = -1.0;  // -1: keep the current length
  double velocity = 0.0;
  std::vector<Token> children;
  int count = 1;
  size_t column = 0;
};

// What carries from one token to the next: position in beats, plus the length and loudness that
// hold until changed.
struct State {
  double beat = 0.0;
  double length = 1.0;
  double velocity = 0.7;
};

// Accepts a decimal or a fraction, so "1.5" and "3/2" both give 1.5. The whole text must be used
// up and the result must be above zero. out may be overwritten even when this returns false.
bool ParseLength(std::string_view s, double& out) {
  if (s.empty()) return false;
  const auto slash = s.find('/');
  auto number = [](std::string_view t, double& v) {
    if (t.empty()) return false;
    std::string copy(t);
    char* end = nullptr;
    v = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(v);
  };
  if (slash == std::string_view::npos) return number(s, out) && out > 0.0;
  double a = 0, b = 0;
  if (!number(s.substr(0, slash), a) || !number(s.substr(slash + 1), b) || b <= 0.0) return false;
  out = a / b;
  return out > 0.0;
}

bool ParseDynamic(std::string_view s, double& out) {
  static constexpr struct { std::string_view name; double level; } kMarks[] = {
      {"ppp", 0.16}, {"pp", 0.25}, {"p", 0.36}, {"mp", 0.5}, {"mf", 0.65}, {"f", 0.82}, {"ff", 1.0}};
  for (const auto& m : kMarks) {
    if (m.name == s) {
      out = m.level;
      return true;
    }
  }
  return false;
}

// Holds views and references only: the text and the node must outlive the lexer.
class Lexer {
 public:
  Lexer(std::string_view text, const JsonNode& node) : text_(text), node_(node) {}

  std::vector<Token> ReadAll() { return ReadUntil(false); }

 private:
  [[noreturn]] void Fail(size_t column, const std::string& what) const {
    node_.Fail("column " + std::to_string(column + 1) + ": " + what);
  }

  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  // Reads up to a space, bracket or bar line without consuming it, so "C4|D4" splits without
  // spaces. The result is empty when the next character is already one of those.
  std::string_view Word() {
    const size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) && text_[pos_] != '[' &&
           text_[pos_] != ']' && text_[pos_] != '(' && text_[pos_] != ')' && text_[pos_] != '|') {
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  // Splits "E4:1.5" into note and length; the length is optional.
  void SplitLength(std::string_view word, size_t column, std::string_view& head, double& beats) const {
    const auto colon = word.find(':');
    head = word.substr(0, colon);
    // -1 means no length was written; "E4:" is different, as its empty length is an error.
    beats = -1.0;
    if (colon == std::string_view::npos) return;
    const auto len = word.substr(colon + 1);
    if (!ParseLength(len, beats)) Fail(column, "\"" + std::string(len) + "\" is not a length in beats");
  }

  // Calls itself for each "(" and returns at the matching ")xN". Only the outermost call may end
  // at the end of the text.
  std::vector<Token> ReadUntil(bool in_group) {
    std::vector<Token> tokens;
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size()) {
        if (in_group) Fail(group_start_, "group opened here is never closed with \")xN\"");
        return tokens;
      }
      const size_t column = pos_;
      const char c = text_[pos_];
      if (c == '|') {
        ++pos_;
        Token t;
        t.kind = Token::Kind::Bar;
        t.column = column;
        tokens.push_back(t);
      } else if (c == '(') {
        ++pos_;
        // Saved and restored around the nested call so that an unclosed group is reported at its
        // own bracket: in "(C4 (D4)x2" the error names column 1, not column 5.
        const size_t outer = group_start_;
        group_start_ = column;
        Token t;
        t.kind = Token::Kind::Group;
        t.column = column;
        t.children = ReadUntil(true);
        t.count = repeat_;
        repeat_ = 1;
        group_start_ = outer;
        tokens.push_back(std::move(t));
      } else if (c == ')') {
        if (!in_group) Fail(column, "\")\" without a matching \"(\"");
        ++pos_;
        const std::string_view rep = Word();
        int count = 0;
        if (rep.size() < 2 || (rep[0] != 'x' && rep[0] != 'X')) Fail(column, "a group ends with \")xN\", like \")x2\"");
        for (size_t i = 1; i < rep.size(); ++i) {
          if (!std::isdigit(static_cast<unsigned char>(rep[i]))) Fail(column, "a group ends with \")xN\", like \")x2\"");
          count = count * 10 + (rep[i] - '0');
          // Tested after each digit, so a long run of digits is refused before count can overflow.
          if (count > 1000) Fail(column, "too many repeats");
        }
        if (count < 1) Fail(column, "a group must repeat at least once");
        repeat_ = count;  // picked up by the "(" that opened this group
        return tokens;
      } else if (c == ']') {
        Fail(column, "\"]\" without a matching \"[\"");
      } else if (c == '[') {
        ++pos_;
        Token t;
        t.column = column;
        for (;;) {
          SkipSpace();
          if (pos_ >= text_.size()) Fail(column, "chord opened here is never closed with \"]\"");
          if (text_[pos_] == ']') {
            ++pos_;
            break;
          }
          const size_t note_column = pos_;
          const std::string_view name = Word();
          int midi = 0;
          if (name.empty() || !ParseNoteName(name, midi)) {
            // An empty word means a stray bracket or bar line inside the chord, so that character
            // is quoted instead.
            Fail(note_column, "\"" + std::string(name.empty() ? std::string_view(&text_[pos_], 1) : name) +
                                  "\" is not a note (like C4, F#3, Bb2 or 60)");
          }
          t.midi.push_back(midi);
        }
        if (t.midi.empty()) Fail(column, "empty chord");
        // The length must touch the bracket and covers the whole chord: "[C4 E4]:2". A length on a
        // note inside the brackets fails as a note name.
        if (pos_ < text_.size() && text_[pos_] == ':') {
          const std::string_view len = Word();
          std::string_view head;
          SplitLength(len, column, head, t.beats);
        }
        tokens.push_back(std::move(t));
      } else {
        const std::string_view word = Word();
        Token t;
        t.column = column;
        std::string_view head;
        SplitLength(word, column, head, t.beats);
        double level = 0.0;
        int midi = 0;
        if (head == "r" || head == "R") {
          t.kind = Token::Kind::Rest;
        } else if (t.beats < 0.0 && ParseDynamic(head, level)) {
          // Only a word without a length gets here: "p" is a dynamic, but "p:1" goes on to the
          // note test and fails. Trying dynamics first hides no note, since letter names need an
          // octave digit.
          t.kind = Token::Kind::Dynamic;
          t.velocity = level;
        } else if (ParseNoteName(head, midi)) {
          t.midi.push_back(midi);
        } else {
          Fail(column, "\"" + std::string(word) +
                           "\" is not a note (like C4:1, F#3, Bb2:1/2 or 60), a rest (r:2), a dynamic (p, mf) "
                           "or a group");
        }
        tokens.push_back(std::move(t));
      }
    }
  }

  std::string_view text_;
  const JsonNode& node_;
  size_t pos_ = 0;
  size_t group_start_ = 0;
  int repeat_ = 1;
};

// state is shared by reference with the nested calls, so changes made inside a group persist into
// its next repeat and beyond it. Starting at length 1, "(C4 D4:2)x2" gives C4 one beat the first
// time and two the second, seven beats in all.
void Expand(const std::vector<Token>& tokens, State& state, Pattern& out, const JsonNode& node, double meter) {
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Token::Kind::Note:
      case Token::Kind::Rest:
        // A length on a rest also becomes the current length for the notes after it.
        if (t.beats > 0.0) state.length = t.beats;
        if (t.kind == Token::Kind::Note) out.notes.push_back({state.beat, state.length, t.midi, state.velocity});
        state.beat += state.length;
        break;
      case Token::Kind::Dynamic:
        state.velocity = t.velocity;
        break;
      case Token::Kind::Bar:
        // A meter of zero or less turns the check off. With a meter of 4, a bar line at beat 6
        // gives 1.5 bars and is reported as 2 beats into bar 2. The tolerance absorbs rounding
        // from lengths such as 1/3.
        if (meter > 0.0) {
          const double bars = state.beat / meter;
          if (std::fabs(bars - std::round(bars)) > 1e-6) {
            node.Fail("column " + std::to_string(t.column + 1) + ": the bar line at beat " + FormatNumber(state.beat) +
                      " of the pattern is " + FormatNumber(state.beat - std::floor(bars) * meter) + " beats into bar " +
                      std::to_string(static_cast<int>(bars) + 1) + " (bars of " + FormatNumber(meter) + " beats)");
          }
        }
        break;
      case Token::Kind::Group:
        for (int i = 0; i < t.count; ++i) Expand(t.children, state, out, node, meter);
        break;
    }
    // Checked after each token at each nesting level, so nested repeats stop soon after passing
    // the limit instead of first building the full list.
    if (out.notes.size() > 200000) node.Fail("pattern expands to too many notes");
  }
}

}  // namespace

// Takes a plain MIDI number or a letter, any number of # or b, and a one-digit octave with an
// optional minus. midi is written only on success.
bool ParseNoteName(std::string_view text, int& midi) {
  if (text.empty()) return false;
  if (std::isdigit(static_cast<unsigned char>(text[0]))) {
    int v = 0;
    for (const char c : text) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      v = v * 10 + (c - '0');
      // Checked per digit, which also keeps v from overflowing.
      if (v > 127) return false;
    }
    midi = v;
    return true;
  }
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitone[letter - 'A'];
  // Only the first character is the letter, so a later "b" is a flat: "bb3" is B flat in octave 3.
  size_t i = 1;
  while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
    semitone += text[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= text.size()) return false;
  bool negative = false;
  if (text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const int octave = (text[i] - '0') * (negative ? -1 : 1);
  // Octave -1 starts at 0, so C4 is 5 * 12 + 0 = 60 and F#3 is 4 * 12 + 6 = 54. Accidentals may
  // cross an octave: Cb4 is 59. Cb-1 would be -1 and is refused.
  const int value = (octave + 1) * 12 + semitone;
  if (value < 0 || value > 127) return false;
  midi = value;
  return true;
}

Pattern ParsePattern(const JsonNode& node, double meter) {
  Pattern out;
  State state;
  auto read_line = [&](const JsonNode& line) {
    const std::string text = line.String();
    // Each string gets its own lexer, so a group cannot span two strings, and columns in errors
    // count from the start of the string at fault.
    Lexer lexer(text, line);
    const std::vector<Token> tokens = lexer.ReadAll();
    Expand(tokens, state, out, line, meter);
  };
  if (node.IsArray()) {
    for (size_t i = 0; i < node.Size(); ++i) read_line(node.At(i));
  } else {
    read_line(node);
  }
  // The total includes trailing rests, so a pattern can be longer than the end of its last note.
  out.beats = state.beat;
  return out;
}

}  // namespace synth
