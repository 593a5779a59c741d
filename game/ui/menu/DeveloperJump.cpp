/*
 * Parses typed text into a 32-bit integer: it trims blanks, takes off one sign, reads the digits
 * and checks the range, giving nullopt on any failure.
 */
#include "game/ui/menu/DeveloperJump.h"

#include <charconv>
#include <cstdint>

namespace game {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int> ParseBuildIndex(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars takes a '-' itself but no '+'; reading the digits alone keeps both signs alike and
  // refuses "+-4" and "- 4".
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  // Wider than the result, so "-2147483648" can be read as a positive number and then negated;
  // without the sign, the same digits fail the range check.
  std::int64_t magnitude = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, magnitude);
  // Stopping before end means something follows the digits, as in "12a"; ec reports a number too
  // big even for 64 bits.
  if (ec != std::errc() || stop != end) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace game
