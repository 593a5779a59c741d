// Sign-in and achievements reach the game-services platform only on android builds; everywhere else
// every operation returns at once, leaving even the status line alone.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/online/GameServices.h"
#include "game/online/PlayGames_Manager.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

// Runs PlayGames_Manager against an in-memory services client that counts or records some of its
// calls and answers requests before they return, so no test has to wait for a reply. The fixture
// installs the client before a test boots the start scene, because the manager's silent sign-in
// runs in the first frame. Tests then call the manager's operations and read the client's counters
// beside the manager's status. Saved-game requests here always fail, so cloud storage is not
// exercised.
struct FakeServices : GameServicesClient {
  bool signed_in = false;
  bool silent_ok = true;
  int configured = 0, sign_ins = 0, shown = 0;
  std::vector<std::string> reported;
  bool IsAuthenticated() const override { return signed_in; }
  // Reports success without setting signed_in, so IsAuthenticated stays false until SignIn runs.
  void SilentSignIn(std::function<void(bool)> reply) override { reply(silent_ok); }
  void Configure() override { ++configured; }
  void SignIn(std::function<void(SignInStatus)> reply) override {
    ++sign_ins;
    // Set before the reply, so a callback that asks IsAuthenticated already sees her signed in.
    signed_in = true;
    reply(SignInStatus::Success);
  }
  void Authenticate(std::function<void(bool)> reply) override { reply(false); }
  void SignOut() override { signed_in = false; }
  void ReportProgress(const std::string& id, double, std::function<void(bool)> reply) override {
    reported.push_back(id);
    // The callback may be empty, and calling an empty std::function throws.
    if (reply) reply(true);
  }
  void ShowAchievementsUI() override { ++shown; }
  void EnableDebugLog() override {}
  void LoadAchievements(std::function<void(bool, const std::vector<AchievementEntry>&)> reply) override {
    reply(false, {});
  }
  void OpenSavedGame(const std::string&,
                     std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) override {
    reply(SavedGameRequestStatus::InternalError, {});
  }
  void CommitSavedGame(const SavedGameMetadata&, const std::string&,
                       std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) override {
    reply(SavedGameRequestStatus::InternalError, {});
  }
  void ReadSavedGame(const SavedGameMetadata&,
                     std::function<void(SavedGameRequestStatus, const std::string&)> reply) override {
    reply(SavedGameRequestStatus::InternalError, {});
  }
};

class PlayGamesTest : public GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    auto fake = std::make_unique<FakeServices>();
    // Taken before the move, which hands ownership over and leaves fake empty. The pointer is for
    // looking only and must not be used once TearDown has replaced the client.
    services = fake.get();
    SetGameServices(std::move(fake));
  }
  void TearDown() override {
    SetGameServices(nullptr);
    GameTestBase::TearDown();
  }
  FakeServices* services = nullptr;
};

TEST_F(PlayGamesTest, OnDesktopTheButtonsChangeNothingNotEvenTheStatus) {
  BootStartScene();
  PlayGames_Manager* pg = PlayGames_Manager::instance.get();
  ASSERT_NE(pg, nullptr);
  // Lets the manager's first frame pass, so the zero counts below cover the silent sign-in as well
  // as the three direct calls.
  StepFrames(1);
  pg->Initialize();
  pg->ShowAchievementUI();
  pg->AchievementCompleted(0);
  EXPECT_EQ(services->configured, 0);
  EXPECT_EQ(services->sign_ins, 0);
  EXPECT_EQ(services->shown, 0);
  EXPECT_TRUE(services->reported.empty());
  EXPECT_EQ(pg->status(), "");
}

TEST_F(PlayGamesTest, OnAndroidTheSilentSignInInitialisesAndAchievementsReport) {
  // Must come before the boot: the first frame already decides by platform whether to sign in.
  GameManager::SetPlatformOverride(platform::android);
  BootStartScene();
  StepFrames(1);  // first frame: the silent sign-in succeeds, then Initialize signs in
  PlayGames_Manager* pg = PlayGames_Manager::instance.get();
  EXPECT_EQ(services->configured, 1);
  EXPECT_EQ(pg->status(), "Signed Succesfully");
  pg->AchievementCompleted(0);
  pg->AchievementCompleted(7);  // outside the list: nothing, no error
  pg->AchievementCompleted(-1);
  // One entry for three calls: index 0 was reported, while 7 and -1 never reached the client.
  ASSERT_EQ(services->reported.size(), 1u);
  EXPECT_EQ(services->reported[0], pg->logros[0].id);
  pg->ShowAchievementUI();
  EXPECT_EQ(pg->status(), "Loading Achievements");
  EXPECT_EQ(services->shown, 1);
  GameManager::SetPlatformOverride(std::nullopt);
}

TEST_F(PlayGamesTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsRegistration) {
  BootStartScene();
  PlayGames_Manager* first = PlayGames_Manager::instance.get();
  engine::GameObject* dup = engine::GameObject::Create("PG 2");
  dup->AddComponent<PlayGames_Manager>();
  // A Ref turns false once its object is destroyed, so it can be tested after the frame, when the
  // raw dup pointer may no longer be used.
  engine::Ref<engine::GameObject> ref(dup);
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(PlayGames_Manager::instance.get(), first);
}

TEST_F(PlayGamesTest, TheStartSceneLoadedAgainLeavesThePlatformScreensToTheFirstCopy) {
  BootStartScene();
  ServicesScreens* first = CurrentServicesScreens();
  ASSERT_NE(first, nullptr);
  // Loads the start scene a second time, bringing another copy of its objects; the pointer
  // comparison below shows that the first screens are still the registered ones.
  ASSERT_TRUE(engine::Harness::LoadBuildIndex(0));
  StepFrames(2);
  EXPECT_EQ(CurrentServicesScreens(), first);
}

}  // namespace
}  // namespace game
