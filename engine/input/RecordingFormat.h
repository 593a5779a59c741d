#pragma once
/// The input recording file, written by InputRecorder and read by InputReplayer. Little-endian binary:
///
///   header   8 bytes  "PRCINPUT"
///            u32      format version (1)
///            u64      the Random seed of the run
///            f64      the frame length of the run's virtual clock, in seconds (> 0)
///            u16      axis count A (at most 64), then A names
///            u16      button count B (at most 64), then B names
///   name     u16 length (1..255 for axes and buttons, 0..1024 for controllers), then that many UTF-8 bytes
///   frame    u32      frame number: 0 for the first, then one more each frame
///            A x f32  the axis values, each finite and in -1..1
///            ceil(B/8) bytes  button states, button i in bit (i % 8) of byte (i / 8)
///            u8       flags: 1 = a key, controller button or pointer went down; 2 = controller list follows;
///                     4 = the window lost the focus; 8 = the device in use is a controller, 16 = a pointer
///                     (neither: the keyboard; never both); 32 = a key press follows; 64 = a controller
///                     button press follows
///            u8       pointer count P (at most 10), then P pointers:
///                       u8 id (0..9), u8 bits (1 down, 2 pressed, 4 released),
///                       f32 window x, f32 window y, f32 reference x, f32 reference y
///            if flag 2: u8 controller count C (at most 16), then C names
///            if flag 32: u16 the SDL scancode of the first key that went down (below 512)
///            if flag 64: u8 the SDL game-controller button that went down first (below 32)
///
/// Frames follow one another to the end of the file; the first frame always carries the controller list.
/// A reader checks every count and length against the bytes left before it reads, so a damaged file is
/// one error and never a read past the end.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input_detail {

struct State;

constexpr char kRecordingMagic[8] = {'P', 'R', 'C', 'I', 'N', 'P', 'U', 'T'};
constexpr uint32_t kRecordingVersion = 1;
constexpr size_t kMaxRecordedNames = 64;
constexpr size_t kMaxNameLength = 255;
constexpr size_t kMaxControllerNameLength = 1024;
constexpr size_t kMaxRecordedControllers = 16;
constexpr size_t kPointerRecordSize = 2 + 4 * 4;
constexpr uint8_t kFlagAnyKeyDown = 1;
constexpr uint8_t kFlagControllers = 2;
constexpr uint8_t kFlagFocusLost = 4;
constexpr uint8_t kFlagDeviceController = 8;
constexpr uint8_t kFlagDevicePointer = 16;
constexpr uint8_t kFlagKeyPressed = 32;
constexpr uint8_t kFlagPadPressed = 64;
constexpr uint8_t kKnownFlags = kFlagAnyKeyDown | kFlagControllers | kFlagFocusLost | kFlagDeviceController |
                                kFlagDevicePointer | kFlagKeyPressed | kFlagPadPressed;
constexpr uint16_t kMaxRecordedScancode = 512;  // SDL_NUM_SCANCODES
constexpr uint8_t kMaxRecordedPadButton = 32;

/// Appends little-endian values to a byte buffer (reserved up front, so a frame does not allocate).
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void U64(uint64_t v) { Le(v, 8); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    U64(bits);
  }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  void Name(std::string_view s) {
    U16(static_cast<uint16_t>(s.size()));
    Bytes(s.data(), s.size());
  }

 private:
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t>& out_;
};

/// Reads little-endian values; every read first checks the bytes left and fails (once) when short.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t offset() const { return pos_; }
  size_t left() const { return size_ - pos_; }
  bool ok() const { return ok_; }
  bool Has(size_t n) {
    if (ok_ && n <= left()) return true;
    ok_ = false;
    return false;
  }
  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  uint64_t U64() { return Le(8); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  double F64() {
    const uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  /// Reads a name whose length must not exceed max_len; false when short or too long.
  bool Name(size_t max_len, std::string& out) {
    const uint16_t n = U16();
    if (!ok_ || n > max_len || !Has(n)) return ok_ = false;
    out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return true;
  }
  bool Skip(size_t n) {
    if (!Has(n)) return false;
    pos_ += n;
    return true;
  }

 private:
  uint64_t Le(int n) {
    if (!Has(static_cast<size_t>(n))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(data_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += static_cast<size_t>(n);
    return v;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

/// Called by InputSystem::BeginFrame: fills the frame from the replay; false when none runs.
bool ReplayFrame(State& s);
/// Called by InputSystem::BeginFrame after the frame is latched: appends it to the recording, if any.
void RecordFrame(const State& s);

}  // namespace engine::input_detail
