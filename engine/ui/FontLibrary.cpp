/*
 * Turns font names into files and files into open fonts, caching both in one shared Library built
 * on first use. Find asks Match for the named family, then for the fallback, and stores the
 * outcome, failures included. Open takes a face and keeps one TTF_Font per face and pixel size.
 * Those fonts are keyed by the face's address, so Shutdown drops both caches together and raises
 * the generation that tells holders their pointers are stale.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Together with std::equal_to<> this lets faces be searched by string_view without building a
// std::string.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Library {
  ~Library() {
    // fontconfig keeps parts of its configuration where only a destroy finds them again.
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
    if (fc) FcConfigDestroy(fc);
  }
  // The tried flags make a failed start be logged once and not attempted again; Shutdown leaves
  // them set.
  bool ttf_tried = false, ttf_ok = false;
  bool fc_tried = false;
  FcConfig* fc = nullptr;
  std::string fallback = FontLibrary::kDefaultFamily;
  unsigned generation = 1;
  // nullptr entries remember names that could not be had at all, so they are reported once.
  std::unordered_map<std::string, std::unique_ptr<FontFace>, StringHash, std::equal_to<>> faces;
  std::map<std::pair<const FontFace*, int>, TTF_Font*> fonts;
  std::map<const FontFace*, bool> unopenable;  // faces already reported as unopenable
};

Library& Lib() {
  static Library lib;
  return lib;
}

bool EnsureTtf() {
  Library& l = Lib();
  if (!l.ttf_tried) {
    l.ttf_tried = true;
    // An SDL_ttf that is already running is used as it is.
    l.ttf_ok = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!l.ttf_ok) Log::Error(std::string("text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
  }
  return l.ttf_ok;
}

FcConfig* Config() {
  Library& l = Lib();
  if (!l.fc_tried) {
    l.fc_tried = true;
    l.fc = FcInitLoadConfigAndFonts();
    if (!l.fc) Log::Error("text cannot be drawn: fontconfig could not load its configuration");
  }
  return l.fc;
}

bool SameFamily(const FcChar8* a, const std::string& b) {
  return FcStrCmpIgnoreCase(a, reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// The file of an installed family (fontconfig always offers its closest font; only a real match counts).
// Returns false with what fontconfig offered instead.
bool Match(const std::string& name, std::string& file, int& index, std::string& offered) {
  FcConfig* config = Config();
  if (!config) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pattern) return false;
  // Read before the substitutions below, which can add other families to the pattern and blur what
  // was asked for.
  FcChar8* wanted_raw = nullptr;
  std::string wanted;
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &wanted_raw) == FcResultMatch && wanted_raw)
    wanted = reinterpret_cast<const char*>(wanted_raw);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool ok = false;
  FcChar8* family = nullptr;
  // A font may list several family names, so each is compared. If "Foo" is asked for and the match
  // lists only "DejaVu Sans", ok stays false and offered becomes "DejaVu Sans".
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (i == 0) offered = reinterpret_cast<const char*>(family);
    // A pattern without a family, such as ":bold", leaves wanted empty and so never counts as a
    // match.
    if (!wanted.empty() && SameFamily(family, wanted)) ok = true;
  }
  FcChar8* path = nullptr;
  if (ok && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
    // The string belongs to match, so it is copied before the pattern is destroyed.
    file = reinterpret_cast<const char*>(path);
    int idx = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
    index = idx;
  } else {
    ok = false;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

const FontFace* FontLibrary::Find(std::string_view name) {
  Library& l = Lib();
  if (auto it = l.faces.find(name); it != l.faces.end()) return it->second.get();

  auto face = std::make_unique<FontFace>();
  face->name = std::string(name);
  const std::string wanted = name.empty() ? l.fallback : face->name;
  std::string offered;
  if (Match(wanted, face->file, face->index, offered)) {
    face->fallback = name.empty();
  } else if (!name.empty() && wanted != l.fallback && Match(l.fallback, face->file, face->index, offered)) {
    face->fallback = true;
    Log::Error("font \"" + face->name + "\" is not installed; its texts are drawn in " + l.fallback +
               " (install the font's package, or name an installed font)");
  } else {
    const std::string what = wanted == l.fallback ? "font \"" + wanted + "\" is not installed"
                                                  : "neither font \"" + wanted + "\" nor the fallback " +
                                                        l.fallback + " is installed";
    Log::Error(what + (offered.empty() ? "" : " (fontconfig offers only \"" + offered + "\")") +
               "; texts in it are not drawn");
    face.reset();
  }
  const FontFace* out = face.get();
  // A null face is stored as well, so a later Find returns at the lookup and logs nothing. The
  // unique_ptr keeps a face's address fixed when the map rehashes, which the keys in fonts rely
  // on.
  l.faces.emplace(std::string(name), std::move(face));
  return out;
}

TTF_Font* FontLibrary::Open(const FontFace& face, int pixel_size) {
  if (!EnsureTtf()) return nullptr;
  Library& l = Lib();
  // Clamped before the key is made, so sizes 1000 and 2000 share one font.
  pixel_size = std::clamp(pixel_size, 1, 1000);
  const auto key = std::make_pair(&face, pixel_size);
  if (auto it = l.fonts.find(key); it != l.fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixel_size, face.index);
  if (!font) {
    // A failure is not stored in fonts, so another call tries the file again, but the error is
    // logged once per face, whatever the size, until Shutdown.
    if (!l.unopenable[&face]) {
      l.unopenable[&face] = true;
      Log::Error("font file " + face.file + " for \"" + face.name + "\" cannot be opened (" + TTF_GetError() +
                 "); its texts are not drawn");
    }
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  l.fonts.emplace(key, font);
  return font;
}

bool FontLibrary::HasGlyph(const FontFace& face, char32_t cp) {
  // Also false when the face cannot be opened. The font opened at size 16 stays in the cache.
  TTF_Font* f = Open(face, 16);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

void FontLibrary::SetFallbackFamily(std::string family) {
  // Cached faces were resolved with the old fallback, so they are dropped before it changes.
  Shutdown();
  Lib().fallback = family.empty() ? kDefaultFamily : std::move(family);
}

unsigned FontLibrary::generation() { return Lib().generation; }

// Keeps the fontconfig configuration and the fallback family, so Find works again straight
// afterwards. Pointers from Find and Open are invalid from here on.
void FontLibrary::Shutdown() {
  Library& l = Lib();
  ++l.generation;
  for (auto& [key, font] : l.fonts) TTF_CloseFont(font);
  l.fonts.clear();
  l.faces.clear();
  l.unopenable.clear();
}

}  // namespace engine
