/*
 * Holds the one client and the one screens pointer that the whole game shares, each in a
 * function-local static. Until a client is installed, and again after a null one is set, requests
 * go to an offline client that refuses them. The client is owned here; the screens are only
 * pointed to, so whoever sets them must set null before they are destroyed.
 */
#include "game/online/GameServices.h"

namespace game {
namespace {

// Runs each reply inside the request itself, before the call returns, so a caller must be ready
// for its answer at that point. An empty reply is skipped.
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
  void LoadAchievements(std::function<void(bool, const std::vector<AchievementEntry>&)> reply) override {
    if (reply) reply(false, {});
  }
  void OpenSavedGame(const std::string&,
                     std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) override {
    if (reply) reply(SavedGameRequestStatus::AuthenticationError, {});
  }
  void CommitSavedGame(const SavedGameMetadata&, const std::string&,
                       std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) override {
    if (reply) reply(SavedGameRequestStatus::AuthenticationError, {});
  }
  void ReadSavedGame(const SavedGameMetadata&,
                     std::function<void(SavedGameRequestStatus, const std::string&)> reply) override {
    if (reply) reply(SavedGameRequestStatus::AuthenticationError, {});
  }
};

// Created on first use, so it is ready even for a call made while other statics are being set up.
// Returned by reference so that SetGameServices can replace the content.
std::unique_ptr<GameServicesClient>& Slot() {
  static std::unique_ptr<GameServicesClient> client = std::make_unique<OfflineClient>();
  return client;
}

ServicesScreens*& Screens() {
  static ServicesScreens* screens = nullptr;
  return screens;
}

}  // namespace

GameServicesClient& GameServices() { return *Slot(); }

// Putting the offline client in place of null keeps the dereference in GameServices valid. The
// former client is destroyed here, so a reference taken from GameServices earlier must not be used
// afterwards.
void SetGameServices(std::unique_ptr<GameServicesClient> client) {
  Slot() = client ? std::move(client) : std::make_unique<OfflineClient>();
}

ServicesScreens* CurrentServicesScreens() { return Screens(); }
void SetServicesScreens(ServicesScreens* screens) { Screens() = screens; }

}  // namespace game
