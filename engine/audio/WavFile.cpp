/*
 * Loads 16-bit PCM WAV files in two stages, so a clip's format can be checked without reading its
 * samples. ReadPrefix fetches the start of the file and its real size, ParseWavHeader walks the
 * chunks in that memory and fills a WavFormat, and ReadWavSamples opens the file again to read
 * from the offset found there. The parser does no file access of its own. Each failure returns
 * false with the reason in error.
 */
#include "engine/audio/WavFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// The synthesiser writes a 44-byte header; a file whose samples start later than this is not one of ours.
constexpr size_t kHeaderPrefix = 64 * 1024;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian. Joining single bytes gives the same result on any host and needs
// no alignment: 44 AC (hex) becomes 0xAC44, 44100.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
  // fit after moving up 24 bits.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Leaves the position back at the start, which the read in ReadPrefix relies on.
bool FileSize(std::FILE* f, uint64_t& size) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(f);
  if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  size = static_cast<uint64_t>(end);
  return true;
}

bool ReadPrefix(const std::string& path, File& f, std::vector<uint8_t>& prefix, uint64_t& file_size,
                std::string& error) {
  f.reset(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  if (!FileSize(f.get(), file_size)) {
    error = "cannot read " + path;
    return false;
  }
  // A file shorter than the prefix is taken whole. An empty one passes here with an empty prefix
  // and is then refused by the parser's 12-byte minimum.
  prefix.resize(static_cast<size_t>(file_size < kHeaderPrefix ? file_size : kHeaderPrefix));
  if (!prefix.empty() && std::fread(prefix.data(), 1, prefix.size(), f.get()) != prefix.size()) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

}  // namespace

bool ParseWavHeader(const uint8_t* b, size_t size, uint64_t file_size, WavFormat& out, std::string& error) {
  // A failure after the format chunk leaves rate and channels filled in, so callers must go by the
  // return value.
  out = {};
  if (size > file_size) size = static_cast<size_t>(file_size);
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  // The RIFF size field is often wrong in files from other tools; the real size is what counts.
  uint64_t at = 12;
  bool have_format = false;
  int block_align = 0;
  while (true) {
    // The first test guards the subtraction, which is unsigned and would wrap to a huge number.
    if (at > file_size || file_size - at < 8) {  // a pad byte may step past the end
      error = have_format ? "the file ends before its data chunk (truncated?)" : "the file ends before its format chunk";
      return false;
    }
    // The file goes on here but the bytes in memory do not, so the chunk header cannot be read.
    if (at + 8 > size) {
      error = "no data chunk in the first " + std::to_string(kHeaderPrefix / 1024) + " KiB";
      return false;
    }
    const uint8_t* chunk = b + at;
    const uint64_t body = at + 8;
    const uint64_t length = Get32(chunk + 4);
    const uint64_t left = file_size - body;
    const std::string id(reinterpret_cast<const char*>(chunk), 4);
    if (id == "data") {
      if (!have_format) {
        error = "the data chunk comes before the format chunk";
        return false;
      }
      if (length > left) {
        error = "truncated: the data chunk says " + std::to_string(length) + " bytes but only " +
                std::to_string(left) + " remain";
        return false;
      }
      // block_align is 2 or 4 by now, since have_format is set only after the checks below, so the
      // remainder never divides by zero.
      if (length % static_cast<uint64_t>(block_align) != 0) {
        error = "the data chunk holds " + std::to_string(length) + " bytes, not a whole number of " +
                std::to_string(block_align) + "-byte frames";
        return false;
      }
      // With a 16-byte format chunk directly followed by the data chunk, the chunk headers sit at
      // 12 and 36 and the samples start at 44. A length of 0 is accepted and gives 0 frames.
      out.data_offset = body;
      out.data_bytes = length;
      out.frames = length / static_cast<uint64_t>(block_align);
      return true;
    }
    if (length > left) {
      error = "truncated: the \"" + id + "\" chunk says " + std::to_string(length) + " bytes but only " +
              std::to_string(left) + " remain";
      return false;
    }
    if (id == "fmt ") {
      // The chunk was checked against the file, but its 16 bytes must also lie within the prefix
      // in memory.
      if (length < 16 || body + 16 > size) {
        error = "the format chunk is too short";
        return false;
      }
      const uint8_t* f = b + body;
      uint16_t tag = Get16(f);
      const int channels = Get16(f + 2);
      const uint32_t rate = Get32(f + 4);
      const int align = Get16(f + 12);
      const int bits = Get16(f + 14);
      // An extensible header keeps the real format tag in the first two bytes of its sub-format
      // field, 24 bytes into the chunk. If that field is absent or outside the prefix, the tag
      // stays extensible and is refused below.
      if (tag == kFormatExtensible && length >= 40 && body + 26 <= size) tag = Get16(f + 24);  // the sub-format
      if (tag != kFormatPcm) {
        error = "not PCM (format tag " + std::to_string(tag) + ")";
        return false;
      }
      if (bits != 16) {
        error = std::to_string(bits) + "-bit samples; clips must be 16-bit PCM";
        return false;
      }
      if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels; clips must be mono or stereo";
        return false;
      }
      if (rate < 1000 || rate > 192000) {
        error = "sample rate " + std::to_string(rate) + " Hz is out of range";
        return false;
      }
      if (align != channels * 2) {
        error = "block align " + std::to_string(align) + " does not match " + std::to_string(channels) +
                " channel(s) of 16-bit samples";
        return false;
      }
      out.rate = static_cast<int>(rate);
      out.channels = channels;
      block_align = align;
      have_format = true;
    }
    // A 5-byte chunk therefore advances by 6. Chunks with other ids are skipped this way too.
    at = body + length + (length & 1);  // chunks are padded to an even length
  }
}

bool ReadWavHeader(const std::string& path, WavFormat& out, std::string& error) {
  File f;
  std::vector<uint8_t> prefix;
  uint64_t file_size = 0;
  if (!ReadPrefix(path, f, prefix, file_size, error)) return false;
  if (!ParseWavHeader(prefix.data(), prefix.size(), file_size, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool ReadWavSamples(const std::string& path, WavFormat& format, std::vector<int16_t>& samples, std::string& error) {
  if (!ReadWavHeader(path, format, error)) return false;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f || std::fseek(f.get(), static_cast<long>(format.data_offset), SEEK_SET) != 0) {
    error = "cannot read " + path;
    return false;
  }
  // Counts single samples, not frames: 100 stereo frames make 200 samples, or 400 bytes.
  const size_t count = static_cast<size_t>(format.frames) * static_cast<size_t>(format.channels);
  std::vector<uint8_t> raw(count * 2);
  if (!raw.empty() && std::fread(raw.data(), 1, raw.size(), f.get()) != raw.size()) {
    error = path + ": the samples cannot be read (the file changed while it was read?)";
    return false;
  }
  samples.resize(count);
  // The cast restores the sign: bytes FF FF read as 65535 and become -1.
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(Get16(raw.data() + 2 * i));
  return true;
}

}  // namespace engine
