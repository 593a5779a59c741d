/*
 * Splits a text into byte ranges, one per line, filling each line greedily. BreakLines cuts at
 * newlines and hands each paragraph to Breaker, which measures growing candidates and adds
 * finished lines through Emit.
 */
#include "engine/ui/TextLayout.h"

#include "engine/text/Utf8.h"

namespace engine {
namespace {

class Breaker {
 public:
  Breaker(std::string_view text, float max_width, bool wrap, TextMeasure& m, std::vector<TextLine>& out)
      : t_(text), max_(max_width), wrap_(wrap && max_width > 0), m_(m), out_(out) {}

  void Paragraph(size_t b, size_t e) {
    if (!wrap_ || b == e) {
      Emit(b, e);
      return;
    }
    size_t line_b = b, line_e = b, i = b;
    bool emitted = false;
    while (i < e) {
      // The next piece is the spaces before a word and the word.
      size_t j = i;
      while (j < e && t_[j] == ' ') ++j;
      while (j < e && t_[j] != ' ') ++j;
      // Measures the whole candidate line, not the new word alone. With width 1 per character and
      // a limit of 5, "ab cd ef" accepts "ab cd" and starts the next line at "ef".
      if (Width(line_b, j) <= max_) {
        line_e = j;
        i = j;
        continue;
      }
      if (line_e == line_b) {
        // A word wider than the line: as many characters as fit, at least one.
        size_t k = utf8::Next(t_, line_b);
        // k already stands one character in, so the loop advances even when no character fits.
        // With a limit of 3, "abcdefg" becomes "abc", "def" and "g".
        for (size_t n = utf8::Next(t_, k); k < j && Width(line_b, n) <= max_; n = utf8::Next(t_, n)) {
          k = n;
          if (n >= j) break;
        }
        Emit(line_b, k);
        emitted = true;
        line_b = line_e = i = k;
        continue;
      }
      Emit(line_b, line_e);
      emitted = true;
      line_b = line_e;
      while (line_b < e && t_[line_b] == ' ') ++line_b;
      line_e = i = line_b;
    }
    // If the last break skipped spaces up to the paragraph's end, nothing is left and no empty
    // line is added.
    if (line_e > line_b || !emitted) Emit(line_b, line_e);
  }

 private:
  float Width(size_t b, size_t e) { return m_.Width(t_.substr(b, e - b)); }

  void Emit(size_t b, size_t e) {
    while (e > b && (t_[e - 1] == ' ' || t_[e - 1] == '\r')) --e;
    out_.push_back({static_cast<uint32_t>(b), static_cast<uint32_t>(e), e > b ? Width(b, e) : 0.0f});
  }

  std::string_view t_;
  float max_;
  bool wrap_;
  TextMeasure& m_;
  std::vector<TextLine>& out_;
};

}  // namespace

void BreakLines(std::string_view text, float max_width, bool wrap, TextMeasure& measure, std::vector<TextLine>& out) {
  out.clear();
  Breaker br(text, max_width, wrap, measure, out);
  size_t b = 0;
  while (true) {
    const size_t nl = text.find('\n', b);
    const size_t e = nl == std::string_view::npos ? text.size() : nl;
    br.Paragraph(b, e);
    // Tested after the paragraph is added, so "a\n" gives "a" and then an empty line.
    if (nl == std::string_view::npos) break;
    b = nl + 1;
  }
}

}  // namespace engine
