// The one rule for texts in three languages, for single texts and for sentence lists alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/InLanguage.h"

namespace game {
namespace {

TEST(InLanguage, EachLanguagePicksItsVersionAndOneOutsideTheThreePicksAnEmptyText) {
  const std::string es = "Hola", en = "Hello", it = "Ciao";
  const std::vector<std::string> les{"Uno", "Dos"}, len{"One", "Two"}, lit{"Uno", "Due"};
  const struct {
    Language language;
    std::string text;
    std::vector<std::string> list;
  } cases[] = {
      {Language::spanish, es, les},
      {Language::english, en, len},
      {Language::italian, it, lit},
      {static_cast<Language>(3), "", {}},
      {static_cast<Language>(-1), "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    EXPECT_EQ(InLanguage(c.language, es, en, it), c.text);
    EXPECT_EQ(InLanguage(c.language, les, len, lit), c.list);
  }
}

}  // namespace
}  // namespace game
