/*
 * Checks and converts text one piece at a time, keeping no state between calls.
 */
#include "engine/nrbf/Text.h"

#include "engine/text/Utf8.h"

namespace engine::nrbf::detail {

bool IsValidUtf8(std::string_view text) { return utf8::IsValid(text); }

// For "-12.50" the digit runs are 1 to 3 and 4 to 6, so it passes; "-", ".5" and "5." fail because
// each run needs a digit.
bool IsDecimalText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t int_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == int_start) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  ++i;
  const std::size_t frac_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i > frac_start && i == text.size();
}

bool AppendUtf8(char16_t unit, std::string& out) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return false;
  utf8::Append(out, unit);
  return true;
}

}  // namespace engine::nrbf::detail
