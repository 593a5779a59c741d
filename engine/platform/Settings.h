#pragma once
/// Settings the game reads from data/settings/: the addresses the main menu's links open.
///
/// links.json: { "links": { "instagram": "https://...", "store_android": "https://...", ... } }. Every
/// address must be one UrlOpener opens (https:// with a plain host name). Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
 public:
  /// The address of the link called name ("instagram", "discord_spanish", "store_ios"...). Reads the
  /// links file on first use. "" with one clear error in the log for a name the file does not give.
  static std::string Link(std::string_view name);
  /// Opens the link called name in the system's browser or store. False, with one line in the log, when
  /// the name is unknown or the system cannot open it.
  static bool OpenLink(std::string_view name);
  /// Reads the links file at path (default: ${DataDir}/settings/links.json) in place of the one read
  /// before. Every problem goes into errors, naming the file and the key; entries without problems are
  /// kept. The data check calls it to report everything at once.
  static bool LoadLinks(std::vector<std::string>& errors);
  static bool LoadLinks(const std::string& path, std::vector<std::string>& errors);
  /// The names the links file gives, sorted.
  static std::vector<std::string> LinkNames();
  /// Forgets what was read (tests).
  static void Clear();
};

}  // namespace engine
