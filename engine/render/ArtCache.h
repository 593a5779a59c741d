#pragma once
/// Rasterised art kept between runs: a large SVG picture, once rasterised at a size, is saved as a PNG in a
/// per-user folder and read back the next time that picture is wanted at that size (decoding the PNG is
/// seven to ten times faster than rasterising the SVG). A file is named by the sprite's key, the size and a
/// hash of the SVG's bytes and the rasteriser's version, so a changed picture (or a new SDL_image) is
/// never read from an old file: it is rasterised again and its old files are removed.
///
/// Off until a folder is set. Load and Store may be called from the texture cache's worker thread and the
/// main thread at once; they touch nothing but the files.
#include <string>

struct SDL_Surface;

namespace engine {

class Sprite;

class ArtCache {
 public:
  /// Pictures of fewer pixels are not kept: they rasterise in about the time a PNG takes to decode.
  static constexpr int kMinPixels = 256 * 256;

  /// The folder for the files (made when first needed); empty turns the cache off. Set it before any
  /// picture is made, from the main thread.
  static void SetFolder(std::string folder);
  static const std::string& folder();

  /// Whether a picture of sprite at w x h is one the cache keeps (an SVG of at least kMinPixels).
  static bool Keeps(const Sprite& sprite, int w, int h);
  /// The picture of sprite asked at w x h from its file, as a new RGBA32 surface the caller frees (within a
  /// pixel of that size: the rasteriser keeps an SVG's aspect); nullptr when there is none, or it cannot be
  /// read or is of another size.
  static SDL_Surface* Load(const Sprite& sprite, int w, int h);
  /// Saves surface as the picture of sprite at w x h (written to a temporary file and renamed, so a
  /// half-written file is never read) and removes the sprite's files of that size for other contents.
  /// False when it cannot be written; the game goes on without it.
  static bool Store(const Sprite& sprite, int w, int h, SDL_Surface* surface);
  /// The file a picture of sprite at w x h is kept in (tests).
  static std::string FileFor(const Sprite& sprite, int w, int h);
};

}  // namespace engine
