// The game picks Spanish, Italian or English from the system language at every start; the code it gets
// must survive the many ways systems spell a locale.
#include <gtest/gtest.h>

#include <SDL_hints.h>

#include <cstdlib>

#include "engine/platform/SystemLanguage.h"

namespace engine {
namespace {

TEST(SystemLanguage, LocaleNamesGiveTheirLanguageCode) {
  struct Case {
    const char* locale;
    const char* code;
  };
  const Case cases[] = {
      {"es", "es"},          {"es_ES", "es"},     {"es_ES.UTF-8", "es"}, {"es-419", "es"}, {"ES", "es"},
      {"it_IT@euro", "it"},  {"it-IT", "it"},     {"en_GB", "en"},       {"pt-BR", "pt"},  {"zh-Hant-TW", "zh"},
      {"fil_PH", "fil"},     {"C", ""},           {"C.UTF-8", ""},       {"POSIX", ""},    {"", ""},
      {"1234", ""},          {"e", ""},           {"es_", "es"},         {"es ES", ""},    {"español", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemLanguage::FromLocale(c.locale), c.code) << "\"" << c.locale << "\"";
}

class SystemLanguageCode : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv(SystemLanguage::kEnvOverride);
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, nullptr);
  }
};

TEST_F(SystemLanguageCode, TheOverrideWinsAndAnUnusableOneIsIgnored) {
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "de_DE");
  setenv(SystemLanguage::kEnvOverride, "it_IT.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::Code(), "it");
  setenv(SystemLanguage::kEnvOverride, "POSIX", 1);
  EXPECT_EQ(SystemLanguage::Code(), "de");
}

TEST_F(SystemLanguageCode, TheSystemsFirstUsableLocaleElseEnglish) {
  unsetenv(SystemLanguage::kEnvOverride);
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "es_MX,en_US");
  EXPECT_EQ(SystemLanguage::Code(), "es");
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "C,it");
  EXPECT_EQ(SystemLanguage::Code(), "it");
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "C");
  // With no usable locale in the hint SDL asks the environment; whatever it finds, the code is a code.
  const std::string code = SystemLanguage::Code();
  EXPECT_GE(code.size(), 2u);
  EXPECT_LE(code.size(), 3u);
}

}  // namespace
}  // namespace engine
