#pragma once
/// The per-application writable folder: the saved game and the log live here.
#include <string>

namespace engine {

class PrefPath {
 public:
  /// Set to a folder to use it instead of the system's (tests, headless runs, portable installs).
  static constexpr const char* kEnvOverride = "PORCELAIN_PREF_PATH";

  /// The folder, without a trailing slash, created if missing: the override set here, else the
  /// environment's, else SDL's per-user folder for "Porcelain". "" with the reason in error when it
  /// cannot be made or is not a folder. A folder that exists but cannot be written is returned: what it
  /// holds can still be read (see IsWritable).
  static std::string Resolve(std::string& error);
  /// Whether files can be made in dir (a folder on a read-only disk, or without write permission, cannot).
  static bool IsWritable(const std::string& dir);
  /// Uses dir instead of the system's folder from now on; "" goes back to the system's.
  static void SetOverride(std::string dir);
  /// Resolves the folder and makes it Paths::PersistentDataPath(). False, with one error in the log and
  /// the persistent path unchanged, when there is no usable folder.
  static bool Apply();
};

}  // namespace engine
