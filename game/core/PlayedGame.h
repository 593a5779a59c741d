#pragma once
/// Whether the game held in memory (the saved game, as the game manager read it) has been played: a new
/// game would replace something the player has. Played means a room past the first, any play time, any
/// held item, any progress value or any progress flag, but not the two flags that are settings rather than
/// progress (the animations option and the camera zoom). A fresh installation's reset is not played.
#include "game/core/GameManager.h"
#include "game/core/Progress.h"

namespace game {

inline bool IsPreferenceFlag(int i) {
  return i == Index(ProgressFlag::animations_option) || i == Index(ProgressFlag::camera_zoomed_in);
}

inline bool HasProgress(const GameManager& gm) {
  if (gm.last_scene != 2 || gm.hour > 0 || gm.min > 0 || gm.seg > 0 || !gm.player_items.empty()) return true;
  for (const GameEvents_Marks_int& v : gm.events_int) {
    if (v.value != 0) return true;
  }
  for (size_t i = 0; i < gm.events.size(); ++i) {
    if (gm.events[i].completed && !IsPreferenceFlag(static_cast<int>(i))) return true;
  }
  return false;
}

/// Whether a new game now would write over a played game: not when the file on disk could not be continued
/// (the new game's save keeps that file aside, and the game in memory is a fresh one), else HasProgress.
inline bool NewGameWouldReplace(const GameManager& gm) { return gm.ContinueRefused().empty() && HasProgress(gm); }

}  // namespace game
