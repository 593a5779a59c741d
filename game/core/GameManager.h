#pragma once
/// The one component that holds the whole state of a game in progress and outlives every scene change:
/// progress flags and values, the item catalogue and the held items, where the player is, the play time,
/// the language and the platform, and the per-scene references other components register here.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"
#include "game/core/PauseSwitch.h"
#include "game/core/Progress.h"

namespace engine {
class Animator;
class FollowCamera;
}  // namespace engine

namespace game {

class Player;
class LevelInterface;
class AreaData;
struct SO_Item;

class GameManager : public engine::Component {
 public:
  /// The registered game manager (empty until the start scene has created one).
  static inline engine::Ref<GameManager> instance;

  Language language_ = Language::english;
  platform plataforma = platform::windows;
  engine::Ref<Player> current_player;
  engine::Ref<engine::Animator> humo_anim;
  InstanceDirPlayerPos instance_pos = InstanceDirPlayerPos::neutral;
  DirPlayerLook dir_player = DirPlayerLook::up;
  DirPlayerLook dir_player_less_precise = DirPlayerLook::up;
  engine::Ref<LevelInterface> ui_level_current;  ///< the room's UI_Level
  engine::Vector2 player_dir_look;
  int last_scene = 2;
  /// Holds the player still while true; see PauseSwitch for who may hold her.
  PauseSwitch paused;
  std::vector<GameEvents_Marks> events;
  std::vector<GameEvents_Marks_int> events_int;
  engine::Ref<AreaData> current_area_data;
  std::vector<const SO_Item*> all_items;
  std::vector<const SO_Item*> player_items;
  engine::Ref<engine::FollowCamera> camera_vitual;
  int hour = 0;
  int min = 0;
  int seg = 0;
  bool stop_playtime = false;
  bool postproccesing_active = true;
  std::string version;
  bool developer_mode = false;
  std::vector<std::string> controllers;
  bool controllers_connected = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Sets language_ from the system language: Spanish and Italian map to themselves, the rest to English.
  void SetLanguage();
  /// Waits 1 s of real time, then loads the main menu (build index 1) through the registered manager.
  engine::Routine GoToMenu();
  /// Replaces controllers with the names of the connected game controllers (empty names skipped).
  std::vector<std::string> GetControllers();
  /// Recomputes dir_player (8 ways) and dir_player_less_precise (4 ways) from player_dir_look.
  void SetActualDir();
  void ChangeScene(int index);
  void RestartLevel();
  void SetLastScene();
  /// True when player_items holds that very item.
  bool GetItemToUse(const SO_Item* item) const;
  /// Starts the play-time counter; a counter already running is replaced, so at most one counts.
  void StartPlayTime();
  engine::Routine PlayTime();

  void SaveData();
  void LoadData();
  void ResetData();

  /// Why the saved game found at start-up cannot be continued (its room is not in the scene list, its
  /// play time cannot be counted, its lists do not fit), or "" when there is nothing against it. While it
  /// is set the game holds a new game in memory and saves nothing, so the file stays as it is; ResetData
  /// (a new game) clears it, and its save keeps the old file aside.
  const std::string& ContinueRefused() const { return continue_refused_; }

  /// Progress flag i (throws std::out_of_range for a bad index, which aborts only the calling operation).
  /// Code names its flags (ProgressFlag::clock_solved); a number comes from scene data.
  bool Flag(int i) const { return events.at(static_cast<size_t>(i)).completed; }
  bool Flag(ProgressFlag f) const { return Flag(Index(f)); }
  void SetFlag(int i, bool v) { events.at(static_cast<size_t>(i)).completed = v; }
  void SetFlag(ProgressFlag f, bool v) { SetFlag(Index(f), v); }
  int Value(int i) const { return events_int.at(static_cast<size_t>(i)).value; }
  int Value(ProgressValue v) const { return Value(Index(v)); }
  void SetValue(int i, int v) { events_int.at(static_cast<size_t>(i)).value = v; }
  void SetValue(ProgressValue v, int to) { SetValue(Index(v), to); }

  /// The platform the program was started for, when it overrides the scene data (a build setting or
  /// `--platform`).
  static void SetPlatformOverride(std::optional<platform> p) { platform_override_ = p; }
  static std::optional<platform> PlatformOverride() { return platform_override_; }

 private:
  /// ResetData's steps without the save: the state of a new game, then its option defaults.
  void ResetState();
  void ApplyNewGameOptions();

  engine::RoutineHandle playtime_;
  std::string continue_refused_;
  static inline std::optional<platform> platform_override_;
};

/// The registered game manager; throws (aborting only the calling operation) when there is none.
GameManager& GM();

}  // namespace game
