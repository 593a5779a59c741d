#pragma once
/// What the data lint needs to know about the game: the list sizes every index is checked against (from
/// the start scene's game manager and audio manager), and the checks only the game can make (each room's
/// pool numbers against its own pools, the item catalogue, the link settings).
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataLint.h"

namespace game {

engine::LintLimits GameLintLimits(std::vector<std::string>& errors);
void GameLintExtra(const std::vector<engine::IndexUse>& uses, std::vector<std::string>& errors);
/// Each room's pool numbers against the pools its own AreaData defines.
void CheckRoomPools(const std::vector<engine::IndexUse>& uses, std::vector<std::string>& errors);

/// The labels of the start scene's four lists, in list order.
struct StartLabels {
  std::vector<std::string> flags, values, sounds, music;
};
/// Each list against the names of game/core/Progress.h: as many entries, and entry i labelled as name i is.
void CheckProgressLabels(const std::string& file, const StartLabels& data, std::vector<std::string>& errors);
/// A spare flag used by data has no name yet: the room that needs it names it first.
void CheckSpareFlags(const std::vector<engine::IndexUse>& uses, std::vector<std::string>& errors);
/// Every paged text (story sequences, the Workshop's speech) has each language, picture and colour for each
/// of its pages.
void CheckPageLists(std::vector<std::string>& errors);
/// Every room with Teo's ghost game: its waves, spawn points, light, five error marks, as many apples on
/// its stumps as it counts, and its pools of white and grey ghosts (and the hand-over's burst).
void CheckGraveyards(std::vector<std::string>& errors);
/// The house played through from the scene data (game/lint/House.h): prints the order of play it finds and
/// its notes, and adds what cannot be done.
void CheckTheHouse(std::vector<std::string>& errors);
/// "flag 49 'clock solved'" for a named entry of kind "flag", "value", "sound" or "music"; else "kind 49".
std::string NameOf(std::string_view kind, long long index);

}  // namespace game
