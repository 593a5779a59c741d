/*
 * Walks, checks and builds UTF-8 text one code point at a time. SequenceLength sorts lead bytes,
 * and Decode builds on it to read one code point and move the caller's index. Next, Prev, Count
 * and IsValid all step through Decode, so they agree on which bytes are malformed. Nothing is kept
 * between calls.
 */
#include "engine/text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace engine::utf8 {

int SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

// Requires i < s.size(), as s[i] is read unchecked. out is written only on success, while i grows
// on either result, so a loop over the text ends.
bool Decode(std::string_view s, size_t& i, char32_t& out) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    out = b0;
    ++i;
    return true;
  }
  const int length = SequenceLength(b0);
  // The payload bits of the lead byte, and the smallest code point that needs this many bytes.
  static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (length == 0) {
    ++i;
    return false;
  }
  const int extra = length - 1;
  char32_t cp = b0 & kLeadBits[length];
  const char32_t min = kMin[length];
  // A sequence cut off by the end of s fails before its missing bytes are read.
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
    cp = (cp << 6) | (b & 0x3F);
  }
  // C0 AF yields 0x2F, below the two-byte minimum of 0x80, so this overlong form is refused.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += static_cast<size_t>(extra) + 1;
  out = cp;
  return true;
}

bool IsValid(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  // Saved names and most texts are plain ASCII: eight bytes at a time while no byte has its top bit set.
  while (i < n) {
    while (n - i >= 8) {
      std::uint64_t word;
      // memcpy allows the read at an unaligned address.
      std::memcpy(&word, s.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    char32_t cp;
    if (!Decode(s, i, cp)) return false;
  }
  return true;
}

size_t Next(std::string_view s, size_t i) {
  if (i >= s.size()) return s.size();
  char32_t cp;
  Decode(s, i, cp);
  return i;
}

// For C3 A9 and i = 2, k steps from 1 to 0 and decoding ends at 2, so the result is 0. For 61 80,
// decoding from 0 ends at 1, not 2, so only the stray last byte is stepped over.
size_t Prev(std::string_view s, size_t i) {
  if (i == 0 || s.empty()) return 0;
  if (i > s.size()) i = s.size();
  // Step back over continuation bytes (at most three), then check that the sequence really ends at i.
  size_t k = i - 1;
  for (int n = 0; n < 3 && k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; ++n) --k;
  size_t j = k;
  char32_t cp;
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

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: its top 4 bits, then 6 and 6.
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
