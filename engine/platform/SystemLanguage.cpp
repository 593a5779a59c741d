#include "engine/platform/SystemLanguage.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string SystemLanguage::FromLocale(std::string_view locale) {
  // ISO 639 codes are two or three letters, before the region, script or encoding.
  size_t end = 0;
  while (end < locale.size() && IsLetter(locale[end])) ++end;
  if (end < locale.size() && locale[end] != '_' && locale[end] != '-' && locale[end] != '.' && locale[end] != '@')
    return {};
  if (end < 2 || end > 3) return {};
  std::string code(locale.substr(0, end));
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "C" is caught by its length; POSIX and other long words by the limit of three letters.
  return code;
}

std::string SystemLanguage::Code() {
  if (const char* forced = std::getenv(kEnvOverride); forced && *forced) {
    const std::string code = FromLocale(forced);
    if (!code.empty()) return code;
  }
  std::string code;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language && code.empty(); ++l) code = FromLocale(l->language);
    SDL_free(locales);
  }
  return code.empty() ? "en" : code;
}

}  // namespace engine
