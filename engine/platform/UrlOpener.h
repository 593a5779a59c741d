#pragma once
/// Opens an address in the system's browser or store application (through SDL_OpenURL: no shell).
///
/// Only https:// addresses with a plain host name are handed to the system; anything else is refused with
/// a line in the log. The addresses come from settings (Settings::Link), never from players or saves.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  /// What hands an allowed address to the system; returns false (and says why in error) on failure.
  using Opener = std::function<bool(const std::string& url, std::string& error)>;

  /// Opens url if it is allowed. True when the system took it; false, with one line in the log, otherwise.
  static bool Open(const std::string& url);
  /// Whether url may be opened; the reason in why when not.
  static bool IsAllowed(std::string_view url, std::string& why);
  /// Replaces the system's opener (tests, so no browser opens); an empty function restores it.
  static void SetOpener(Opener opener);
};

}  // namespace engine
