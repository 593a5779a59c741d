/*
 * Turns the command line into an AppOptions value or one error message, with no other effect. A
 * single left-to-right pass matches each argument by its exact spelling, and a repeated option
 * overwrites the earlier one. Rules that join several options wait until the pass is over, so the
 * order in which options are typed does not matter to them.
 */
#include "engine/app/AppOptions.h"

#include <charconv>
#include <cstring>

namespace engine {

const char* AppUsage() {
  return "usage: porcelain [--data DIR] [--platform windows|android|ios|mac] [--scene FILE]\n"
         "                 [--headless --frames N] [--screenshot FILE --frames N] [--fullscreen]\n"
         "                 [--record FILE | --replay FILE] [--seed N] [--check-data] [--version]\n"
         "                 [--describe [Type]]\n"
         "                 [--renderer auto|software|accelerated]\n";
}

// Parsing goes on after --help and --version, which only set flags, so "--help --bogus" still
// fails with the unknown option.
std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, std::string& error) {
  AppOptions o;
  // Takes i by reference and moves it onto the value, so the loop's own ++i then steps past it. On
  // null the error is already filled in, and the caller only has to return. The value is taken as
  // it stands, even when it starts with a dash.
  auto value = [&](int& i, const char* flag) -> const char* {
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = nullptr;
    if (!std::strcmp(a, "--headless")) {
      o.headless = true;
    } else if (!std::strcmp(a, "--check-data")) {
      o.check_data = true;
    } else if (!std::strcmp(a, "--fullscreen")) {
      o.fullscreen = true;
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      o.help = true;
    } else if (!std::strcmp(a, "--version")) {
      o.version = true;
    } else if (!std::strcmp(a, "--describe")) {
      o.describe = true;
      // The type is optional, so a following argument that starts with a dash is left for the next
      // turn: "--describe --version" sets both flags and leaves describe_type empty.
      if (i + 1 < argc && argv[i + 1][0] != '-') o.describe_type = argv[++i];
    } else if (!std::strcmp(a, "--frames")) {
      if (!(v = value(i, a))) return std::nullopt;
      int n = 0;
      auto [p, ec] = std::from_chars(v, v + std::strlen(v), n);
      // from_chars stops at the first character it cannot use, so "12abc" leaves p on 'a' and is
      // refused. Empty text and numbers too big for an int set ec.
      if (ec != std::errc() || *p != '\0' || n < 0) {
        error = "--frames needs a whole number of frames, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (!std::strcmp(a, "--seed")) {
      if (!(v = value(i, a))) return std::nullopt;
      uint64_t n = 0;
      auto [p, ec] = std::from_chars(v, v + std::strlen(v), n);
      // With an unsigned target a minus sign is no part of a number, so "-1" is refused here
      // without a range check.
      if (ec != std::errc() || *p != '\0') {
        error = "--seed needs a whole number, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.seed = n;
    } else if (!std::strcmp(a, "--data")) {
      if (!(v = value(i, a))) return std::nullopt;
      o.data_dir = v;
    } else if (!std::strcmp(a, "--platform")) {
      if (!(v = value(i, a))) return std::nullopt;
      const std::string p = v;
      if (p != "windows" && p != "android" && p != "ios" && p != "mac") {
        error = "--platform is one of windows, android, ios, mac, not \"" + p + "\"";
        return std::nullopt;
      }
      o.platform = p;
    } else if (!std::strcmp(a, "--renderer")) {
      if (!(v = value(i, a))) return std::nullopt;
      const std::string r = v;
      if (r != "auto" && r != "software" && r != "accelerated") {
        error = "--renderer is one of auto, software, accelerated, not \"" + r + "\"";
        return std::nullopt;
      }
      o.renderer = r;
    } else if (!std::strcmp(a, "--scene")) {
      if (!(v = value(i, a))) return std::nullopt;
      o.scene = v;
    } else if (!std::strcmp(a, "--screenshot")) {
      if (!(v = value(i, a))) return std::nullopt;
      o.screenshot = v;
    } else if (!std::strcmp(a, "--record")) {
      if (!(v = value(i, a))) return std::nullopt;
      o.record = v;
    } else if (!std::strcmp(a, "--replay")) {
      if (!(v = value(i, a))) return std::nullopt;
      o.replay = v;
    } else {
      error = "unknown option \"" + std::string(a) + "\"";
      return std::nullopt;
    }
  }
  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay cannot be used together";
    return std::nullopt;
  }
  // Frames start at -1, so leaving out --frames fails here just as "--frames 0" does.
  if (!o.screenshot.empty() && o.frames < 1) {
    error = "--screenshot needs --frames N (at least 1)";
    return std::nullopt;
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot renders in a window; it cannot be used with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace engine
