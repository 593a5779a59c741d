/*
 * Steps through UTF-8 text by byte index, forwards and backwards. Decode does the checking, and
 * Next, Prev and Count build on it, so they agree on what one character is: a valid sequence, or a
 * single malformed byte. Append goes the other way, from code point to bytes.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// Needs i < s.size(), since the first byte is read unchecked. On failure out stays unwritten.
bool Decode(std::string_view s, size_t& i, char32_t& out) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    out = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return false;
  }
  // A sequence cut off by the end of the text fails before its missing bytes are read: extra 2 at
  // i 0 needs size 3.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // C0 80 would decode to 0, below the two-byte minimum 0x80, so it is refused as overlong.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += static_cast<size_t>(extra) + 1;
  out = cp;
  return true;
}

size_t Next(std::string_view s, size_t i) {
  if (i >= s.size()) return s.size();
  char32_t cp;
  Decode(s, i, cp);
  return i;
}

size_t Prev(std::string_view s, size_t i) {
  if (i == 0 || s.empty()) return 0;
  if (i > s.size()) i = s.size();
  // Step back over continuation bytes (at most three), then check that the sequence really ends at i.
  size_t k = i - 1;
  for (int n = 0; n < 3 && k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; ++n) --k;
  size_t j = k;
  char32_t cp;
  // For 'a' followed by a stray 0x80, i 2 steps back to 'a', which ends at 1, so only the stray
  // byte is stepped over.
  if (Decode(s, j, cp) && j == i) return k;
  return i - 1;
}

size_t Count(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) {
    char32_t cp;
    Decode(s, i, cp);
  }
  return n;
}

// The code point is not validated; a surrogate would be written as three bytes that Decode
// refuses.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace engine::utf8
