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
#include <vector>

#include "engine/core/World.h"

union SDL_Event;

namespace engine {

/// Frame lengths of real play, for the virtual clock. The world runs the physics steps that the frames owe
/// (0.02 s each, through its accumulator), so at these lengths some frames run no step and some run two.
struct FrameLengths {
  static constexpr double k60 = 1.0 / 60.0;
  static constexpr double k144 = 1.0 / 144.0;
  /// A fixed, irregular cycle (a busy machine): frames from 4 ms to 33 ms, some with no physics step, some
  /// with two.
  static std::vector<double> Uneven();
};

struct HarnessOptions {
  std::string data_dir;          ///< empty: the source tree's data/
  std::string persistent_dir;    ///< empty: a fresh folder under the system's temporary folder
  uint64_t seed = 1;
  /// The virtual clock's frame. The default, the physics step itself, runs exactly one step per frame
  /// (tests that count steps); FrameLengths gives the lengths of real play.
  double frame_seconds = 0.02;
  /// When not empty, the frames take these lengths in turn, over and over, instead of frame_seconds.
  std::vector<double> frame_pattern;
  bool load_build_list = true;
};

class Harness {
 public:
  /// Resets the world and installs the headless systems. Safe to call again (each test).
  static void Boot(const HarnessOptions& options = {});
  /// Resets the world and removes the systems.
  static void Shutdown();

  /// Loads a scene of the build list now (as if the previous frame had asked for it).
  [[nodiscard]] static bool LoadBuildIndex(int build_index);
  /// Loads a scene file now (relative to the data folder, or a path of a fixture).
  [[nodiscard]] static bool LoadScene(const std::string& path);

  static void StepFrames(int n);
  /// Steps whole frames until n more physics steps have run (at least one frame when n > 0).
  static void StepPhysics(int n);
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

  /// Hands one SDL event on as the program's loop does (to the interface, then to input); it is latched at
  /// the next frame. For what injection cannot give: raw keys, controllers, the window.
  static void HandleEvent(const SDL_Event& e);
  /// The window loses the focus (the player switched to another window); seen at the next frame.
  static void LoseFocus();
  /// A key (SDL's scancode name: "K", "Space", "Escape") goes down, a frame is stepped, and it goes up.
  /// False (and nothing sent) for a name SDL does not know.
  static bool TapKey(const std::string& scancode_name);

  /// The length of the frame to be stepped next.
  static double frameSeconds();
  static const std::string& persistentDir();
  static std::string SourceDataDir();
};

}  // namespace engine
