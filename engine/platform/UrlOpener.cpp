/*
 * Screens an address and passes it to an opener only if it is allowed. Open runs IsAllowed before
 * the opener, so a replacement set by SetOpener also receives nothing but checked addresses.
 * IsAllowed tests the scheme, the length, the characters and then the host, and stops at the first
 * failure with its reason in why. The opener is the one piece of shared state.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kMaxLength = 2048;

bool SystemOpen(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

// Static inside the function, so it is ready at first use even when that comes from another file's
// static initialiser.
UrlOpener::Opener& CurrentOpener() {
  static UrlOpener::Opener opener = SystemOpen;
  return opener;
}

bool HostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Anything that could change how the system's opener reads the address: spaces, quotes, control bytes,
// non-ASCII bytes, backslashes and brackets.
bool UrlChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return false;
  switch (c) {
    case '"': case '\'': case '\\': case '<': case '>': case '`': case '{': case '}': case '|': case '^':
      return false;
    default:
      return true;
  }
}

// The address as it may appear in the log: printable, and not endless.
std::string Printable(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, 200)) {
    // A line feed, byte 0x0a, is written as \x0a: the high half indexes 0 and the low half indexes
    // a. Without the unsigned cast, bytes from 0x80 could give a negative index.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url, std::string& why) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size() || url.substr(0, kScheme.size()) != kScheme) {
    why = "only https:// addresses are opened";
    return false;
  }
  if (url.size() > kMaxLength) {
    why = "the address is longer than " + std::to_string(kMaxLength) + " characters";
    return false;
  }
  for (char c : url) {
    if (!UrlChar(c)) {
      why = "the address holds a character that is not allowed in a link";
      return false;
    }
  }
  const std::string_view rest = url.substr(kScheme.size());
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  // No user name before the host ("https://trusted.example@elsewhere"), no port, no empty labels.
  if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos) {
    why = "the address has no host name";
    return false;
  }
  for (char c : host) {
    if (!HostChar(c)) {
      why = "the host name may hold only letters, digits, '-' and '.'";
      return false;
    }
  }
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  std::string why;
  if (!IsAllowed(url, why)) {
    Log::Warning("refusing to open \"" + Printable(url) + "\": " + why);
    return false;
  }
  std::string error;
  if (!CurrentOpener()(url, error)) {
    // The address passed IsAllowed, so it is printable ASCII and is logged without Printable.
    Log::Error("cannot open " + url + (error.empty() ? "" : ": " + error));
    return false;
  }
  return true;
}

// Calling an empty std::function throws, so SystemOpen takes its place.
void UrlOpener::SetOpener(Opener opener) { CurrentOpener() = opener ? std::move(opener) : Opener(SystemOpen); }

}  // namespace engine
