#pragma once
/// The program: command line, folders, services, the start scene and the frame loop, in a window or
/// headless. The game supplies what only it knows through GameHooks.
#include <functional>
#include <string>
#include <vector>

#include "engine/data/DataFiles.h"
#include "engine/data/DataLint.h"

namespace engine {

struct GameHooks {
  /// Called once the folders are known, before any scene loads (the game sets its save folder here).
  std::function<void()> on_folders_ready;
  /// Called with the platform chosen by --platform ("android", "windows", ...), before any scene loads.
  std::function<void(const std::string& platform)> on_platform;
  /// The list sizes the data lint checks indices against.
  std::function<LintLimits(std::vector<std::string>& errors)> lint_limits;
  /// Further checks of the data lint, with every index use.
  std::function<void(const std::vector<IndexUse>& uses, std::vector<std::string>& errors)> lint_extra;
  /// The kinds of data file only the game reads (beside the engine's scenes, prefabs, animation controllers,
  /// scene list, input bindings and link settings).
  std::vector<DataFileKind> lint_files;
  /// The window's title, and its icon as an asset key ("sprites/app/icon.svg"; empty for none).
  std::string window_title = "Porcelain";
  std::string window_icon;
};

/// Runs the program; returns the process exit code.
int RunApp(int argc, const char* const* argv, const GameHooks& hooks);

}  // namespace engine
