#pragma once
/// Fonts of the system's font packages, found through fontconfig by name ("EB Garamond", "DejaVu Sans",
/// "DejaVu Sans:bold") and opened with SDL_ttf at the pixel sizes asked for. Works without a window.
///
/// A name that is not installed is one error (per name) and its texts use the fallback family, DejaVu Sans;
/// when no font can be found or opened at all that is one error too and those texts are not drawn. Faces
/// and opened fonts stay cached until Shutdown.
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// A font file as fontconfig found it for a name.
struct FontFace {
  std::string name;   ///< the name asked for
  std::string file;   ///< the font file
  int index = 0;      ///< the face inside a collection file
  bool fallback = false;  ///< the name was not installed; this is the fallback family
};

class FontLibrary {
 public:
  static constexpr const char* kDefaultFamily = "DejaVu Sans";

  /// The face for a fontconfig name (empty: the fallback family). nullptr when no font can be had, after
  /// one error naming the font. The pointer stays valid until Shutdown.
  static const FontFace* Find(std::string_view name);
  /// The face opened at a pixel (em) size, clamped to 1..1000; cached. nullptr (one error per face) when
  /// the file cannot be opened.
  static TTF_Font* Open(const FontFace& face, int pixel_size);
  /// Whether the face has a glyph for a code point (checks of the languages' letters).
  static bool HasGlyph(const FontFace& face, char32_t code_point);

  /// The family used for names that are not installed (tests name a missing one to reach the no-font path).
  static void SetFallbackFamily(std::string family);
  /// Closes every font and forgets every face; TTF stays initialised.
  static void Shutdown();
  /// Changes at every Shutdown: holders of faces and fonts compare it before using what they kept.
  static unsigned generation();
};

}  // namespace engine
