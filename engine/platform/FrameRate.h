#pragma once
/// The frame-rate target the app loop paces itself to (30 on phones, 60 elsewhere, as the game asks).

namespace engine {

class FrameRate {
 public:
  /// Highest target honoured; beyond it frames are too short to pace by sleeping.
  static constexpr int kMaxTarget = 1000;
  /// The loop's pace when nothing was asked for (or vsync is off).
  static constexpr int kDefault = 60;

  /// Asks for fps frames per second; 0 or less goes back to the engine default, values above kMaxTarget
  /// are capped. Takes effect from the next frame.
  static void SetTarget(int fps);
  /// What was asked for; 0 or less for the default.
  static int target();
  /// How long one frame should last, in seconds, for the target or the default.
  static double FrameSeconds();
};

}  // namespace engine
