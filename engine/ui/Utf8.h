#pragma once
/// UTF-8 walking for text editing and line breaking. Malformed bytes are never trusted: a decoder step over
/// them reports failure and moves one byte on.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// Decodes the code point starting at byte i of s and moves i past it. Returns false (and moves i by one
/// byte) for a malformed, overlong or surrogate sequence.
bool Decode(std::string_view s, size_t& i, char32_t& out);
/// The byte index after the code point that starts at i (i itself at the end).
size_t Next(std::string_view s, size_t i);
/// The byte index of the code point that ends at i (0 at the start).
size_t Prev(std::string_view s, size_t i);
/// The number of code points (malformed bytes count one each).
size_t Count(std::string_view s);
/// Appends the UTF-8 form of a code point.
void Append(std::string& out, char32_t cp);

}  // namespace engine::utf8
