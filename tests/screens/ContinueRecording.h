#pragma once
// The input of a player who continues a saved game from the main menu and then stands still: the stick down
// once (New game to Continue), the action button a few frames later, nothing after. Screen tests replay it
// through `porcelain --replay` over a save they placed.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/RecordingFormat.h"

namespace screens {

struct ContinueTiming {
  uint32_t frames = 300;         ///< frames recorded (a few more are added, so the run never outlasts them)
  uint32_t nudge_frame = 90;     ///< the stick down once, at 1/60 s
  uint32_t continue_frame = 100;  ///< the action button, held two frames
};

inline void WriteContinueRecording(const std::string& path, const ContinueTiming& t = {}) {
  namespace rec = engine::input_detail;
  std::vector<uint8_t> bytes;
  rec::ByteWriter w(bytes);
  w.Bytes(rec::kRecordingMagic, sizeof rec::kRecordingMagic);
  w.U32(rec::kRecordingVersion);
  w.U64(1);
  w.F64(1.0 / 60);
  w.U16(2);
  w.Name("Horizontal");
  w.Name("Vertical");
  w.U16(1);
  w.Name("AButton");
  for (uint32_t frame = 0; frame < t.frames + 10; ++frame) {
    const bool down = frame == t.continue_frame || frame == t.continue_frame + 1;
    w.U32(frame);
    w.F32(0);
    w.F32(frame == t.nudge_frame ? -1.0f : 0.0f);
    w.U8(down ? 1 : 0);
    uint8_t flags = frame == t.continue_frame ? rec::kFlagAnyKeyDown : 0;
    if (frame == 0) flags |= rec::kFlagControllers;
    w.U8(flags);
    w.U8(0);                  // no pointers
    if (frame == 0) w.U8(0);  // no controllers
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace screens
