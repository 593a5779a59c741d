#pragma once
/// A full-screen image effect: how a camera's rendered image is copied to the screen. Materials are data
/// files under the data folder ("materials/static.json"), for example
///   {"kind": "wave", "amplitude": 6, "wavelength": 140, "speed": 0.5}
/// Kinds: "copy" (plain), "tint" (multiply by color, then add add), "noise" (animated grain of intensity,
/// optionally tinted), "wave" (rows shifted sideways by a travelling sine; lengths in 1920x1080 reference
/// pixels, speed in cycles per second). Materials are owned by their library and live for the whole run.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

template <class T>
struct AssetLoader;

class Material {
 public:
  enum class Kind { Copy, Tint, Noise, Wave };

  Kind kind = Kind::Copy;
  Color color = Color::White();  ///< tint: multiplied with the image; noise: colour of the grain
  Color add = Color::Clear();    ///< tint: added after the multiply (alpha scales it)
  float intensity = 0.2f;        ///< noise: 0 (none) to 1 (all grain)
  float amplitude = 6;           ///< wave: greatest sideways shift
  float wavelength = 120;        ///< wave: rows per cycle
  float speed = 0.5f;            ///< wave and noise: cycles (or new grain patterns) per second

  /// The library's material for a key relative to the data folder, read on first request; nullptr with the
  /// reason in error for a missing file, bad JSON, an unknown kind or field, or an unsafe path.
  static const Material* Load(const std::string& key, std::string& error);
  /// Reads a material from JSON text (comments allowed); nullptr with the reason in error.
  static std::unique_ptr<Material> Parse(const std::string& name, const std::string& text, std::string& error);
};

template <>
struct AssetLoader<Material> {
  /// See Material::Load.
  static const Material* Load(const std::string& key, std::string& error) { return Material::Load(key, error); }
};

}  // namespace engine
