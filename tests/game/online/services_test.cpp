// The android build against the real porcelain-services, started by each test on a free loopback port:
// sign-in with its one question, achievements, the cloud save and its conflicts, and what the game does
// when the server stops, stalls or answers garbage, or a reply comes after the scene that asked is gone.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "engine/net/Base64.h"
#include "engine/net/MainLoopQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/online/HttpGameServices.h"
#include "game/online/PlayGames_Manager.h"
#include "game/online/ServicesOverlay.h"
#include "game/online/UsefulFunctions.h"
#include "tests/game/GameTestBase.h"
#include "tests/support/ServicesServerRun.h"
#include "tests/support/WallClockSteps.h"

namespace game {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kCloudMenu = PORCELAIN_FIXTURES_DIR "/game/online/cloud_menu.json";

class ServicesTest : public GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    engine::Log::SetCapture(400);
    GameManager::SetPlatformOverride(platform::android);
    server = std::make_unique<test_support::ServicesServerRun>();
    InstallClient(server->address());
  }
  void TearDown() override {
    SetGameServices(nullptr);  // its worker ends before the server it talks to
    server.reset();
    GameManager::SetPlatformOverride(std::nullopt);
    engine::Log::SetCapture(0);
    GameTestBase::TearDown();
  }

  void InstallClient(const std::string& address, double reply_seconds = 2) {
    ServicesSettings s;
    s.address = address;
    s.connect_seconds = 1;
    s.reply_seconds = reply_seconds;
    auto c = std::make_unique<HttpGameServices>(s);
    client = c.get();
    SetGameServices(std::move(c));
  }

  static bool StepUntilWall(const std::function<bool()>& cond, int* frames_out = nullptr) {
    return test_support::StepUntilWall(cond, frames_out);
  }
  bool Settle() { return StepUntilWall([&] { return client->pending() == 0; }); }
  /// Waits, stepping no frame, until a reply is waiting for the main loop.
  bool ReplyWaiting() {
    const auto end = Clock::now() + std::chrono::seconds(8);
    while (engine::MainLoopQueue::Waiting() == 0)
      if (Clock::now() > end) return false;
    return true;
  }

  /// The start scene, then the cloud menu stand-in with its status line registered.
  void BootToMenu() {
    BootStartScene();
    StepFrames(1);
    ASSERT_TRUE(Settle());  // the first frame's silent sign-in
    // The start scene moves on to the menu after a second; the stand-in replaces it then.
    ASSERT_TRUE(StepUntilWall([] { return engine::SceneManager::GetActiveScene().build_index == 1; }));
    ASSERT_TRUE(engine::Harness::LoadScene(kCloudMenu));
    pg = PlayGames_Manager::instance.get();
    ASSERT_NE(pg, nullptr);
    status = engine::World::Get().Find("Status")->GetComponent<engine::Text>();
    pg->debug_text = status;
    cloud = engine::World::Get().Find("Cloud")->GetComponent<UsefulFunctions>();
    overlay = engine::World::Get().FindObjectOfType<ServicesOverlay>();
    ASSERT_NE(overlay, nullptr);
  }
  /// She agreed once on an earlier day: the start's silent sign-in succeeds.
  void BootSignedIn() {
    server->store().ConsentPlayer("alma");
    BootToMenu();
    ASSERT_TRUE(GameServices().IsAuthenticated());
  }
  engine::GameObject* Obj(const char* name) { return engine::World::Get().Find(name); }
  bool SignInShown() { return overlay->sign_in_panel->activeSelf(); }
  int64_t Alma() { return server->store().FindPlayer("alma")->id; }
  std::string SlotContent() {
    return server->store().OpenSlot(Alma(), "savegames").head.data;
  }
  std::string SaveBytes() {
    std::ifstream in(SaveSystem::Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::unique_ptr<test_support::ServicesServerRun> server;
  HttpGameServices* client = nullptr;
  PlayGames_Manager* pg = nullptr;
  engine::Text* status = nullptr;
  UsefulFunctions* cloud = nullptr;
  ServicesOverlay* overlay = nullptr;
};

TEST_F(ServicesTest, TheSilentSignInFailsUntilSheAgreesOnceThroughTheButton) {
  BootToMenu();
  EXPECT_FALSE(GameServices().IsAuthenticated());
  EXPECT_EQ(status->text, "");  // a failed silent sign-in says nothing
  EXPECT_FALSE(SignInShown());

  pg->Initialize();  // the sign-in button
  EXPECT_EQ(status->text, "Initialize");
  ASSERT_TRUE(StepUntilWall([&] { return SignInShown(); }));
  EXPECT_NE(overlay->sign_in_text->text.find("alma"), std::string::npos);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), overlay->sign_in_selected.get());
  engine::Harness::PressButton("AButton");  // the selected answer, as a controller or the keyboard gives it
  EXPECT_FALSE(SignInShown());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(status->text, "Signed Succesfully");
  EXPECT_TRUE(GameServices().IsAuthenticated());

  // The next launch signs her in silently, without a question.
  InstallClient(server->address());
  pg->Start();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(SignInShown());
  EXPECT_EQ(status->text, "Signed Succesfully");
  EXPECT_TRUE(GameServices().IsAuthenticated());
}

TEST_F(ServicesTest, TheSignInQuestionIsAskedOnceAndADeclineIsASignFailed) {
  BootToMenu();
  pg->Initialize();
  ASSERT_TRUE(StepUntilWall([&] { return SignInShown(); }));
  Obj("Decline")->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(status->text, "Sign Failed");

  pg->Initialize();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(SignInShown());
  EXPECT_EQ(status->text, "Sign Failed");
  EXPECT_FALSE(GameServices().IsAuthenticated());
  EXPECT_FALSE(server->store().FindPlayer("alma"));  // nothing was made for her

  // LogIn asks again whenever she is not signed in.
  pg->LogIn();
  ASSERT_TRUE(StepUntilWall([&] { return SignInShown(); }));
  overlay->Agree();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(status->text, "Signed Succesfully");
  pg->LogOut();
  EXPECT_EQ(status->text, "Logged out");
  EXPECT_FALSE(GameServices().IsAuthenticated());
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(server->store().FindPlayer("alma")->consented);
}

TEST_F(ServicesTest, AnAchievementIsReportedOnceAndListedAsUnlocked) {
  BootSignedIn();
  const std::string first = pg->logros.at(0).id;
  pg->AchievementCompleted(0);
  pg->AchievementCompleted(0);
  pg->AchievementComepleted();
  ASSERT_TRUE(Settle());
  EXPECT_NE(engine::Log::Captured().find("Logro desbloqueado correctamente"), std::string::npos);
  auto list = server->store().Achievements(Alma());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].unlocked);
  EXPECT_EQ(list[0].def.id, first);
  EXPECT_TRUE(list[1].unlocked);

  pg->ShowAchievementUI();
  EXPECT_EQ(status->text, "Loading Achievements");
  ASSERT_TRUE(StepUntilWall([&] { return overlay->achievements_panel->activeSelf(); }));
  // The tests' players speak Italian.
  EXPECT_EQ(overlay->achievements_text->text, "L'ultima porta  — sbloccato\nFratelli  — sbloccato");
  Obj("Close")->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(overlay->achievements_panel->activeSelf());
}

TEST_F(ServicesTest, TheAchievementsScreenShowsWhichAreStillLocked) {
  BootSignedIn();
  GM().language_ = Language::english;
  pg->AchievementCompleted(0);
  ASSERT_TRUE(Settle());
  pg->ShowAchievementUI();
  ASSERT_TRUE(StepUntilWall([&] { return overlay->achievements_panel->activeSelf(); }));
  EXPECT_EQ(overlay->achievements_text->text, "The Last Door  — unlocked\nSiblings  — locked");
}

TEST_F(ServicesTest, ABadAchievementIndexOrASignedOutPlayerReportsNothing) {
  BootToMenu();
  pg->AchievementCompleted(0);  // signed out: dropped
  EXPECT_EQ(client->pending(), 0u);
  server->store().ConsentPlayer("alma");
  pg->Start();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(GameServices().IsAuthenticated());
  for (int bad : {7, -1, 2}) pg->AchievementCompleted(bad);
  EXPECT_EQ(client->pending(), 0u);
  for (const auto& a : server->store().Achievements(Alma())) EXPECT_FALSE(a.unlocked) << a.def.id;
}

TEST_F(ServicesTest, AStoreThenAFetchGivesBackTheProgressAndWritesTheLocalSave) {
  BootSignedIn();
  GameManager& gm = GM();
  gm.SetFlag(ProgressFlag::lipstick, true);
  gm.SetValue(ProgressValue::carried_soul, 6);
  gm.last_scene = 5;
  gm.instance_pos = InstanceDirPlayerPos::down;
  gm.player_items = {gm.all_items[3]};
  gm.hour = 1;
  const std::string stored = pg->GetDataToStore();

  cloud->SaveToCloud();
  EXPECT_EQ(status->text, "Saving data to Cloud...");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(status->text, "Succes Saved");
  EXPECT_EQ(SlotContent(), stored);

  gm.ResetData();
  gm.player_dir_look = {-1, 0};
  cloud->LoadFromCloud();
  EXPECT_EQ(status->text, "Loading data from cloud...");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(status->text, "Data Loaded!");
  EXPECT_TRUE(gm.Flag(ProgressFlag::lipstick));
  EXPECT_EQ(gm.Value(ProgressValue::carried_soul), 6);
  EXPECT_EQ(gm.last_scene, 5);
  EXPECT_EQ(gm.hour, 1);
  ASSERT_EQ(gm.player_items.size(), 1u);
  EXPECT_EQ(gm.player_items[0], gm.all_items[3]);
  LoadResult saved = SaveSystem::LoadData();
  ASSERT_EQ(saved.status, LoadStatus::Loaded);
  EXPECT_TRUE(saved.data->events_done[Index(ProgressFlag::lipstick)]);
  EXPECT_EQ(saved.data->index_room, 5);
  EXPECT_EQ(saved.data->item_index, std::vector<int32_t>{3});
  EXPECT_EQ(saved.data->look_dir, (std::vector<float>{-1, 0}));
}

TEST_F(ServicesTest, AnEmptyOrForeignSlotIsRefusedAndNothingChanges) {
  BootSignedIn();
  GM().SetFlag(ProgressFlag::bear_key_taken, true);
  GM().SaveData();
  const std::string before = SaveBytes();
  for (const std::string& content : {std::string(), std::string("not a saved game"), std::string("\xff\xfe&-", 4)}) {
    SCOPED_TRACE(content);
    if (!content.empty()) {
      auto opened = server->store().OpenSlot(Alma(), "savegames");
      bool conflict = false;
      server->store().Commit(Alma(), "savegames", opened.head.version, content, 0, "", conflict);
    }
    cloud->LoadFromCloud();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(status->text, "Loading data from cloud...");
    EXPECT_TRUE(GM().Flag(ProgressFlag::bear_key_taken));
    EXPECT_EQ(SaveBytes(), before);
  }
}

TEST_F(ServicesTest, AConflictBetweenTwoDevicesKeepsTheVersionPlayedLongest) {
  BootSignedIn();
  // The other device signs in as her too, and stores a valid text of its own.
  GameManager& gm = GM();
  gm.SetFlag(ProgressFlag::wax_door_open, true);
  const std::string tablet_text = pg->GetDataToStore();
  struct Case {
    int64_t tablet_played_ms;
    bool tablet_wins;
  } cases[] = {{10 * 3'600'000LL, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tablet_wins);
    // What is in the cloud before both open it: stored on some day with five hours of play.
    auto first = server->store().OpenSlot(Alma(), "savegames");
    bool conflict = false;
    server->store().Commit(Alma(), "savegames", first.head.version, tablet_text, 5 * 3'600'000LL, "", conflict);
    const auto tablet_base = server->store().OpenSlot(Alma(), "savegames").head;

    gm.SetFlag(ProgressFlag::wax_door_open, false);  // the phone's own progress
    gm.SetFlag(ProgressFlag::souls_second_talk, true);
    cloud->SaveToCloud();  // the phone stores on top of the same version
    ASSERT_TRUE(Settle());
    ASSERT_EQ(status->text, "Succes Saved");
    server->store().Commit(Alma(), "savegames", tablet_base.version, tablet_text, c.tablet_played_ms, "", conflict);
    ASSERT_TRUE(conflict);

    cloud->LoadFromCloud();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gm.Flag(ProgressFlag::wax_door_open), c.tablet_wins);
    EXPECT_EQ(gm.Flag(ProgressFlag::souls_second_talk), !c.tablet_wins);
  }
}

TEST_F(ServicesTest, TheServerStoppingBetweenOpenAndCommitOrReadAppliesNothing) {
  BootSignedIn();
  GM().SetFlag(ProgressFlag::teo_key_taken, true);
  GM().SaveData();
  const std::string before = SaveBytes();

  cloud->SaveToCloud();
  ASSERT_TRUE(ReplyWaiting());  // the slot is open; its reply waits for the frame
  server->Stop();
  int frames = 0;
  ASSERT_TRUE(StepUntilWall([&] { return client->pending() == 0; }, &frames));
  EXPECT_EQ(status->text, "Data Loaded");  // the commit failed: the last status stays

  server->Start();
  server->store().ConsentPlayer("alma");
  InstallClient(server->address());
  pg->Start();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SlotContent(), "");  // nothing reached the slot
  cloud->LoadFromCloud();
  ASSERT_TRUE(ReplyWaiting());
  server->Stop();
  GM().SetFlag(ProgressFlag::teo_key_taken, false);
  ASSERT_TRUE(StepUntilWall([&] { return client->pending() == 0; }));
  EXPECT_EQ(status->text, "Loading data from cloud...");
  EXPECT_FALSE(GM().Flag(ProgressFlag::teo_key_taken));  // as it was in memory: nothing applied
  EXPECT_EQ(SaveBytes(), before);
}

TEST_F(ServicesTest, AFetchWhoseReplyComesAfterTheSceneChangedIsNotApplied) {
  BootSignedIn();
  GameManager& gm = GM();
  gm.SetFlag(ProgressFlag::candle_is_almas, true);
  cloud->SaveToCloud();
  ASSERT_TRUE(Settle());
  gm.SetFlag(ProgressFlag::candle_is_almas, false);
  gm.SaveData();
  const std::string before = SaveBytes();

  cloud->LoadFromCloud();
  ASSERT_TRUE(ReplyWaiting());
  ASSERT_TRUE(engine::Harness::LoadScene(PORCELAIN_FIXTURES_DIR "/game/empty_menu.json"));  // she left the menu
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(gm.Flag(ProgressFlag::candle_is_almas));
  EXPECT_EQ(SaveBytes(), before);
  EXPECT_EQ(pg->debug_text.get(), nullptr);  // the old status line is gone with its scene
  EXPECT_NE(engine::Log::Captured().find("arrived after its scene was left"), std::string::npos);

  // A sign-in reply after the change still signs her in; it only has no status line to write.
  pg->LogOut();
  ASSERT_TRUE(Settle());
  server->store().ConsentPlayer("alma");
  pg->Initialize();
  ASSERT_TRUE(engine::Harness::LoadScene(kCloudMenu));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(GameServices().IsAuthenticated());
  EXPECT_EQ(pg->status(), "Signed Succesfully");
}

/// A listener on a free loopback port that answers every request in one bad way.
class BadServer {
 public:
  enum class Mode { CloseAtOnce, Garbage, NotJson, WrongShape, Deep, HugeNumber, Silent };
  explicit BadServer(Mode mode) : mode_(mode) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(listen(fd_, 8), 0);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~BadServer() {
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    while (!stop_) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      (void)!recv(c, buf, sizeof buf, 0);
      std::string out;
      switch (mode_) {
        case Mode::CloseAtOnce: break;
        case Mode::Garbage: out = "\x16\x03\x01 this is not HTTP\r\n\r\n"; break;
        case Mode::NotJson: out = "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n<html></html"; break;
        case Mode::WrongShape: out = "HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n{\"token\": 12345"; break;
        case Mode::Deep: out = Reply("{\"token\": " + std::string(50000, '[') + std::string(50000, ']') + "}"); break;
        case Mode::HugeNumber: out = Reply("{\"token\": 1e999}"); break;
        case Mode::Silent:
          // Holds the connection without a word until the client gives up.
          while (!stop_ && recv(c, buf, sizeof buf, 0) > 0) {
          }
          break;
      }
      if (!out.empty()) (void)!send(c, out.data(), out.size(), MSG_NOSIGNAL);
      close(c);
    }
  }
  static std::string Reply(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
  Mode mode_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(ServicesTest, AServerThatIsDownSilentOrAnsweringGarbageFailsTheSignInWithoutHoldingTheGame) {
  BootToMenu();
  struct Case {
    const char* what;
    std::optional<BadServer::Mode> mode;  // none: nothing listens
  } cases[] = {{"down", std::nullopt},
               {"closes at once", BadServer::Mode::CloseAtOnce},
               {"not HTTP", BadServer::Mode::Garbage},
               {"not JSON", BadServer::Mode::NotJson},
               {"broken JSON", BadServer::Mode::WrongShape},
               {"JSON nested 50,000 deep", BadServer::Mode::Deep},
               {"a number no double holds", BadServer::Mode::HugeNumber},
               {"silent", BadServer::Mode::Silent}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<BadServer> bad;
    std::string address = "http://127.0.0.1:1";  // a port nothing listens on
    if (c.mode) {
      bad.emplace(*c.mode);
      address = bad->address();
    }
    InstallClient(address, /*reply_seconds=*/0.3);
    status->text = "before";
    pg->Initialize();
    int frames = 0;
    ASSERT_TRUE(StepUntilWall([&] { return client->pending() == 0; }, &frames));
    EXPECT_EQ(status->text, "Sign Failed");
    EXPECT_FALSE(GameServices().IsAuthenticated());
    EXPECT_FALSE(SignInShown());
    if (c.mode == BadServer::Mode::Silent) {
      EXPECT_GT(frames, 3);  // the frames went on while it waited
    }
    InstallClient(server->address());
  }
}

}  // namespace
}  // namespace game
