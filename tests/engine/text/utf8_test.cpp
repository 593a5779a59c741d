// Every text of the game and every string of the saved game is walked by one decoder: a malformed byte
// must never be taken for a letter, swallow the letter after it, or be read past the end of the text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/text/Utf8.h"

namespace engine::utf8 {
namespace {

TEST(Utf8, DecodesEachLengthAndRefusesWhatIsMalformed) {
  struct Case {
    const char* what;
    std::string_view bytes;
    bool ok;
    char32_t cp;   // when ok
    size_t after;  // where the next code point starts
  };
  const Case cases[] = {
      {"ASCII", "a", true, U'a', 1},
      {"two bytes", "\xC3\xB1", true, U'ñ', 2},
      {"three bytes", "\xE2\x82\xAC", true, U'€', 3},
      {"four bytes", "\xF0\x9F\x8E\x83", true, U'\U0001F383', 4},
      {"a lone continuation byte", "\x80", false, 0, 1},
      {"an impossible lead byte", "\xFF", false, 0, 1},
      {"overlong slash", "\xC0\xAF", false, 0, 1},
      {"overlong three bytes", "\xE0\x80\xAF", false, 0, 1},
      {"a surrogate", "\xED\xA0\x80", false, 0, 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, 0, 1},
      {"cut short at the end", "\xE2\x82", false, 0, 1},
      {"a letter where a continuation belongs", "\xC3" "a", false, 0, 1},
  };
  for (const Case& c : cases) {
    size_t i = 0;
    char32_t cp = 0;
    EXPECT_EQ(Decode(c.bytes, i, cp), c.ok) << c.what;
    EXPECT_EQ(i, c.after) << c.what;
    if (c.ok) {
      EXPECT_EQ(cp, c.cp) << c.what;
    }
    EXPECT_EQ(IsValid(c.bytes), c.ok) << c.what;
  }
}

TEST(Utf8, IsValidLooksPastLongAsciiRuns) {
  EXPECT_TRUE(IsValid(""));
  EXPECT_TRUE(IsValid("sixteen plain bytes and then " "\xC3\xB1"));
  EXPECT_FALSE(IsValid("sixteen plain bytes and then " "\xC3"));
  EXPECT_FALSE(IsValid(std::string_view("eight by\0tes then \xFF", 19)));
}

TEST(Utf8, StepsForwardAndBackByWholeCodePoints) {
  const std::string s = "a\xC3\xB1\xE2\x82\xAC\x80z";  // a ñ € (stray byte) z
  EXPECT_EQ(Next(s, 0), 1u);
  EXPECT_EQ(Next(s, 1), 3u);
  EXPECT_EQ(Next(s, 3), 6u);
  EXPECT_EQ(Next(s, 6), 7u) << "a stray byte is one step";
  EXPECT_EQ(Next(s, s.size()), s.size());
  EXPECT_EQ(Prev(s, 8), 7u);
  EXPECT_EQ(Prev(s, 7), 6u);
  EXPECT_EQ(Prev(s, 6), 3u);
  EXPECT_EQ(Prev(s, 3), 1u);
  EXPECT_EQ(Prev(s, 0), 0u);
  EXPECT_EQ(Count(s), 5u);

  std::string out;
  for (char32_t cp : {U'a', U'ñ', U'€', U'\U0001F383'}) Append(out, cp);
  EXPECT_EQ(out, "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x8E\x83");
}

}  // namespace
}  // namespace engine::utf8
