#pragma once
/// The WAV files the sound synthesiser writes: RIFF/WAVE, 16-bit PCM, mono or stereo.
///
/// Nothing in a file is trusted: every chunk length is checked against the bytes left before it is used,
/// so a truncated or damaged clip is refused with a reason instead of being read past its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// What the header of a WAV file says, checked against the file's real size.
struct WavFormat {
  int rate = 0;              ///< frames per second
  int channels = 0;          ///< 1 or 2
  uint64_t frames = 0;       ///< sample frames in the data chunk
  uint64_t data_offset = 0;  ///< where the samples start in the file
  uint64_t data_bytes = 0;

  /// Length in seconds.
  double seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0.0; }
};

/// Parses a header held in bytes[0, size), a prefix of a file of file_size bytes (size <= file_size).
/// Returns false and the reason in error for anything but 16-bit PCM mono or stereo whose data chunk
/// fits in the file.
[[nodiscard]] bool ParseWavHeader(const uint8_t* bytes, size_t size, uint64_t file_size, WavFormat& out, std::string& error);

/// Reads and checks the header of the file at path without reading its samples.
[[nodiscard]] bool ReadWavHeader(const std::string& path, WavFormat& out, std::string& error);

/// Reads the whole file at path: its format and its interleaved samples. Allocates frames * channels
/// samples; for music call it once, when the clip is first played.
[[nodiscard]] bool ReadWavSamples(const std::string& path, WavFormat& format, std::vector<int16_t>& samples, std::string& error);

}  // namespace engine
