#pragma once
/// The cloud text: the game's progress as it travels in the saved-game slot, one ASCII line.
///
///   flags (1 or 0) | values | hour | min | seg | last_scene | instance_pos & item | item ...  (or "-")
///
/// e.g. 1|0|1|5|0|0|12|7|4|3&2|5 for three flags, two values and two held items. Reading checks the whole
/// text before anything is applied, so a text that is not a cloud text of this game changes nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct CloudState {
  std::vector<bool> flags;
  std::vector<int32_t> values;
  int32_t hour = 0, min = 0, seg = 0;
  int32_t last_scene = 0;
  int32_t instance_pos = 0;   ///< 0 to 4
  std::vector<int32_t> items; ///< catalogue numbers, in held order
};

/// The text for a state (never fails).
std::string BuildCloudText(const CloudState& state);

/// The sizes a text is read against: the running game's lists.
struct CloudLimits {
  std::size_t flag_count = 0;
  std::size_t value_count = 0;
  std::size_t item_count = 0;  ///< catalogue entries
};

/// The state a text holds, or nothing with the reason in why. Refused: an empty text, a text without
/// exactly one "&", fewer numbers before the "&" than the lists need, a needed piece or an item that is
/// not a plain decimal 32-bit integer, an entry side outside 0 to 4, an item outside the catalogue, an
/// empty item part. A flag is set exactly when its piece is 1; pieces after the last one needed are not
/// read; one "|" after the last item is allowed.
[[nodiscard]] std::optional<CloudState> ParseCloudText(std::string_view text, const CloudLimits& limits, std::string* why = nullptr);

}  // namespace game
