#pragma once
/// A sound clip: a WAV (effects) or Ogg Vorbis file (music) the sound synthesiser wrote into
/// ${GeneratedDir}/sounds/, named by its path there without the extension ("sfx/04_typewriter",
/// "music/02_the_house_is_listening").
///
/// A clip knows its length from its file's header; its samples are read only when a backend that makes
/// sound first plays it, and are then handed to the device, not kept here. Clips are owned by the clip
/// library and live until the program ends, so `const AudioClip*` fields never dangle.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// A clip backed by a WAV or Ogg Vorbis file whose header has been checked.
  AudioClip(std::string name, std::string path, int rate, int channels, uint64_t frames);
  /// A clip with no file: plays as silence of the given length (builds without generated sounds).
  static AudioClip Silent(std::string name, double seconds);

  const std::string& name() const { return name_; }
  /// The file, or empty for a silent clip.
  const std::string& path() const { return path_; }
  bool silent() const { return path_.empty(); }
  /// Length in seconds at pitch 1.
  double length() const { return length_; }
  int frequency() const { return rate_; }
  int channels() const { return channels_; }
  uint64_t frames() const { return frames_; }

  /// Reads the interleaved 16-bit samples from the file into out (allocates; call once per clip, at its
  /// first play). False, with the reason in error, when the file cannot be read or has changed since
  /// its header was checked. A silent clip yields no samples.
  [[nodiscard]] bool ReadSamples(std::vector<int16_t>& out, std::string& error) const;

 private:
  AudioClip() = default;
  std::string name_;
  std::string path_;
  int rate_ = 0;
  int channels_ = 0;
  uint64_t frames_ = 0;
  double length_ = 0;
};

template <class T>
struct AssetLoader;

/// Scene-data clip fields: the clip named key, or nullptr and the reason in error.
template <>
struct AssetLoader<AudioClip> {
  static const AudioClip* Load(const std::string& key, std::string& error);
};

}  // namespace engine
