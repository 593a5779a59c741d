#pragma once
/// Text rules of the stream format: strings are UTF-8, a Char is one UTF-8 encoded UTF-16 unit, and a
/// Decimal is written as its invariant-culture text.
#include <string>
#include <string_view>

namespace engine::nrbf::detail {

/// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// True when text has the shape of a serialised decimal: optional '-', digits, optional '.' and digits.
bool IsDecimalText(std::string_view text);

/// Appends the UTF-8 form of one UTF-16 unit; false for a lone surrogate, which has none.
bool AppendUtf8(char16_t unit, std::string& out);

}  // namespace engine::nrbf::detail
