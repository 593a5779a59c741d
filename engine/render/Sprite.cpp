/*
 * Loads picture files into a library that holds one sprite per key. Load looks the key up first;
 * on a miss it resolves the path, picks the format from the extension, reads the whole file and
 * hands the bytes to FromBytes. That takes only the picture's size from the SVG root element or
 * the PNG header and keeps the bytes undecoded. Load and ForEachLoaded share the library, while
 * FromBytes by itself adds nothing to it. Failures come back as a null sprite with the reason in
 * error.
 */
#include "engine/render/Sprite.h"

#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "engine/core/Paths.h"

namespace engine {

namespace {

// Art files are a few kilobytes; anything far larger is not a sprite and is refused before it is read.
constexpr long kMaxFileBytes = 32L * 1024 * 1024;

// Entries are never removed and each sprite sits behind its own unique_ptr, so a pointer handed
// out by Load stays valid while the map grows.
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Library() {
  static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> lib;
  return lib;
}

// Only s is lowered, so suffix must be given in lower case: "A.PNG" then matches ".png".
bool EndsWith(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "sprite file \"" + path + "\" not found";
    return false;
  }
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (size < 0 || size > kMaxFileBytes) {
    std::fclose(f);
    error = "sprite file \"" + path + "\" is not a readable picture (size)";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  // An empty file counts as read here; the size readers refuse it later, as it holds neither an
  // <svg> tag nor a PNG header.
  const size_t got = size ? std::fread(out.data(), 1, out.size(), f) : 0;
  std::fclose(f);
  if (got != out.size()) {
    error = "sprite file \"" + path + "\" could not be read";
    return false;
  }
  return true;
}

// ---- SVG size: the root element's width/height, or its viewBox when they are missing or relative.

// A length in CSS pixels, as the rasteriser reads it (96 per inch); false for percentages or garbage.
bool ParseLength(std::string_view v, float& out) {
  const std::string s(v);
  char* end = nullptr;
  const float n = std::strtof(s.c_str(), &end);
  // Written as !(n > 0) so that NaN is refused along with zero and negative lengths.
  if (end == s.c_str() || !(n > 0)) return false;
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  float k = 1;
  if (unit.empty() || unit == "px") k = 1;
  else if (unit == "pt") k = 96.0f / 72.0f;
  else if (unit == "pc") k = 16;
  else if (unit == "mm") k = 96.0f / 25.4f;
  else if (unit == "cm") k = 96.0f / 2.54f;
  else if (unit == "in") k = 96;
  else return false;
  // "72pt" gives 72 * 96 / 72 = 96, while "50%" never gets here because its unit matches none
  // above.
  out = n * k;
  return true;
}

// The value of attribute `name` inside one tag's text, or false.
bool Attribute(std::string_view tag, std::string_view name, std::string_view& value) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    // The name must follow white space, so a search for "width" passes over the tail of
    // "stroke-width".
    const bool starts = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
    size_t p = pos + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (starts && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char q = tag[p];
        const size_t close = tag.find(q, p + 1);
        if (close == std::string_view::npos) return false;
        // A view into the caller's text, not a copy, so it lasts only as long as the file's bytes
        // do.
        value = tag.substr(p + 1, close - p - 1);
        return true;
      }
    }
    pos += name.size();
  }
  return false;
}

bool SvgSize(const std::vector<unsigned char>& bytes, float& w, float& h, std::string& why) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t pos = 0;
  // Skip the prolog: declarations, comments and doctype come before the root element.
  for (;;) {
    pos = text.find('<', pos);
    if (pos == std::string_view::npos) {
      why = "no <svg> element";
      return false;
    }
    if (text.compare(pos, 4, "<svg") == 0 &&
        (pos + 4 < text.size() && (std::isspace(static_cast<unsigned char>(text[pos + 4])) || text[pos + 4] == '>')))
      break;
    // A comment is skipped whole, since it may itself contain tags, even a commented-out <svg>.
    if (text.compare(pos, 4, "<!--") == 0) {
      const size_t end = text.find("-->", pos);
      if (end == std::string_view::npos) break;
      pos = end + 3;
      continue;
    }
    if (text.compare(pos, 2, "<?") == 0 || text.compare(pos, 2, "<!") == 0) {
      // One step past this '<' is enough: the next search stops at the following '<', so
      // declarations nested in a doctype are passed over one by one.
      ++pos;
      continue;
    }
    why = "the root element is not <svg>";
    return false;
  }
  const size_t end = text.find('>', pos);
  if (end == std::string_view::npos) {
    why = "unterminated <svg> element";
    return false;
  }
  const std::string_view tag = text.substr(pos, end - pos);
  std::string_view wv, hv, vb;
  const bool has_w = Attribute(tag, "width", wv) && ParseLength(wv, w);
  const bool has_h = Attribute(tag, "height", hv) && ParseLength(hv, h);
  if (has_w && has_h) return true;
  if (Attribute(tag, "viewBox", vb)) {
    // sscanf needs a terminated string, which a view is not; the copy also lets commas become the
    // spaces its format accepts.
    std::string s(vb);
    for (char& c : s)
      if (c == ',') c = ' ';
    float x0, y0, vw, vh;
    if (std::sscanf(s.c_str(), "%f %f %f %f", &x0, &y0, &vw, &vh) == 4 && vw > 0 && vh > 0) {
      if (!has_w && !has_h) {
        w = vw;
        h = vh;
      } else if (has_w) {
        // The missing side follows the viewBox's proportions: width 200 with viewBox "0 0 100 50"
        // gives 200 * 50 / 100 = 100.
        h = w * vh / vw;
      } else {
        w = h * vw / vh;
      }
      return true;
    }
  }
  why = "the <svg> element has no usable width/height or viewBox";
  return false;
}

bool PngSize(const std::vector<unsigned char>& b, float& w, float& h, std::string& why) {
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of "IHDR", then the
  // width at 16 and the height at 20.
  if (b.size() < 24 || std::memcmp(b.data(), kSig, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
    why = "not a PNG file";
    return false;
  }
  auto be32 = [&](size_t o) {
    return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | uint32_t(b[o + 3]);
  };
  const uint32_t pw = be32(16), ph = be32(20);
  if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) {
    why = "PNG size out of range";
    return false;
  }
  w = static_cast<float>(pw);
  h = static_cast<float>(ph);
  return true;
}

}  // namespace

std::unique_ptr<Sprite> Sprite::FromBytes(std::string key, Format format, std::vector<unsigned char> bytes,
                                          std::string& error) {
  float w = 0, h = 0;
  std::string why;
  const bool ok = format == Format::Svg ? SvgSize(bytes, w, h, why) : PngSize(bytes, w, h, why);
  if (!ok) {
    error = "sprite \"" + key + "\": " + why;
    return nullptr;
  }
  auto s = std::make_unique<Sprite>();
  // key and bytes are moved only after the size is known, because the failure message still needs
  // key.
  s->key_ = std::move(key);
  s->format_ = format;
  s->source_w_ = w;
  s->source_h_ = h;
  s->world_size_ = {w / 100.0f, h / 100.0f};
  s->bytes_ = std::move(bytes);
  return s;
}

const Sprite* Sprite::Load(const std::string& key, std::string& error) {
  auto& lib = Library();
  // A failed load leaves no entry, so a later request for the same key tries the file again.
  if (auto it = lib.find(key); it != lib.end()) return it->second.get();
  const std::string path = Paths::Resolve(Paths::AssetsDir(), key, error);
  if (path.empty()) {
    error = "sprite " + error;
    return nullptr;
  }
  Format format;
  if (EndsWith(key, ".svg")) {
    format = Format::Svg;
  } else if (EndsWith(key, ".png")) {
    format = Format::Png;
  } else {
    error = "sprite \"" + key + "\" is neither .svg nor .png";
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  if (!ReadFile(path, bytes, error)) return nullptr;
  std::unique_ptr<Sprite> s = FromBytes(key, format, std::move(bytes), error);
  if (!s) return nullptr;
  // FromBytes leaves path_ empty; only a sprite loaded from disk gets one.
  s->path_ = path;
  // Taken before the move below, which leaves s null.
  const Sprite* raw = s.get();
  lib.emplace(key, std::move(s));
  return raw;
}

void Sprite::ForEachLoaded(void (*f)(const Sprite&, void*), void* user) {
  for (const auto& [key, s] : Library()) f(*s, user);
}

}  // namespace engine
