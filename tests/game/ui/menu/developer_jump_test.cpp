/*
 * Runs one table of typed texts through ParseBuildIndex and compares each result, with no scene or
 * fixture needed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/ui/menu/DeveloperJump.h"

namespace game {
namespace {

struct ParseCase {
  std::string text;
  std::optional<int> expected;
};

TEST(DeveloperJumpParse, WholeDecimalNumbersOnly) {
  // The limits are those of a 32-bit int: 2147483647 passes and 2147483648 gives nothing. The
  // lowest value is written as a subtraction because 2147483648 does not fit an int.
  const ParseCase cases[] = {
      {" 4 ", 4},
      {"+4", 4},
      {"-1", -1},
      {"4x", std::nullopt},
      {"", std::nullopt},
      {"99999999999", std::nullopt},
      {"\t12\n", 12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"   ", std::nullopt},
      {"+-4", std::nullopt},
      {"- 4", std::nullopt},
      {"4 4", std::nullopt},
      {"4.0", std::nullopt},
      {"0x4", std::nullopt},
      {"\xef\xbc\x94", std::nullopt},  // a full-width digit four
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParseBuildIndex(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace game
