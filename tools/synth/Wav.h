#pragma once
/// 16-bit PCM mono WAV files: what the game's audio loader reads.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace synth {

struct Clip;

/// The complete file image of clip (44-byte RIFF header, then little-endian samples).
std::vector<uint8_t> EncodeWav(const Clip& clip);

struct WavInfo {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<int16_t> samples;  ///< first channel only
};

/// Reads a PCM WAV image; nothing when it is not one (error says why).
std::optional<WavInfo> DecodeWav(const std::vector<uint8_t>& bytes, std::string& error);

/// Writes bytes to path through a temporary file renamed over it, so a failed run never leaves half a file
/// that a later build would take as up to date. Returns false and sets error on failure.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error);

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

}  // namespace synth
