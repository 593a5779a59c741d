#pragma once
/// The game manager's enumerations and progress records. The numbers are fixed: they are saved and compared.
#include <string>

namespace game {

enum class Language { spanish = 0, english = 1, italian = 2 };
enum class platform { android = 0, ios = 1, windows = 2, mac = 3 };
/// Keyboard and controller builds: windows and mac read the same input and show the same prompts.
constexpr bool IsDesktop(platform p) { return p == platform::windows || p == platform::mac; }
/// The side from which the player enters a room.
enum class InstanceDirPlayerPos { neutral = 0, up = 1, down = 2, left = 3, right = 4 };
/// The player's facing, in eight directions.
enum class DirPlayerLook {
  up = 0,
  down = 1,
  right = 2,
  left = 3,
  diag_up_right = 4,
  diag_up_left = 5,
  diag_down_right = 6,
  diag_down_left = 7
};

/// One progress flag.
struct GameEvents_Marks {
  std::string event_name;  ///< a label for the level designer; nothing reads it
  bool completed = false;
};

/// One progress value.
struct GameEvents_Marks_int {
  std::string event_name;
  int value = 0;
};

}  // namespace game
