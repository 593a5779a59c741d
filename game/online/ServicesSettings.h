#pragma once
/// The settings of the game-services platform, from data/settings/services.json: where the platform is
/// reached (porcelain-services on this machine by default), the local player it signs in, how long a
/// request may take, and the achievements it knows. Main thread only.
#include <array>
#include <string>
#include <vector>

namespace game {

struct ServicesSettings {
  struct Achievement {
    std::string key;  ///< the configuration's name ("achievement_siblings")
    std::string id;   ///< the platform's identifier
    std::array<std::string, 3> name;
  };

  std::string address = "http://127.0.0.1:8765";
  std::string player = "alma";
  double connect_seconds = 2;
  double reply_seconds = 5;
  std::vector<Achievement> achievements;

  /// ${DataDir}/settings/services.json
  static std::string DefaultPath();
  /// Reads the file at path into out. Every problem goes into errors, naming the file and the key; a
  /// value with a problem keeps its default.
  static bool Load(const std::string& path, ServicesSettings& out, std::vector<std::string>& errors);
};

}  // namespace game
