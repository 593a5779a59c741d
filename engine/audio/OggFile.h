#pragma once
/// The Ogg Vorbis files the sound synthesiser writes for the music, mono or stereo, decoded to 16-bit
/// samples through libvorbisfile.
///
/// Nothing in a file is trusted: the length it declares is held to kMaxSeconds and to what the file's
/// size can hold before any buffer is made, and a stream that decodes to fewer or more samples than it
/// declared, or to a decoding error, is refused with a reason.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace engine {

/// The longest clip accepted (music pieces are a minute or so).
constexpr double kMaxOggSeconds = 30 * 60;

/// Whether path names an Ogg Vorbis file (by its extension, as the synthesiser names them).
bool IsOggPath(const std::string& path);

/// Reads and checks the stream headers of the file at path (rate, channels, length) without decoding it.
[[nodiscard]] bool ReadOggHeader(const std::string& path, WavFormat& out, std::string& error);

/// Decodes the whole file at path: its format and its interleaved samples. For music call it once, when
/// the clip is first played.
[[nodiscard]] bool ReadOggSamples(const std::string& path, WavFormat& format, std::vector<int16_t>& samples, std::string& error);

}  // namespace engine
