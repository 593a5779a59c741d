#pragma once
/// Runs the game's logic headless for tests and tools: the world with physics, input, audio (virtual),
/// animation and interface systems, on the virtual clock, so every run is deterministic.
///
///   Harness::Boot({.data_dir = ...});
///   Harness::LoadBuildIndex(2);
///   Harness::SetAxis("Horizontal", 1);
///   Harness::StepSeconds(0.5);
///   Harness::PressButton("AButton");
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/World.h"

namespace engine {

struct HarnessOptions {
  std::string data_dir;          ///< empty: the source tree's data/
  std::string persistent_dir;    ///< empty: a fresh folder under the system's temporary folder
  uint64_t seed = 1;
  double frame_seconds = 0.02;   ///< the virtual clock's frame: one physics step per frame by default
  bool load_build_list = true;
};

class Harness {
 public:
  /// Resets the world and installs the headless systems. Safe to call again (each test).
  static void Boot(const HarnessOptions& options = {});
  /// Resets the world and removes the systems.
  static void Shutdown();

  /// Loads a scene of the build list now (as if the previous frame had asked for it).
  static bool LoadBuildIndex(int build_index);
  /// Loads a scene file now (relative to the data folder, or a path of a fixture).
  static bool LoadScene(const std::string& path);

  static void StepFrames(int n);
  /// Steps whole frames until at least this much virtual real time has passed.
  static void StepSeconds(double seconds);
  /// Steps frames until cond() holds or max_seconds have passed; returns whether it held.
  static bool StepUntil(const std::function<bool()>& cond, double max_seconds);

  /// Holds an axis at a value until changed (0 releases it).
  static void SetAxis(const std::string& name, float value);
  /// Holds or lets go of a button.
  static void HoldButton(const std::string& name, bool down);
  /// Presses a button for exactly one frame (it goes down in the next frame, up in the one after).
  static void PressButton(const std::string& name);
  static void ReleaseAll();

  static double frameSeconds();
  static const std::string& persistentDir();
  static std::string SourceDataDir();
};

}  // namespace engine
