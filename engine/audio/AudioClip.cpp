/*
 * Builds clips from header values or as plain silence, and reads a clip's samples on request,
 * accepting them just when they still match that header.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"

namespace engine {

// A rate of 0 gives length 0 instead of dividing by zero; 88200 frames at 44100 give 2 seconds.
AudioClip::AudioClip(std::string name, std::string path, int rate, int channels, uint64_t frames)
    : name_(std::move(name)),
      path_(std::move(path)),
      rate_(rate),
      channels_(channels),
      frames_(frames),
      length_(rate > 0 ? static_cast<double>(frames) / rate : 0.0) {}

AudioClip AudioClip::Silent(std::string name, double seconds) {
  AudioClip c;
  c.name_ = std::move(name);
  c.length_ = seconds;
  return c;
}

bool AudioClip::ReadSamples(std::vector<int16_t>& out, std::string& error) const {
  out.clear();
  if (silent()) return true;
  WavFormat format;
  const bool read = IsOggPath(path_) ? ReadOggSamples(path_, format, out, error) : ReadWavSamples(path_, format, out, error);
  if (!read) return false;
  if (format.rate != rate_ || format.channels != channels_ || format.frames != frames_) {
    // The samples were already read into out, so they are dropped and a failed call hands back
    // none.
    out.clear();
    error = path_ + " has changed since it was loaded";
    return false;
  }
  return true;
}

const AudioClip* AssetLoader<AudioClip>::Load(const std::string& key, std::string& error) {
  return AudioClipLibrary::Get(key, error);
}

}  // namespace engine
