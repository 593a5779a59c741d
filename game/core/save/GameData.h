#pragma once
/// The saved-game record: the whole progress state of the game manager, member for member as the save
/// file holds it.
#include <cstdint>
#include <vector>

namespace game {

struct GameData {
  std::vector<bool> events_done;          ///< `completed` of every progress flag, in list order
  std::int32_t index_room = 0;            ///< `last_scene`, a build index
  std::int32_t pos = 0;                   ///< `instance_pos` as its number (neutral 0 ... right 4)
  std::vector<float> look_dir;            ///< x and y of `player_dir_look`
  std::vector<std::int32_t> events_value; ///< `value` of every progress value, in list order
  std::vector<std::int32_t> item_index;   ///< catalogue number of every held item, in the order obtained
  std::vector<std::int32_t> playTime;     ///< hour, min, seg
  bool postprocess = false;               ///< `postproccesing_active`

  GameData() = default;
  /// Takes the eight members in file order.
  GameData(std::vector<bool> events_done, std::int32_t index_room, std::int32_t vector3_pos,
           std::vector<float> look_dir, std::vector<std::int32_t> events_value, std::vector<std::int32_t> item_index,
           std::vector<std::int32_t> playTime, bool postprocess);

  bool operator==(const GameData&) const = default;
};

}  // namespace game
