#pragma once
/// The names the player reads for keys and controller buttons, in the game's language: SDL's own names
/// for letters and most keys, words of the three languages for those with words on them (Space, Enter, the
/// arrows) and the game's names for the pad's buttons (A, X, L1, the d-pad's directions).
#include <string>

namespace game {

/// The key (an SDL scancode, as Input gives it) as its cap reads; empty for a key with no name.
std::string KeyLabel(int scancode);
/// The controller button (an SDL game-controller button); empty for none.
std::string PadButtonLabel(int button);

}  // namespace game
