/*
 * Checks a decoded record against the limits of the running game and returns a sentence about the
 * first problem met, or nothing. The record is not changed. Sizes are tested before elements are
 * read, so an array that is too short is reported and not indexed.
 */
#include "game/core/save/SaveValidation.h"

#include <cmath>

#include "game/core/save/GameData.h"

namespace game {
namespace {

std::string Count(std::size_t n) { return std::to_string(n); }

}  // namespace

std::optional<std::string> FindSaveProblem(const GameData& data, const SaveLimits& limits) {
  if (data.events_done.size() > limits.flag_count) {
    return "it holds " + Count(data.events_done.size()) + " progress flags but the game has " + Count(limits.flag_count);
  }
  if (data.events_value.size() > limits.value_count) {
    return "it holds " + Count(data.events_value.size()) + " progress values but the game has " +
           Count(limits.value_count);
  }
  for (std::size_t i = 0; i < data.item_index.size(); ++i) {
    const std::int32_t n = data.item_index[i];
    // The sign is tested first because the cast would turn a negative number into a huge unsigned
    // one. With 10 items, 0 to 9 pass and 10 is refused.
    if (n < 0 || static_cast<std::size_t>(n) >= limits.item_count) {
      std::string why = "held item " + Count(i) + " has the number " + std::to_string(n) + ", which is not in the catalogue";
      // With item_count at its default there is no real catalogue size to quote, so the message
      // leaves it out.
      if (limits.item_count != SaveLimits{}.item_count) why += " of " + Count(limits.item_count) + " items";
      return why;
    }
  }
  if (data.look_dir.size() < 2) return "look_dir needs 2 entries but has " + Count(data.look_dir.size());
  // A facing that is not a number reaches the animation parameters and the facing quantisation.
  if (!std::isfinite(data.look_dir[0]) || !std::isfinite(data.look_dir[1])) return "look_dir is not a finite direction";
  if (data.playTime.size() < 3) return "playTime needs 3 entries but has " + Count(data.playTime.size());
  // A second of 60 or more would never roll over (the counter rolls over at exactly 60), and an hour
  // near the integer limit would overflow.
  const std::int32_t hour = data.playTime[0], min = data.playTime[1], seg = data.playTime[2];
  // Both ends are allowed: 1000000 h 59 m 59 s passes, 60 seconds does not.
  if (hour < 0 || hour > kMaxPlayHours || min < 0 || min > 59 || seg < 0 || seg > 59) {
    return "the play time " + std::to_string(hour) + " h " + std::to_string(min) + " m " + std::to_string(seg) +
           " s is not a time the clock can show (0 to " + std::to_string(kMaxPlayHours) +
           " hours, 0 to 59 minutes and seconds)";
  }
  // Calling an empty std::function throws, so it is tested first; without one, any room passes.
  if (limits.is_scene && !limits.is_scene(data.index_room)) {
    return "its room, build index " + std::to_string(data.index_room) +
           ", is not in this game's scene list (the save may come from another version of the game)";
  }
  return std::nullopt;
}

}  // namespace game
