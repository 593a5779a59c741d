#pragma once
/// Ogg Vorbis files: how the music ships (an eighth of its WAV size). Encoding is deterministic: the same clip
/// gives the same bytes on every build.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/synth/Wav.h"

namespace synth {

struct Clip;

/// The quality the music is encoded at (Vorbis -0.1..1 scale). 0.6 gives about 40 kbit/s for our mono
/// 22 kHz pieces, where Vorbis is transparent: peaks within a quarter of a decibel of the WAV's, and no
/// band the pieces use (all below the 11 kHz the rate can carry) is cut.
constexpr float kMusicQuality = 0.6f;

/// The complete Ogg Vorbis file of clip at quality (-0.1 .. 1). Throws std::runtime_error when the encoder
/// refuses the settings.
std::vector<uint8_t> EncodeOgg(const Clip& clip, float quality);

/// Decodes an Ogg Vorbis image to 16-bit samples (first channel); nothing when it is not one (error says
/// why).
std::optional<WavInfo> DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error);

/// The sound file at path, WAV or Ogg Vorbis by its extension.
std::optional<WavInfo> DecodeSoundFile(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error);

}  // namespace synth
