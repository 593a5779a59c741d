/*
 * Converts clips to WAV images and back, and moves whole byte images between memory and disk.
 * Numbers are put together and taken apart byte by byte, so the files are little-endian on any
 * host. The decoder walks the chunks in file order, checks each length before touching the body,
 * and stops at the first data chunk. Bad input and failed writes are reported through the return
 * value and the error text.
 */
#include "tools/synth/Wav.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "tools/synth/Renderer.h"

namespace synth {

namespace {

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Does no bounds check: the caller must know that four bytes exist from at.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Clip& clip) {
  const uint32_t data_bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + data_bytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 1000 samples give 2000 data bytes, 2036
  // here and a file of 2044.
  Put32(out, 36 + data_bytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(clip.rate));
  Put32(out, static_cast<uint32_t>(clip.rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, data_bytes);
  for (const int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

std::optional<WavInfo> DecodeWav(const std::vector<uint8_t>& b, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return std::nullopt;
  }
  WavInfo info;
  bool have_format = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t len = Get32(b, at + 4);
    const size_t body = at + 8;
    // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap, whereas body
    // + len could where size_t has 32 bits.
    if (len > b.size() - body) {
      error = "chunk runs past the end of the file";
      return std::nullopt;
    }
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      if (len < 16) {
        error = "format chunk too short";
        return std::nullopt;
      }
      if (Get16(b, body) != 1) {
        error = "not PCM";
        return std::nullopt;
      }
      info.channels = Get16(b, body + 2);
      info.rate = static_cast<int>(Get32(b, body + 4));
      info.bits = Get16(b, body + 14);
      have_format = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      // The format must come before the data, since the frame size depends on it. Rejecting zero
      // channels also prevents a division by zero below.
      if (!have_format || info.bits != 16 || info.channels < 1) {
        error = "only 16-bit PCM is read";
        return std::nullopt;
      }
      const size_t frame = static_cast<size_t>(info.channels) * 2;
      // An incomplete last frame is dropped: 10 bytes of stereo, at 4 per frame, give 2 samples.
      info.samples.resize(len / frame);
      for (size_t n = 0; n < info.samples.size(); ++n) {
        info.samples[n] = static_cast<int16_t>(Get16(b, body + n * frame));
      }
      return info;
    }
    // Chunks are padded to an even length that len does not count, so a chunk with len 5 takes up
    // 6 bytes.
    at = body + len + (len & 1);
  }
  error = "no data chunk";
  return std::nullopt;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  // The result in ec is not checked here; if the directory is missing, opening the temporary file
  // fails and is reported below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Sits next to the target, so the rename stays within one directory.
  const std::filesystem::path temp = path.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out so that a late write error shows in the test below; the enclosing
    // block then closes the file before the rename.
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
    // Reuses ec, so the message has to be built first.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // The file was opened at its end, so the position is its size; an empty file yields an empty
  // vector, not nullopt.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) return std::nullopt;
  return bytes;
}

}  // namespace synth
