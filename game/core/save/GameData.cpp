/*
 * Builds the saved-game record from its parts: the five vectors are taken by value and moved in,
 * so a caller passing temporaries copies no list, and no value or size is checked here.
 */
#include "game/core/save/GameData.h"

#include <utility>

namespace game {

GameData::GameData(std::vector<bool> events_done, std::int32_t index_room, std::int32_t vector3_pos,
                   std::vector<float> look_dir, std::vector<std::int32_t> events_value,
                   std::vector<std::int32_t> item_index, std::vector<std::int32_t> playTime, bool postprocess)
    : events_done(std::move(events_done)),
      index_room(index_room),
      pos(vector3_pos),
      look_dir(std::move(look_dir)),
      events_value(std::move(events_value)),
      item_index(std::move(item_index)),
      playTime(std::move(playTime)),
      postprocess(postprocess) {}

}  // namespace game
