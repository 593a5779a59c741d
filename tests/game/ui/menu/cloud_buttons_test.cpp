// The options panel's game-services row on android, pressed as a player presses it, against the real
// porcelain-services started on a free loopback port: sign in (agreeing once), store the progress in the
// cloud, fetch it back. Elsewhere the cloud buttons only show their first message.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/HttpGameServices.h"
#include "game/online/PlayGames_Manager.h"
#include "game/online/UsefulFunctions.h"
#include "tests/game/ui/menu/MenuTestBase.h"
#include "tests/support/ServicesServerRun.h"
#include "tests/support/WallClockSteps.h"

namespace game {
namespace {

constexpr const char* kRow = "MenuCanvas/OptionsPanel/PlayGames";
constexpr const char* kStatus = "MenuCanvas/OptionsPanel/Status";

// Holds the server and a plain pointer to the client. SetGameServices takes ownership of the
// client, so the pointer is only for asking what is still pending. A test that never calls
// StartServer leaves both null.
class CloudButtonsTest : public MenuTest {
 protected:
  // The client is taken out of the game before the server it talks to is stopped, and the base
  // teardown comes last. Without a server the reset does nothing.
  void TearDown() override {
    SetGameServices(nullptr);
    server.reset();
    MenuTest::TearDown();
  }
  // Runs before BootToMenu in the android test, so that the silent sign-in made while the menu
  // comes up already goes to this server.
  void StartServer() {
    server = std::make_unique<test_support::ServicesServerRun>();
    ServicesSettings s;
    s.address = server->address();
    auto c = std::make_unique<HttpGameServices>(s);
    // Taken before the move, since c is empty afterwards.
    client = c.get();
    SetGameServices(std::move(c));
  }
  // Waits until no request is pending. It needs StartServer first, because client is null until
  // then.
  bool Settle() { return test_support::StepUntilWall([&] { return client->pending() == 0; }); }
  engine::Button* RowButton(const char* name) { return Get<engine::Button>(std::string(kRow) + "/" + name); }
  engine::Button* OverlayButton(const char* name) {
    return engine::World::Get().Find(name)->GetComponent<engine::Button>();
  }

  std::unique_ptr<test_support::ServicesServerRun> server;
  HttpGameServices* client = nullptr;
};

TEST_F(CloudButtonsTest, OffAndroidTheCloudButtonsOnlyShowTheirFirstMessage) {
  BootToMenu(platform::windows);
  auto* cloud = Get<UsefulFunctions>("Menu");
  auto* status = Get<engine::Text>(kStatus);
  // Set so that the last check can show that the load left the progress alone.
  GM().SetFlag(ProgressFlag::lamps_solved, true);
  cloud->SaveToCloud();
  EXPECT_EQ(status->text, "Saving data to Cloud...");
  cloud->LoadFromCloud();
  EXPECT_EQ(status->text, "Loading data from cloud...");
  StepFrames(5);
  EXPECT_EQ(status->text, "Loading data from cloud...");
  EXPECT_TRUE(GM().Flag(ProgressFlag::lamps_solved));
}

TEST_F(CloudButtonsTest, OnAndroidTheRowSignsInStoresAndFetchesThroughTheServer) {
  StartServer();
  BootToMenu(platform::android);
  ASSERT_TRUE(Settle());  // the silent sign-in fails: she never agreed
  Get<engine::Button>("MenuCanvas/Front/Buttons/Options")->Press();
  StepFrames(1);
  ASSERT_TRUE(Obj(kRow)->activeInHierarchy());
  auto* status = Get<engine::Text>(kStatus);

  RowButton("SignIn")->Press();
  ASSERT_TRUE(test_support::StepUntilWall([] { return engine::World::Get().Find("Agree") != nullptr; }));
  OverlayButton("Agree")->Press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(status->text, "Signed Succesfully");

  GameManager& gm = GM();
  gm.SetFlag(ProgressFlag::lamps_solved, true);
  gm.last_scene = 4;
  RowButton("SaveCloud")->Press();
  EXPECT_EQ(status->text, "Saving data to Cloud...");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(status->text, "Succes Saved");

  // The progress is made to differ from what was stored: the flag goes off and the room from 4 to
  // 2. Only a real fetch can then bring back the flag and room 4.
  gm.SetFlag(ProgressFlag::lamps_solved, false);
  gm.last_scene = 2;
  RowButton("LoadCloud")->Press();
  EXPECT_EQ(status->text, "Loading data from cloud...");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(status->text, "Data Loaded!");
  EXPECT_TRUE(gm.Flag(ProgressFlag::lamps_solved));
  EXPECT_EQ(gm.last_scene, 4);
}

}  // namespace
}  // namespace game
