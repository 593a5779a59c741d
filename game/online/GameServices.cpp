#include "game/online/GameServices.h"

namespace game {
namespace {

class OfflineClient final : public GameServicesClient {
 public:
  bool IsAuthenticated() const override { return false; }
  void SilentSignIn(std::function<void(bool)> reply) override {
    if (reply) reply(false);
  }
  void Configure() override {}
  void SignIn(std::function<void(SignInStatus)> reply) override {
    if (reply) reply(SignInStatus::NetworkError);
  }
  void Authenticate(std::function<void(bool)> reply) override {
    if (reply) reply(false);
  }
  void SignOut() override {}
  void ReportProgress(const std::string&, double, std::function<void(bool)> reply) override {
    if (reply) reply(false);
  }
  void ShowAchievementsUI() override {}
  void EnableDebugLog() override {}
};

std::unique_ptr<GameServicesClient>& Slot() {
  static std::unique_ptr<GameServicesClient> client = std::make_unique<OfflineClient>();
  return client;
}

}  // namespace

GameServicesClient& GameServices() { return *Slot(); }

void SetGameServices(std::unique_ptr<GameServicesClient> client) {
  Slot() = client ? std::move(client) : std::make_unique<OfflineClient>();
}

}  // namespace game
