#pragma once
/// What the data lint needs to know about the game: the list sizes every index is checked against (from
/// the start scene's game manager and audio manager), and the checks only the game can make (each room's
/// pool numbers against its own pools, the item catalogue, the link settings).
#include <string>
#include <vector>

#include "engine/data/DataLint.h"

namespace game {

engine::LintLimits GameLintLimits(std::vector<std::string>& errors);
void GameLintExtra(const std::vector<engine::IndexUse>& uses, std::vector<std::string>& errors);
/// Each room's pool numbers against the pools its own AreaData defines.
void CheckRoomPools(const std::vector<engine::IndexUse>& uses, std::vector<std::string>& errors);

}  // namespace game
