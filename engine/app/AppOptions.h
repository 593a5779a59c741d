#pragma once
/// The command line of the game program.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct AppOptions {
  std::string data_dir;          ///< --data DIR; empty: the default data folder
  std::string platform;          ///< --platform NAME; empty: the build's platform
  std::string scene;             ///< --scene FILE: open this scene file instead of the start scene
  bool headless = false;         ///< --headless: no window, no sound device, virtual clock
  int frames = -1;               ///< --frames N: stop after N frames (headless, screenshot)
  std::string screenshot;        ///< --screenshot FILE: render --frames N frames in a window, save the last
  std::string record;            ///< --record FILE
  std::string replay;            ///< --replay FILE
  bool check_data = false;       ///< --check-data
  std::optional<uint64_t> seed;  ///< --seed N
  bool fullscreen = false;       ///< --fullscreen
  std::string renderer;          ///< --renderer auto|software|accelerated; empty: PORCELAIN_RENDERER, else auto
  bool help = false;             ///< --help
  bool version = false;          ///< --version
  bool describe = false;         ///< --describe [Type]: the registry's components and their fields
  std::string describe_type;     ///< the one type to describe, or "" for all
};

/// Parses argv; on a bad command line returns nullopt with the message in error.
[[nodiscard]] std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, std::string& error);
/// The usage text printed by --help and after a bad command line.
const char* AppUsage();

}  // namespace engine
