#pragma once
/// Whether a decoded saved game can be applied to the running game's lists. A save that fails here would
/// index past a list, so it is unusable as a whole rather than applied in part.
#include <cstddef>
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
};

/// Why data cannot be applied, or nothing when it can: more flags or values than the lists hold, an item
/// number outside the catalogue, look_dir shorter than 2 entries or not finite, playTime shorter than 3.
/// Shorter flag and value arrays are fine (the rest keep their scene-data values).
std::optional<std::string> FindSaveProblem(const GameData& data, const SaveLimits& limits);

}  // namespace game
