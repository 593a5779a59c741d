#pragma once
/// What the game asks of the phone's game-services platform, in words the game uses. The platform itself
/// is out of reach of this build: desktop builds run the offline client, which answers nothing, and the
/// game's components never reach the platform on any other platform value than android.
#include <functional>
#include <memory>
#include <string>

namespace game {

enum class SignInStatus { Success, Canceled, NetworkError, InternalError, NotAuthenticated };

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual bool IsAuthenticated() const = 0;
  /// Signs in without showing anything; the reply comes later on the main loop.
  virtual void SilentSignIn(std::function<void(bool success)> reply) = 0;
  /// Configures the client (saved games on, a server code requested without a forced refresh) and
  /// makes it the active social platform.
  virtual void Configure() = 0;
  /// Signs in, letting the platform show its sign-in screen once.
  virtual void SignIn(std::function<void(SignInStatus)> reply) = 0;
  virtual void Authenticate(std::function<void(bool success)> reply) = 0;
  virtual void SignOut() = 0;
  virtual void ReportProgress(const std::string& achievement_id, double percent, std::function<void(bool success)> reply) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void EnableDebugLog() = 0;
};

/// The client every component uses. The default one is offline: it never signs in and every request
/// fails at once. Tests install a fake.
GameServicesClient& GameServices();
void SetGameServices(std::unique_ptr<GameServicesClient> client);

}  // namespace game
