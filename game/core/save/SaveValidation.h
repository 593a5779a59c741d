#pragma once
/// Whether a decoded saved game can be applied to the running game's lists and continued. A save that
/// fails here would index past a list, load a room the game does not have or run a clock that cannot
/// count, so it is refused as a whole rather than applied in part.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace game {

struct GameData;

/// The sizes of the live lists a save is applied to. A limit left at its default is not checked.
struct SaveLimits {
  std::size_t flag_count = std::numeric_limits<std::size_t>::max();   ///< progress flags (`events`)
  std::size_t value_count = std::numeric_limits<std::size_t>::max();  ///< progress values (`events_int`)
  std::size_t item_count = std::numeric_limits<std::size_t>::max();   ///< catalogue entries (`all_items`)
  std::function<bool(std::int32_t)> is_scene = {};  ///< whether a build index is in the scene list
};

/// The play time a save may hold: more hours than this is no one's play, and the counter must be able to
/// go on counting without passing the integer limit.
inline constexpr std::int32_t kMaxPlayHours = 1'000'000;

/// Why data cannot be applied, or nothing when it can: more flags or values than the lists hold, an item
/// number outside the catalogue, a room that is not in the scene list, look_dir shorter than 2 entries or
/// not finite, playTime shorter than 3 or outside 0..kMaxPlayHours hours, 0..59 minutes and 0..59
/// seconds. Shorter flag and value arrays are fine (the rest keep their scene-data values).
std::optional<std::string> FindSaveProblem(const GameData& data, const SaveLimits& limits);

}  // namespace game
