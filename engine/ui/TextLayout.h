#pragma once
/// Breaking a text into lines for a width: at spaces, at newlines, and inside a word only when the word
/// alone is wider than the line. Widths come from a measure (the real font in Text; anything in tests).
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// One line: bytes [begin, end) of the text (trailing spaces left out) and its measured width.
struct TextLine {
  uint32_t begin = 0, end = 0;
  float width = 0;
};

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  /// The width of a piece of UTF-8 text, in the layout's units.
  virtual float Width(std::string_view text) = 0;
};

/// Fills out (cleared first) with the lines of text. With wrap false, or a width of 0 or less, only
/// newlines break. An empty text gives one empty line. Breaking a word never splits a UTF-8 sequence.
void BreakLines(std::string_view text, float max_width, bool wrap, TextMeasure& measure, std::vector<TextLine>& out);

}  // namespace engine
