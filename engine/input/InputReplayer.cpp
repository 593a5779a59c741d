/*
 * Loads a recording into memory, checks all of it, and then feeds it to the input state one frame
 * at a time. Open runs DecodeFrame over every frame without a target; ReplayFrame later runs the
 * same function with the State as target, so checking and playing cannot disagree about the
 * layout. The single Replay from Rep() holds the bytes and the read position between frames. While
 * it is open the slots carry the recording's names, and Close gives them back to the bindings.
 */
#include "engine/input/InputReplayer.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputState.h"
#include "engine/input/RecordingFormat.h"

namespace engine {
namespace {

using namespace input_detail;

struct Replay {
  bool open = false;
  std::string path;
  RecordingHeader header;
  std::vector<uint8_t> bytes;
  // Where the frames begin, just past the header and name tables.
  size_t first_frame = 0;
  // Start of the next frame to play, counted from the beginning of bytes.
  size_t cursor = 0;
  uint32_t frame_count = 0;
  uint32_t played = 0;
  size_t axis_count = 0, button_count = 0;
};

Replay& Rep() {
  static Replay r;
  return r;
}

// Reads one frame; with out == nullptr it only checks it. why gets the fault.
bool DecodeFrame(ByteReader& in, uint32_t expected, size_t axes, size_t buttons, State* out, std::string& why) {
  // The part every frame has: its number, the axes, the button bits, then one byte of flags and
  // one for the pointer count. With 2 axes and 10 buttons that is 4 + 8 + 2 + 2 = 16 bytes.
  // Checking it once lets the reads up to the pointer count go without checks of their own.
  const size_t fixed = 4 + 4 * axes + (buttons + 7) / 8 + 2;
  if (!in.Has(fixed)) {
    why = "frame " + std::to_string(expected) + " is cut short";
    return false;
  }
  const uint32_t number = in.U32();
  // Frames are numbered from 0 without gaps, so a wrong number shows that the reader has lost its
  // place or that the file is damaged.
  if (number != expected) {
    why = "frame " + std::to_string(expected) + " is numbered " + std::to_string(number);
    return false;
  }
  for (size_t i = 0; i < axes; ++i) {
    const float v = in.F32();
    // NaN would pass both range comparisons, so it needs the separate test. Values are stored in
    // out as they are read, which means a fault further on leaves out partly filled.
    if (!std::isfinite(v) || v < -1.0f || v > 1.0f) {
      why = "frame " + std::to_string(expected) + " has an axis value outside -1..1";
      return false;
    }
    if (out) out->axes[i].value = v;
  }
  for (size_t i = 0; i < buttons; i += 8) {
    const uint8_t bits = in.U8();
    if (out)
      for (size_t k = 0; k < 8 && i + k < buttons; ++k) out->buttons[i + k].down = (bits >> k) & 1u;
  }
  const uint8_t flags = in.U8();
  // The device is a single choice: neither bit set means the keyboard, and both set contradict
  // each other.
  if ((flags & ~kKnownFlags) || ((flags & kFlagDeviceController) && (flags & kFlagDevicePointer))) {
    why = "frame " + std::to_string(expected) + " has unknown flags";
    return false;
  }
  const uint8_t pointers = in.U8();
  if (pointers > kMaxPointers || !in.Has(pointers * kPointerRecordSize)) {
    why = "frame " + std::to_string(expected) + " lists " + std::to_string(pointers) +
          " pointers, more than it holds or than can be tracked";
    return false;
  }
  // Ids must rise strictly, which also rules out duplicates. The recorder meets this because
  // pointers are latched in slot order. Starting at -1 lets id 0, the mouse, come first.
  int last_id = -1;
  for (uint8_t i = 0; i < pointers; ++i) {
    Pointer p;
    p.id = in.U8();
    const uint8_t bits = in.U8();
    p.down = bits & 1;
    p.pressed = bits & 2;
    p.released = bits & 4;
    p.window = {in.F32(), in.F32()};
    p.reference = {in.F32(), in.F32()};
    if (p.id <= last_id || p.id >= kMaxPointers || (bits & ~7u) ||
        !std::isfinite(p.window.x) || !std::isfinite(p.window.y) || !std::isfinite(p.reference.x) ||
        !std::isfinite(p.reference.y)) {
      why = "frame " + std::to_string(expected) + " has a damaged pointer";
      return false;
    }
    last_id = p.id;
    if (out) out->pointers[i] = p;
  }
  if (out) {
    out->pointer_count = pointers;
    out->any_key_down = flags & kFlagAnyKeyDown;
    out->controllers_changed = flags & kFlagControllers;
    out->focus_lost = flags & kFlagFocusLost;
    out->device = (flags & kFlagDeviceController) ? InputDevice::controller
                  : (flags & kFlagDevicePointer)  ? InputDevice::pointer
                                                  : InputDevice::keyboard;
    // Cleared first because the fields below are present only when their flag is set; otherwise
    // the previous frame's press would be seen again.
    out->pressed_key = out->pressed_pad_button = -1;
  }
  if (expected == 0 && !(flags & kFlagControllers)) {
    why = "the first frame lacks the controller list";
    return false;
  }
  if (flags & kFlagControllers) {
    if (!in.Has(1)) {
      why = "frame " + std::to_string(expected) + " is cut short";
      return false;
    }
    const uint8_t count = in.U8();
    if (count > kMaxRecordedControllers || !in.Has(2u * count)) {
      why = "frame " + std::to_string(expected) + " lists more controllers than it holds";
      return false;
    }
    std::string name;
    if (out) out->controller_names.resize(count);
    for (uint8_t i = 0; i < count; ++i) {
      // The name must be read even when only checking, to move past its bytes, so it then goes
      // into a scratch string.
      if (!in.Name(kMaxControllerNameLength, out ? out->controller_names[i] : name)) {
        why = "frame " + std::to_string(expected) + " has a controller name longer than the bytes left";
        return false;
      }
    }
  }
  if (flags & kFlagKeyPressed) {
    const uint16_t key = in.U16();
    // The optional fields are not part of the fixed size checked at the top, so a read past the
    // end shows up here through ok().
    if (!in.ok() || key >= kMaxRecordedScancode) {
      why = "frame " + std::to_string(expected) + " has a damaged key press";
      return false;
    }
    if (out) out->pressed_key = key;
  }
  if (flags & kFlagPadPressed) {
    const uint8_t button = in.U8();
    if (!in.ok() || button >= kMaxRecordedPadButton) {
      why = "frame " + std::to_string(expected) + " has a damaged controller button press";
      return false;
    }
    if (out) out->pressed_pad_button = button;
  }
  return true;
}

// Appends to out and refuses empty or repeated names, since slots are looked up by name. The count
// is held against the bytes left, at two or more per name, before the loop starts.
bool ReadNames(ByteReader& in, const char* what, std::vector<std::string>& out, std::string& why) {
  const uint16_t n = in.U16();
  if (!in.ok() || n > kMaxRecordedNames || !in.Has(2u * n)) {
    why = std::string("the ") + what + " count " + std::to_string(n) + " does not fit the file";
    return false;
  }
  for (uint16_t i = 0; i < n; ++i) {
    std::string name;
    if (!in.Name(kMaxNameLength, name) || name.empty()) {
      why = std::string("a ") + what + " name is empty, too long or longer than the bytes left";
      return false;
    }
    for (const auto& seen : out)
      if (seen == name) {
        why = std::string("the ") + what + " name \"" + name + "\" appears twice";
        return false;
      }
    out.push_back(std::move(name));
  }
  return true;
}

}  // namespace

bool InputReplayer::Open(const std::string& path, std::string& error) {
  if (InputRecorder::IsRecording()) {
    error = "cannot replay input while recording";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "input recording " + path + ": cannot open the file";
    return false;
  }
  // The whole file is kept in memory, so playing a frame later needs no file access.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  ByteReader in(bytes.data(), bytes.size());
  std::string why;
  RecordingHeader header;
  std::vector<std::string> axes, buttons;
  // Holds the reader by reference, so the offset in the message is where reading stopped when the
  // fault was found.
  auto fail = [&](const std::string& what) {
    error = "input recording " + path + ": " + what + " (at byte " + std::to_string(in.offset()) + ")";
    return false;
  };
  if (!in.Has(sizeof kRecordingMagic) || std::memcmp(bytes.data(), kRecordingMagic, sizeof kRecordingMagic) != 0)
    return fail("not an input recording");
  in.Skip(sizeof kRecordingMagic);
  const uint32_t version = in.U32();
  if (!in.ok()) return fail("the header is cut short");
  if (version != kRecordingVersion) return fail("format version " + std::to_string(version) + " is not supported");
  header.seed = in.U64();
  header.frame_length = in.F64();
  if (!in.ok()) return fail("the header is cut short");
  if (!std::isfinite(header.frame_length) || header.frame_length <= 0 || header.frame_length > 1)
    return fail("the frame length is not a number of seconds between 0 and 1");
  if (!ReadNames(in, "axis", axes, why) || !ReadNames(in, "button", buttons, why)) return fail(why);

  const size_t first = in.offset();
  uint32_t frames = 0;
  // A dry run over all frames, which also counts them. Bytes left after the last whole frame are
  // taken as another frame and fail the check. A file with no frames is accepted and ends at the
  // first ReplayFrame.
  while (in.left() > 0) {
    if (!DecodeFrame(in, frames, axes.size(), buttons.size(), nullptr, why)) return fail(why);
    // One more would wrap the count back to 0.
    if (frames == UINT32_MAX) return fail("too many frames");
    ++frames;
  }

  // Nothing shared has changed up to here, so a bad file leaves the current input or an earlier
  // replay running. Closing comes before the new names are set, because Close puts the bindings'
  // names back into the slots.
  Close();
  Replay& r = Rep();
  r.open = true;
  r.path = path;
  r.header = header;
  r.bytes = std::move(bytes);
  r.first_frame = r.cursor = first;
  r.frame_count = frames;
  r.played = 0;
  r.axis_count = axes.size();
  r.button_count = buttons.size();
  ResetSlots(axes, buttons);
  Log::Info("input: replaying " + path + " (" + std::to_string(frames) + " frames)");
  return true;
}

// The header and the frame counts stay readable after the close; only the bytes are released.
void InputReplayer::Close() {
  Replay& r = Rep();
  if (!r.open) return;
  r.open = false;
  r.bytes.clear();
  r.bytes.shrink_to_fit();
  RestoreBindingSlots();
}

bool InputReplayer::IsReplaying() { return Rep().open; }
const RecordingHeader& InputReplayer::header() { return Rep().header; }
uint32_t InputReplayer::frameCount() { return Rep().frame_count; }
uint32_t InputReplayer::framesPlayed() { return Rep().played; }

namespace input_detail {

bool ReplayFrame(State& s) {
  Replay& r = Rep();
  if (!r.open) return false;
  // Closing rebuilds the slots from the bindings, and the false result makes BeginFrame latch the
  // live devices in the same frame, so no frame goes without input.
  if (r.played >= r.frame_count) {
    Log::Info("input: the replay of " + r.path + " ended after " + std::to_string(r.played) + " frames");
    InputReplayer::Close();
    return false;
  }
  // The reader sees only the bytes from the cursor on, so its offset afterwards is the size of
  // this one frame.
  ByteReader in(r.bytes.data() + r.cursor, r.bytes.size() - r.cursor);
  std::string why;
  // Checked at Open, so this cannot fail; stop cleanly all the same rather than trust it.
  if (!DecodeFrame(in, r.played, r.axis_count, r.button_count, &s, why)) {
    Log::Error("input: replay of " + r.path + " stopped: " + why);
    InputReplayer::Close();
    return false;
  }
  r.cursor += in.offset();
  ++r.played;
  return true;
}

}  // namespace input_detail
}  // namespace engine
