#pragma once
/// The house check behind `--check-data`: from the scene data alone (nothing runs), the scene list is read
/// as a map of the house (which scene leads where, through which side, behind which gate) and of what each
/// room's things do to the progress flags, and then played through in the mind: from the start scene, every
/// way whose gate is open is taken and every deed whose needs are met is done, until nothing changes. What
/// is left over is a fault: a gate whose flag nothing sets, a room no way reaches, a passage into a side of
/// a room with no spawn point, a key that opens no door.
///
/// A scene missing from the list is treated as the game treats it: no way leads into it. While the house
/// has such gaps (rooms still to be built), what lies beyond them is checked as if entered from the gap,
/// and what cannot be told without them is a note, not an error; a flag that nothing anywhere sets is an
/// error all the same.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/GameTypes.h"

namespace game {

/// One condition: any of these flags set. `why` says what it stands for ("the key", "the lipstick").
struct HouseNeed {
  std::vector<int> any_of;
  std::string why;
  int item = -1;  ///< an item to hold, resolved to the flags of its pick-ups once the whole house is read
};

/// Something she does in a scene that sets progress flags: taking a key, opening a door, solving a puzzle.
struct HouseDeed {
  std::string object;  ///< "'NorthDoor' Door"
  std::vector<int> sets;
  std::vector<HouseNeed> needs;  ///< all of them
};

/// A way out of a scene: a passage at a room's edge, or a scene change bound in the data (an ending).
struct HouseExit {
  std::string object;
  int to = -1;
  bool passage = false;  ///< a ChangeScene at a room's edge; its side must have a spawn point
  InstanceDirPlayerPos dir = InstanceDirPlayerPos::neutral;
  std::vector<HouseNeed> needs;
};

/// A key of the house and the door it opens (KeyRing's list, and every Key and Door).
struct HouseLock {
  std::string object;
  int key_flag = -1;
  int door_flag = -1;  ///< -1 for a Key, which says nothing of its door
};

struct HouseScene {
  int index = -1;
  std::string name, file;
  bool room = false;  ///< holds a room set-up (AreaData), which places her at a spawn point
  /// The spawn point's name for up, down, left, right (empty: none); neutral is the set-up itself.
  std::string spawn[5];
  std::vector<HouseDeed> deeds;
  std::vector<HouseExit> exits;
  std::vector<HouseLock> keys, doors, rings;
  /// Pick-ups: the item given and the flag it sets.
  std::vector<std::pair<int, int>> pickups;
  /// Items lying in the room to be carried in her hands (never a pick-up's flag).
  std::vector<int> hand_items;
  /// Hidden objects (inactive in the data) holding a deed or a way out that nothing the check knows shows.
  std::vector<std::string> hidden_unknown;
};

struct HouseMap {
  std::vector<HouseScene> scenes;  ///< in build index order
  std::vector<int> gaps;           ///< build indices missing between the first room and the last scene
};

struct HouseReport {
  std::vector<std::string> errors;
  std::vector<std::string> notes;
  /// The order of play found: one line per step (a scene reached, or what she does there).
  std::vector<std::string> order;
};

/// Reads every scene of the list (loaded into the staging scene and dropped again); a scene that does not
/// load is left out with its errors (the data lint reports them too).
HouseMap ReadHouse(const std::vector<engine::SceneEntry>& build, std::vector<std::string>& errors);
/// Plays the map through and checks what is left.
HouseReport SolveHouse(const HouseMap& house);
/// Both, for the scene list the world holds now.
HouseReport CheckHouse();

}  // namespace game
