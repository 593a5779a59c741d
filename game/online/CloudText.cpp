/*
 * Turns a CloudState into its one-line text and back. Writer and reader must keep the same order
 * of pieces, since nothing in the text names them: the reader finds each by its position, counted
 * from the flag and value counts in the limits. Changing the order or the number of pieces on one
 * side alone makes texts unreadable or, worse, puts numbers in the wrong fields.
 */
#include "game/online/CloudText.h"

#include <charconv>

namespace game {
namespace {

// Keeps empty pieces, so n separators always give n + 1 pieces: "a||b" gives "a", "" and "b", and
// an empty text gives one empty piece. The pieces are views into s and live only as long as its
// characters do.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

/// A plain decimal integer: an optional "-", then digits only, within 32 bits.
std::optional<int32_t> ReadInt(std::string_view s) {
  if (s.empty() || s == "-" || s.front() == '+') return std::nullopt;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that does not fit, so "12x" yields 12 with characters
  // left over; comparing end refuses it. A number such as 2147483648 is refused through ec.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// why may be null when the caller does not want the reason.
std::optional<CloudState> Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::string BuildCloudText(const CloudState& state) {
  std::string t;
  // Each flag brings its own "|", whereas the values are joined and closed separately below.
  for (bool f : state.flags) t += f ? "1|" : "0|";
  for (size_t j = 0; j < state.values.size(); ++j) {
    if (j > 0) t += '|';
    t += std::to_string(state.values[j]);
  }
  // Closes the last value: without it a value 7 and an hour 12 would run together as 712. With no
  // values it must be left out, or it would add an empty piece that the reader refuses.
  if (!state.values.empty()) t += '|';
  for (int32_t v : {state.hour, state.min, state.seg, state.last_scene}) t += std::to_string(v) + "|";
  t += std::to_string(state.instance_pos) + "&";
  if (state.items.empty()) return t + "-";
  for (size_t i = 0; i < state.items.size(); ++i) {
    if (i > 0) t += '|';
    t += std::to_string(state.items[i]);
  }
  return t;
}

// Fills a local state and returns it only after the last check, so a refusal never hands out a
// half-read one.
std::optional<CloudState> ParseCloudText(std::string_view text, const CloudLimits& limits, std::string* why) {
  if (text.empty()) return Refuse(why, "the slot is empty");
  const std::vector<std::string_view> parts = Split(text, '&');
  if (parts.size() != 2) return Refuse(why, parts.size() < 2 ? "there is no \"&\"" : "there is more than one \"&\"");

  const std::vector<std::string_view> p = Split(parts[0], '|');
  const size_t n = limits.flag_count, m = limits.value_count;
  // The 5 are hour, min, seg, last_scene and instance_pos: 3 flags and 2 values need 10 pieces.
  const size_t needed = n + m + 5;
  if (p.size() < needed) {
    return Refuse(why, "the progress part has " + std::to_string(p.size()) + " pieces but this game needs " +
                           std::to_string(needed));
  }
  std::vector<int32_t> numbers(needed);
  for (size_t i = 0; i < needed; ++i) {
    const std::optional<int32_t> v = ReadInt(p[i]);
    if (!v) return Refuse(why, "progress piece " + std::to_string(i) + " is not a whole number");
    numbers[i] = *v;
  }
  CloudState s;
  s.flags.resize(n);
  // Any number but 1 reads as off, so a piece of 2 is accepted and leaves the flag unset.
  for (size_t i = 0; i < n; ++i) s.flags[i] = numbers[i] == 1;
  s.values.assign(numbers.begin() + static_cast<std::ptrdiff_t>(n),
                  numbers.begin() + static_cast<std::ptrdiff_t>(n + m));
  s.hour = numbers[n + m];
  s.min = numbers[n + m + 1];
  s.seg = numbers[n + m + 2];
  s.last_scene = numbers[n + m + 3];
  s.instance_pos = numbers[n + m + 4];
  if (s.instance_pos < 0 || s.instance_pos > 4) {
    return Refuse(why, "the entry side " + std::to_string(s.instance_pos) + " is not one of 0 to 4");
  }

  if (parts[1] == "-") return s;
  if (parts[1].empty()) return Refuse(why, "the item part is empty (no items is \"-\")");
  std::vector<std::string_view> items = Split(parts[1], '|');
  // "2|5|" splits into "2", "5" and "", and the last is dropped. Only one is dropped, so "2||" is
  // still refused for its empty second item.
  if (items.size() > 1 && items.back().empty()) items.pop_back();  // a "|" after the last item
  for (size_t i = 0; i < items.size(); ++i) {
    const std::optional<int32_t> v = ReadInt(items[i]);
    if (!v) return Refuse(why, "item " + std::to_string(i) + " is not a whole number");
    // The negative case is tested before the cast to an unsigned type. A catalogue of 10 accepts 0
    // to 9.
    if (*v < 0 || static_cast<size_t>(*v) >= limits.item_count) {
      return Refuse(why, "item " + std::to_string(i) + " is number " + std::to_string(*v) + ", outside the catalogue of " +
                             std::to_string(limits.item_count));
    }
    s.items.push_back(*v);
  }
  return s;
}

}  // namespace game
