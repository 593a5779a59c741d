/*
 * Writes each latched frame of input to a binary file while a recording runs. Start checks the
 * names and writes a header with the seed, the frame length and the name tables; RecordFrame then
 * appends one record per call until Stop closes the file. They share the single Recorder from
 * Rec(), whose open file pointer is what marks a recording as running. Axis values and button bits
 * are stored without names, so they only make sense against the name order in the header.
 */
#include "engine/input/InputRecorder.h"

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/InputState.h"
#include "engine/input/RecordingFormat.h"

namespace engine {
namespace {

using namespace input_detail;

struct Recorder {
  std::FILE* file = nullptr;
  std::string path;
  std::vector<uint8_t> buffer;
  // Also the number given to the next record, so it counts from 0. Stop leaves it as it is.
  uint32_t frames = 0;
  // The table sizes written in the header, which RecordFrame compares with the live slots.
  size_t axis_count = 0, button_count = 0;
};

Recorder& Rec() {
  static Recorder r;
  return r;
}

// Flushes after each record, so finished frames do not wait in the C library's buffer. The byte
// buffer is emptied on failure too, ready for the next use.
bool WriteAll(Recorder& r) {
  const bool ok = std::fwrite(r.buffer.data(), 1, r.buffer.size(), r.file) == r.buffer.size() &&
                  std::fflush(r.file) == 0;
  r.buffer.clear();
  return ok;
}

}  // namespace

bool InputRecorder::Start(const std::string& path, const RecordingHeader& header, std::string& error) {
  if (InputReplayer::IsReplaying()) {
    error = "cannot record input while a recording is being replayed";
    return false;
  }
  const State& s = GetState();
  if (s.axes.size() > kMaxRecordedNames || s.buttons.size() > kMaxRecordedNames) {
    error = "too many input names to record (at most " + std::to_string(kMaxRecordedNames) + " axes and buttons)";
    return false;
  }
  // If several names are too long, the last one found is reported, with buttons checked after
  // axes.
  for (const auto& a : s.axes)
    if (a.name.size() > kMaxNameLength) error = "the axis name \"" + a.name + "\" is too long to record";
  for (const auto& b : s.buttons)
    if (b.name.size() > kMaxNameLength) error = "the button name \"" + b.name + "\" is too long to record";
  if (!error.empty()) return false;

  // A refusal above leaves a running recording alone. From here on the old one is closed, which
  // must happen before its file pointer is overwritten.
  Stop();
  Recorder& r = Rec();
  r.file = std::fopen(path.c_str(), "wb");
  if (!r.file) {
    error = "cannot create the input recording " + path;
    return false;
  }
  r.path = path;
  r.frames = 0;
  r.axis_count = s.axes.size();
  r.button_count = s.buttons.size();
  // Room for the largest frame, so recording never allocates once running.
  r.buffer.clear();
  r.buffer.reserve(4096 + kMaxRecordedControllers * (2 + kMaxControllerNameLength));
  ByteWriter w(r.buffer);
  w.Bytes(kRecordingMagic, sizeof kRecordingMagic);
  w.U32(kRecordingVersion);
  w.U64(header.seed);
  w.F64(header.frame_length);
  w.U16(static_cast<uint16_t>(s.axes.size()));
  for (const auto& a : s.axes) w.Name(a.name);
  w.U16(static_cast<uint16_t>(s.buttons.size()));
  for (const auto& b : s.buttons) w.Name(b.name);
  if (!WriteAll(r)) {
    error = "cannot write the input recording " + path;
    Stop();
    return false;
  }
  Log::Info("input: recording to " + path);
  return true;
}

void InputRecorder::Stop() {
  Recorder& r = Rec();
  if (!r.file) return;
  std::fclose(r.file);
  r.file = nullptr;
  Log::Info("input: recording " + r.path + " closed after " + std::to_string(r.frames) + " frames");
}

bool InputRecorder::IsRecording() { return Rec().file != nullptr; }

uint32_t InputRecorder::framesWritten() { return Rec().frames; }

namespace input_detail {

void RecordFrame(const State& s) {
  Recorder& r = Rec();
  if (!r.file) return;
  // Values are stored by position, so a different number of slots would no longer match the header
  // and a reader would lose its place.
  if (s.axes.size() != r.axis_count || s.buttons.size() != r.button_count) {
    Log::Error("input: the bindings changed during the recording " + r.path + "; recording stopped");
    InputRecorder::Stop();
    return;
  }
  ByteWriter w(r.buffer);
  w.U32(r.frames);
  for (const auto& a : s.axes) w.F32(a.value);
  // Eight buttons to a byte, lowest bit first. With 10 buttons two bytes are written, and button 9
  // is bit 1 of the second.
  for (size_t i = 0; i < s.buttons.size(); i += 8) {
    uint8_t bits = 0;
    for (size_t k = 0; k < 8 && i + k < s.buttons.size(); ++k)
      if (s.buttons[i + k].down) bits |= static_cast<uint8_t>(1u << k);
    w.U8(bits);
  }
  // A replay has no earlier list to fall back on, so frame 0 carries the controller names even if
  // nothing changed.
  const bool names = s.controllers_changed || r.frames == 0;
  // -1 means no press. The flag is set only when the field is written further down, so a reader
  // knows whether those bytes follow.
  const bool key = s.pressed_key >= 0 && s.pressed_key < kMaxRecordedScancode;
  const bool pad = s.pressed_pad_button >= 0 && s.pressed_pad_button < kMaxRecordedPadButton;
  w.U8(static_cast<uint8_t>((s.any_key_down ? kFlagAnyKeyDown : 0) | (names ? kFlagControllers : 0) |
                            (s.focus_lost ? kFlagFocusLost : 0) |
                            (s.device == InputDevice::controller ? kFlagDeviceController : 0) |
                            (s.device == InputDevice::pointer ? kFlagDevicePointer : 0) | (key ? kFlagKeyPressed : 0) |
                            (pad ? kFlagPadPressed : 0)));
  w.U8(static_cast<uint8_t>(s.pointer_count));
  for (int i = 0; i < s.pointer_count; ++i) {
    const Pointer& p = s.pointers[static_cast<size_t>(i)];
    w.U8(static_cast<uint8_t>(p.id));
    w.U8(static_cast<uint8_t>((p.down ? 1 : 0) | (p.pressed ? 2 : 0) | (p.released ? 4 : 0)));
    w.F32(p.window.x);
    w.F32(p.window.y);
    w.F32(p.reference.x);
    w.F32(p.reference.y);
  }
  if (names) {
    const size_t n = std::min(s.controller_names.size(), kMaxRecordedControllers);
    w.U8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
      const std::string& name = s.controller_names[i];
      w.Name(std::string_view(name).substr(0, kMaxControllerNameLength));
    }
  }
  if (key) w.U16(static_cast<uint16_t>(s.pressed_key));
  if (pad) w.U8(static_cast<uint8_t>(s.pressed_pad_button));
  if (!WriteAll(r)) {
    Log::Error("input: cannot write to the recording " + r.path + " (disk full?); recording stopped");
    InputRecorder::Stop();
    return;
  }
  // Counted only after the whole record is written, so a failed write does not raise
  // framesWritten.
  ++r.frames;
}

}  // namespace input_detail
}  // namespace engine
