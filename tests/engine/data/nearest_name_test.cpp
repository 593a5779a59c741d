// The name a designer most likely meant: a slip of a letter or two, a swap, another case or underscores
// find the field; a name that is simply different finds nothing rather than a wrong guess.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/NearestName.h"

namespace engine {
namespace {

TEST(NearestName, FindsTheSlipAndNothingForADifferentName) {
  const std::vector<std::string_view> fields = {"speed", "sorting_order", "sorting_layer", "color", "flip_x", "sprite"};
  struct Case {
    const char* typed;
    const char* meant;  // "" when nothing is near enough
  };
  const Case cases[] = {
      {"sped", "speed"},                   // a letter dropped
      {"spede", "speed"},                  // neighbours swapped
      {"sortingOrder", "sorting_order"},   // another case, no underscore
      {"sorting_ordr", "sorting_order"},   // nearer to one of two close names
      {"colour", "color"},                 // a letter added
      {"FLIP_X", "flip_x"},
      {"volume", ""},                      // nothing like it
      {"x", ""},                           // too short to guess from
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestName(c.typed, fields), c.meant) << c.typed;
  EXPECT_EQ(NearestName("speed", {}), "");
  EXPECT_EQ(DidYouMean("spede", fields), " (did you mean \"speed\"?)");
  EXPECT_EQ(DidYouMean("volume", fields), "");
}

}  // namespace
}  // namespace engine
