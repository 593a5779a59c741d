#pragma once
/// Sign-in, achievements (and, later, the cloud save) on the phone's game-services platform. On every
/// platform value but android each operation returns at once without doing anything. Lives for the
/// whole run; a second copy destroys its own object.
#include <string>
#include <vector>

#include "engine/core/Component.h"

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

  /// The last status message (also when no status line is registered).
  const std::string& status() const { return status_; }

 private:
  bool OnAndroid() const;
  void Status(const std::string& s);
  std::string status_;
};

/// Reports the first achievement when its scene starts (android only).
class Logro_01 : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
