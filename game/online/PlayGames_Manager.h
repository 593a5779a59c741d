#pragma once
/// Sign-in, achievements and the cloud save on the phone's game-services platform. On every platform
/// value but android each operation returns at once without doing anything. Lives for the whole run; a
/// second copy destroys its own object. Replies come later, in the frame; a handler touches the game's
/// state only there.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/online/GameServices.h"

namespace engine {
class Text;
}

namespace game {

struct Logro {
  std::string logro_name;  ///< a label for the designer
  std::string id;          ///< the platform's identifier of the achievement
};

class PlayGames_Manager : public engine::Component {
 public:
  static inline engine::Ref<PlayGames_Manager> instance;

  std::vector<Logro> logros;
  /// The options menu's status line; every status message replaces its text.
  engine::Ref<engine::Text> debug_text;
  /// The identifier of the fixed achievement `achievement_siblings` (a configuration value).
  std::string achievement_siblings;
  /// The direction of the cloud operation waiting for its slot: true stores, false fetches.
  bool is_saving = false;
  std::string SAVE_NAME = "savegames";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Initialize();
  void SignUserWithPlayGames();
  void Initialize2();
  void LogIn();
  void LogOut();
  void AchievementCompleted(int logro_index);
  void AchievementCompletedById(const std::string& logro_id);
  void AchievementComepleted();
  void ShowAchievementUI();

  // ---- the cloud save
  void OpenSaveToCloud(bool saving);
  void SavedGameOpen(SavedGameRequestStatus status, const SavedGameMetadata& metadata);
  /// The cloud text of the game manager's state (status "Data Loaded").
  std::string GetDataToStore();
  void SaveUpdate(SavedGameRequestStatus status, const SavedGameMetadata& metadata);
  void ReadDataFromCloud(SavedGameRequestStatus status, const std::string& data);
  /// Applies a cloud text to the game manager's state and saves it; a text that is not a valid cloud
  /// text of this game is refused whole (one line in the log) and changes nothing.
  void LoadDataFromCloud(const std::string& savedata);
  static int GetIntBool(bool a) { return a ? 1 : 0; }
  static bool GetBoolInt(int a) { return a == 1; }

  /// Writes a status message on the registered status line (kept in status() when there is none).
  void SetStatus(const std::string& s);
  /// The last status message (also when no status line is registered).
  const std::string& status() const { return status_; }

 private:
  bool OnAndroid() const;
  std::string status_;
  /// The scene a fetch was asked from: its reply is applied only while that scene still runs.
  uint64_t fetch_scene_ = 0;
};

/// Reports the first achievement when its scene starts (android only).
class Logro_01 : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
