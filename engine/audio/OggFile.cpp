/*
 * Turns an Ogg Vorbis file into interleaved 16-bit samples, or reads only its format. Both readers
 * open the file through a scoped OggReader and pass it to Header, which fills the WavFormat only
 * after its checks have passed. ReadOggSamples then sizes its buffer from that format and fills it
 * in small reads. A failure returns false with a reason in error and leaves no samples behind.
 */
#include "engine/audio/OggFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace engine {
namespace {

// An open file, closed however the read ends.
class OggReader {
 public:
  explicit OggReader(const std::string& path) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      // Handed over: ov_clear closes it from here on, or we do when the open fails.
      if (ov_open_callbacks(f, &file_, nullptr, 0, OV_CALLBACKS_DEFAULT) == 0) {
        open_ = true;
      } else {
        std::fclose(f);
      }
    }
  }
  ~OggReader() {
    if (open_) ov_clear(&file_);
  }
  // A copy would share the decoder's memory, and both destructors would clear it.
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;

  bool open() const { return open_; }
  OggVorbis_File* file() { return &file_; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

bool Header(const std::string& path, OggReader& reader, WavFormat& out, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = path + ": cannot be read";
    return false;
  }
  if (!reader.open()) {
    error = path + ": not an Ogg Vorbis file";
    return false;
  }
  // Link -1 means the current stream for ov_info and the whole file for ov_pcm_total, whose error
  // codes are negative and so fail the length test below.
  const vorbis_info* info = ov_info(reader.file(), -1);
  const ogg_int64_t frames = ov_pcm_total(reader.file(), -1);
  if (!info || (info->channels != 1 && info->channels != 2) || info->rate < 8000 || info->rate > 192000) {
    error = path + ": not a mono or stereo stream at a usual rate";
    return false;
  }
  // Vorbis never stores a sample in less than a bit; a length beyond that, or beyond any clip we play, is
  // a damaged or forged header.
  if (frames <= 0 || static_cast<double>(frames) > kMaxOggSeconds * static_cast<double>(info->rate) ||
      static_cast<uint64_t>(frames) / 8 > size) {
    error = path + ": the stream's length (" + std::to_string(frames) + " frames) is out of range";
    return false;
  }
  out.rate = static_cast<int>(info->rate);
  out.channels = info->channels;
  out.frames = static_cast<uint64_t>(frames);
  out.data_offset = 0;
  // The size once decoded, not the bytes on disk: 44100 stereo frames give 44100 * 2 * 2 = 176400.
  out.data_bytes = out.frames * static_cast<uint64_t>(out.channels) * 2;
  return true;
}

}  // namespace

// The match is case-sensitive, and a path that is nothing but ".ogg" does not count.
bool IsOggPath(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0; }

bool ReadOggHeader(const std::string& path, WavFormat& out, std::string& error) {
  OggReader reader(path);
  return Header(path, reader, out, error);
}

bool ReadOggSamples(const std::string& path, WavFormat& format, std::vector<int16_t>& samples, std::string& error) {
  samples.clear();
  OggReader reader(path);
  if (!Header(path, reader, format, error)) return false;
  const size_t wanted = static_cast<size_t>(format.frames) * static_cast<size_t>(format.channels);
  samples.resize(wanted);
  size_t got = 0;
  while (got < wanted) {
    int section = 0;
    // In bytes, at most 8192 a call and never past the buffer's end: with 100 samples left it is
    // 200.
    const size_t room = std::min<size_t>(wanted - got, 4096) * 2;
    const long n = ov_read(reader.file(), reinterpret_cast<char*>(samples.data() + got), static_cast<int>(room), 0, 2, 1,
                           &section);
    // End of stream; the count check after the loop decides whether it came too early.
    if (n == 0) break;
    if (n < 0 || n % 2 != 0) {
      samples.clear();
      error = path + ": damaged Ogg Vorbis data at frame " + std::to_string(got / format.channels);
      return false;
    }
    got += static_cast<size_t>(n) / 2;
  }
  if (got != wanted) {
    samples.clear();
    error = path + ": decodes to " + std::to_string(got / format.channels) + " frames, not the " +
            std::to_string(format.frames) + " it declares";
    return false;
  }
  return true;
}

}  // namespace engine
