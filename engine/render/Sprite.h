#pragma once
/// A picture asset: an SVG (100 user units = 1 world unit) or a PNG (100 pixels = 1 world unit) under the
/// assets folder, pivot at its centre. Loading reads only its size, so sprites load headless; pixels are
/// rasterised by a TextureCache on first draw at the scale the screen needs.
///
/// Sprites are owned by the sprite library and live until the program ends: `const Sprite*` fields never
/// dangle.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

template <class T>
struct AssetLoader;

class Sprite {
 public:
  enum class Format { Svg, Png };

  /// The library's sprite for a key relative to the assets folder ("sprites/player/girl_down_idle_0.svg"),
  /// loaded on first request. nullptr, with the reason in error, for a missing or unreadable file, an
  /// unknown extension or an unsafe path (absolute, "..").
  static const Sprite* Load(const std::string& key, std::string& error);

  const std::string& key() const { return key_; }
  const std::string& path() const { return path_; }
  Format format() const { return format_; }
  /// Size in world units (SVG width/height / 100, or PNG pixels / 100).
  Vector2 worldSize() const { return world_size_; }
  /// Size in the file's own units (SVG user units or PNG pixels).
  float sourceWidth() const { return source_w_; }
  float sourceHeight() const { return source_h_; }
  /// The file's bytes, read at load (rasterisation never touches the disk again).
  const std::vector<unsigned char>& bytes() const { return bytes_; }

  /// Builds a sprite from bytes already in memory (tests and tools); the key is only a name.
  /// nullptr with the reason in error when the size cannot be read.
  static std::unique_ptr<Sprite> FromBytes(std::string key, Format format, std::vector<unsigned char> bytes,
                                           std::string& error);

  /// Every sprite loaded so far (for the start-up rasterisation pass and the benchmark).
  static void ForEachLoaded(void (*f)(const Sprite&, void*), void* user);

 private:
  std::string key_, path_;
  Format format_ = Format::Svg;
  Vector2 world_size_;
  float source_w_ = 0, source_h_ = 0;
  std::vector<unsigned char> bytes_;
};

template <>
struct AssetLoader<Sprite> {
  /// See Sprite::Load.
  static const Sprite* Load(const std::string& key, std::string& error) { return Sprite::Load(key, error); }
};

}  // namespace engine
