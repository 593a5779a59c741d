#pragma once
/// The game-services client of porcelain-services: every request goes out on the HTTP worker's thread
/// and every reply comes back on the main loop. A server that is down, slow or answering garbage ends a
/// request in a failure within the set time (ServicesSettings); the player is never held up.
#include <memory>
#include <string>

#include "engine/net/HttpWorker.h"
#include "game/online/GameServices.h"
#include "game/online/ServicesSettings.h"

namespace game {

class HttpGameServices final : public GameServicesClient {
 public:
  explicit HttpGameServices(const ServicesSettings& settings);
  ~HttpGameServices() override;

  bool IsAuthenticated() const override { return !token_.empty(); }
  void SilentSignIn(std::function<void(bool)> reply) override;
  void Configure() override;
  void SignIn(std::function<void(SignInStatus)> reply) override;
  void Authenticate(std::function<void(bool)> reply) override;
  void SignOut() override;
  void ReportProgress(const std::string& achievement_id, double percent, std::function<void(bool)> reply) override;
  void ShowAchievementsUI() override;
  void EnableDebugLog() override { debug_log_ = true; }
  void LoadAchievements(std::function<void(bool, const std::vector<AchievementEntry>&)> reply) override;
  void OpenSavedGame(const std::string& name,
                     std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) override;
  void CommitSavedGame(const SavedGameMetadata& slot, const std::string& bytes,
                       std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) override;
  void ReadSavedGame(const SavedGameMetadata& slot,
                     std::function<void(SavedGameRequestStatus, const std::string&)> reply) override;

  /// Requests whose replies have not been handled yet (tests).
  std::size_t pending() const { return worker_.pending(); }

 private:
  struct Answer;
  using Handler = std::function<void(const Answer&)>;
  void Request(const std::string& method, const std::string& path, const std::string& body, bool signed_in,
               Handler handler);
  /// The sign-in flow: silent first, then the sign-in screen when the player has not agreed yet.
  void SignInFlow(bool prompt_once, std::function<void(SignInStatus)> done);
  void SendSignIn(bool consent, std::function<void(SignInStatus, bool consent_required)> done);
  /// Runs f on the main loop later, unless this client is gone by then.
  void Later(std::function<void()> f);

  ServicesSettings settings_;
  engine::HttpWorker worker_;
  std::string token_;        ///< the session; empty while signed out. Never logged.
  bool prompt_shown_ = false;
  bool debug_log_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
