#pragma once
/// Records each frame's latched input (axes, buttons, pointers, controller list) to a file that
/// InputReplayer plays back (format: RecordingFormat.h). The app starts it for `--record FILE`.
#include <cstdint>
#include <string>

#include "engine/input/RecordingHeader.h"

namespace engine {

class InputRecorder {
 public:
  /// Starts recording from the next BeginFrame on into path (created or truncated). header holds the run's
  /// seed and frame length. Returns false, with the reason in error, when the file cannot be created or a
  /// replay is running. The names recorded are those of the bindings in use now.
  [[nodiscard]] static bool Start(const std::string& path, const RecordingHeader& header, std::string& error);
  /// Closes the file; every frame latched so far is in it. Safe when not recording.
  static void Stop();
  static bool IsRecording();
  /// Frames written since Start.
  static uint32_t framesWritten();
};

}  // namespace engine
