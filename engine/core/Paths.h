#pragma once
/// The folders the game reads and writes, and the one check every data-given path goes through:
/// a path from data is relative, without "..", and stays inside its folder.
#include <string>

namespace engine {

class Paths {
 public:
  /// data/ (scene list, scenes, prefabs, lists).
  static const std::string& DataDir() { return data_dir_; }
  static void SetDataDir(std::string d) { data_dir_ = std::move(d); }
  /// assets/ (sprites, sound recipes).
  static const std::string& AssetsDir() { return assets_dir_; }
  static void SetAssetsDir(std::string d) { assets_dir_ = std::move(d); }
  /// Build outputs read at run time (synthesised sounds).
  static const std::string& GeneratedDir() { return generated_dir_; }
  static void SetGeneratedDir(std::string d) { generated_dir_ = std::move(d); }
  /// The per-application writable folder (saved game, log), without a trailing slash.
  static const std::string& PersistentDataPath() { return persistent_; }
  static void SetPersistentDataPath(std::string d) { persistent_ = std::move(d); }

  /// True when rel is a safe relative path: not empty, not absolute, no "..", no backslash or NUL.
  static bool IsSafeRelative(const std::string& rel);
  /// folder + "/" + rel when rel is safe; otherwise "" and why in error.
  static std::string Resolve(const std::string& folder, const std::string& rel, std::string& error);

 private:
  static inline std::string data_dir_ = "data";
  static inline std::string assets_dir_ = "assets";
  static inline std::string generated_dir_ = ".";
  static inline std::string persistent_ = ".";
};

}  // namespace engine
