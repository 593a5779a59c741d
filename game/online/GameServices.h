#pragma once
/// What the game asks of the phone's game-services platform, in words the game uses. Every reply comes
/// later, on the main loop, inside a frame. Desktop builds run the offline client, which answers every
/// request with a failure at once; `--platform android` installs the client of porcelain-services (see
/// HttpGameServices.h); the game's components never call it on any other platform value than android.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

enum class SignInStatus { Success, Canceled, NetworkError, InternalError, NotAuthenticated };

/// The outcome of a saved-game request. The game tells only Success apart.
enum class SavedGameRequestStatus { Success, TimeoutError, AuthenticationError, BadInputError, InternalError };

/// An opened saved-game slot: what a commit or a read names.
struct SavedGameMetadata {
  std::string handle;
  std::string name;
  int64_t played_ms = 0;
};

/// One achievement as the platform lists it for the signed-in player.
struct AchievementEntry {
  std::string id;
  std::array<std::string, 3> name;  ///< Spanish, English, Italian
  bool unlocked = false;
};

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual bool IsAuthenticated() const = 0;
  /// Signs in without showing anything.
  virtual void SilentSignIn(std::function<void(bool success)> reply) = 0;
  /// Configures the client (saved games on, a server code requested without a forced refresh) and
  /// makes it the active social platform.
  virtual void Configure() = 0;
  /// Signs in, letting the platform show its sign-in screen once.
  virtual void SignIn(std::function<void(SignInStatus)> reply) = 0;
  /// Asks the local user to authenticate (the sign-in screen may show whenever it is needed).
  virtual void Authenticate(std::function<void(bool success)> reply) = 0;
  virtual void SignOut() = 0;
  virtual void ReportProgress(const std::string& achievement_id, double percent, std::function<void(bool success)> reply) = 0;
  /// Shows the platform's achievements screen over the game.
  virtual void ShowAchievementsUI() = 0;
  virtual void EnableDebugLog() = 0;
  /// The achievements of the signed-in player and which are unlocked.
  virtual void LoadAchievements(std::function<void(bool success, const std::vector<AchievementEntry>&)> reply) = 0;

  /// Opens the slot called name, from the platform's cache or the network, resolving a conflict by keeping
  /// the version with the longest played time (made empty when it does not exist yet).
  virtual void OpenSavedGame(const std::string& name,
                             std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) = 0;
  /// Replaces the content of an opened slot; its description, cover and played time stay as they are.
  virtual void CommitSavedGame(const SavedGameMetadata& slot, const std::string& bytes,
                               std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) = 0;
  virtual void ReadSavedGame(const SavedGameMetadata& slot,
                             std::function<void(SavedGameRequestStatus, const std::string& bytes)> reply) = 0;
};

/// The platform's own screens, drawn by the game over whatever scene runs (ServicesOverlay).
class ServicesScreens {
 public:
  virtual ~ServicesScreens() = default;
  /// The sign-in screen: the player agrees (true) or declines (false). answer runs exactly once.
  virtual void AskToSignIn(const std::string& player, std::function<void(bool agreed)> answer) = 0;
  virtual void ShowAchievements(const std::vector<AchievementEntry>& achievements) = 0;
};

/// The client every component uses. The default one is offline: it never signs in and every request
/// fails at once. Tests install a fake or a client of a server they started.
GameServicesClient& GameServices();
void SetGameServices(std::unique_ptr<GameServicesClient> client);

/// The screens currently shown for the platform, or null (then a sign-in that needs the player's
/// agreement is declined, and the achievements are not shown).
ServicesScreens* CurrentServicesScreens();
void SetServicesScreens(ServicesScreens* screens);

}  // namespace game
