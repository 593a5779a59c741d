/*
 * Holds the platform the game acts as, starting from the build's number until Set replaces it.
 * Parse compares against the texts Name gives, so a new platform needs both a case there and an
 * entry in Parse's list.
 */
#include "engine/platform/RuntimePlatform.h"

#ifndef PORCELAIN_PLATFORM
#define PORCELAIN_PLATFORM 2  // windows: every desktop build plays with keyboard and controller
#endif
// Keeps both casts below on a named enumerator.
static_assert(PORCELAIN_PLATFORM >= 0 && PORCELAIN_PLATFORM <= 3, "PORCELAIN_PLATFORM is 0 to 3");

namespace engine {

RuntimePlatform PlatformSetting::current_ = static_cast<RuntimePlatform>(PORCELAIN_PLATFORM);

RuntimePlatform PlatformSetting::BuildDefault() { return static_cast<RuntimePlatform>(PORCELAIN_PLATFORM); }

bool PlatformSetting::Parse(std::string_view name, RuntimePlatform& out) {
  for (RuntimePlatform p : {RuntimePlatform::android, RuntimePlatform::ios, RuntimePlatform::windows, RuntimePlatform::mac}) {
    // The match is exact: "Android" fails and leaves out untouched.
    if (name == Name(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

const char* PlatformSetting::Name(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::android: return "android";
    case RuntimePlatform::ios: return "ios";
    case RuntimePlatform::windows: return "windows";
    case RuntimePlatform::mac: return "mac";
  }
  return "windows";
}

}  // namespace engine
