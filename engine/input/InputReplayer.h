#pragma once
/// Plays a recording made by InputRecorder back, one recorded frame per BeginFrame, in place of the live
/// devices and of injection. The app opens it for `--replay FILE`, then restores the header's seed and
/// frame length before the first frame so the run repeats exactly.
#include <cstdint>
#include <string>

#include "engine/input/RecordingHeader.h"

namespace engine {

class InputReplayer {
 public:
  /// Reads and checks the whole file, then replays it from the next BeginFrame on. A missing, truncated or
  /// damaged file gives false with one message in error (the file, the fault and its byte offset), and the
  /// input stays as it was. Not while recording.
  [[nodiscard]] static bool Open(const std::string& path, std::string& error);
  /// Ends the replay; the live devices and the bindings' names drive the input from the next frame on.
  /// The replay also ends by itself at the first BeginFrame after its last frame.
  static void Close();
  static bool IsReplaying();
  /// The header of the open (or last opened) recording.
  static const RecordingHeader& header();
  static uint32_t frameCount();
  static uint32_t framesPlayed();
};

}  // namespace engine
