#pragma once
/// The one UTF-8 decoder of the engine: text editing, line breaking, typing and the saved game's strings
/// all walk text through it. Malformed bytes are never trusted: a decoder step over them reports failure
/// and moves one byte on. Overlong forms, surrogates and code points above U+10FFFF are malformed.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// Decodes the code point starting at byte i of s and moves i past it. Returns false (and moves i by one
/// byte) for a malformed, overlong or surrogate sequence.
bool Decode(std::string_view s, size_t& i, char32_t& out);
/// The length of the sequence that lead byte b starts (1 to 4), or 0 when b cannot start one.
int SequenceLength(unsigned char b);
/// True when all of s is well-formed UTF-8.
bool IsValid(std::string_view s);
/// The byte index after the code point that starts at i (i itself at the end).
size_t Next(std::string_view s, size_t i);
/// The byte index of the code point that ends at i (0 at the start).
size_t Prev(std::string_view s, size_t i);
/// The number of code points (malformed bytes count one each).
size_t Count(std::string_view s);
/// Appends the UTF-8 form of a code point.
void Append(std::string& out, char32_t cp);

}  // namespace engine::utf8
