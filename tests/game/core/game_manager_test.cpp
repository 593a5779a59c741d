// The game manager's rules: facing quantisation, the play-time counter, start-up, and the saved game
// round trip through the real save file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SystemLanguage.h"
#include "game/core/GameManager.h"
#include "game/core/PlatformServices.h"
#include "game/core/SO_Item.h"
#include "game/core/save/GameDataCodec.h"
#include "game/core/save/SaveSystem.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

using engine::Vector2;

class GameManagerTest : public GameTestBase {};

TEST_F(GameManagerTest, FacingQuantisationInEightAndFourDirections) {
  GameManager* gm = MakeManagerOnly();
  struct Case {
    Vector2 look;
    DirPlayerLook before8, before4;
    DirPlayerLook after8, after4;
  };
  const DirPlayerLook U = DirPlayerLook::up, D = DirPlayerLook::down, R = DirPlayerLook::right,
                      L = DirPlayerLook::left;
  const Case cases[] = {
      {{0.7f, 0.7f}, L, L, DirPlayerLook::diag_up_right, L},  // exact diagonal keeps the 4-way facing
      {{0.9f, 0.5f}, U, U, DirPlayerLook::diag_up_right, R},
      {{-0.5f, -1}, U, U, DirPlayerLook::diag_down_left, D},
      {{0, 0}, U, U, U, U},  // zero keeps both
      {{0, 0}, L, R, L, R},
      {{1, 0}, U, U, R, R},
      {{-1, 0}, U, U, L, L},
      {{0, 1}, D, D, U, U},
      {{0, -0.3f}, U, U, D, D},
      {{-0.2f, 0.9f}, D, D, DirPlayerLook::diag_up_left, U},
      {{0.6f, -0.2f}, U, U, DirPlayerLook::diag_down_right, R},
  };
  for (const Case& c : cases) {
    gm->dir_player = c.before8;
    gm->dir_player_less_precise = c.before4;
    gm->player_dir_look = c.look;
    gm->SetActualDir();
    EXPECT_EQ(gm->dir_player, c.after8) << c.look.x << "," << c.look.y;
    EXPECT_EQ(gm->dir_player_less_precise, c.after4) << c.look.x << "," << c.look.y;
  }
}

TEST_F(GameManagerTest, PlayTimeCountsRealSecondsRollsOverAndRestartsAfterTheMenuStopsIt) {
  GameManager* gm = MakeManagerOnly();
  gm->hour = 0;
  gm->min = 59;
  gm->seg = 58;
  engine::Time::SetTimeScale(0);  // real time: a paused game still counts
  gm->StartPlayTime();
  EXPECT_EQ(gm->seg, 59);  // the first second counts at once
  StepSeconds(1.0);
  EXPECT_EQ(gm->hour, 1);
  EXPECT_EQ(gm->min, 0);
  EXPECT_EQ(gm->seg, 0);
  gm->stop_playtime = true;  // what the level interface does when returning to the menu
  StepSeconds(3.0);
  EXPECT_EQ(gm->seg, 0);
  gm->StartPlayTime();  // the menu starts the next game
  EXPECT_EQ(gm->seg, 1);
  gm->StartPlayTime();  // twice: still one counter
  StepSeconds(2.0);
  EXPECT_EQ(gm->seg, 4);
}

TEST_F(GameManagerTest, ItemIdentityAndEmptyInventory) {
  GameManager* gm = MakeManagerOnly();
  ASSERT_GE(gm->all_items.size(), 6u);
  EXPECT_FALSE(gm->GetItemToUse(gm->all_items[0]));
  gm->player_items.push_back(gm->all_items[4]);
  EXPECT_TRUE(gm->GetItemToUse(gm->all_items[4]));
  EXPECT_FALSE(gm->GetItemToUse(gm->all_items[5]));
}

TEST_F(GameManagerTest, FirstLaunchCreatesTheNewGameFileAndGoesToTheMenuAfterOneRealSecond) {
  BootStartScene();
  GameManager& gm = GM();
  ASSERT_TRUE(std::filesystem::exists(SaveSystem::Path()));
  LoadResult r = SaveSystem::LoadData();
  ASSERT_EQ(r.status, LoadStatus::Loaded);
  EXPECT_EQ(r.data->index_room, 2);
  EXPECT_EQ(r.data->events_done.size(), 60u);
  for (bool f : r.data->events_done) EXPECT_FALSE(f);
  EXPECT_TRUE(r.data->postprocess);  // the option's value before the reset
  EXPECT_TRUE(gm.Flag(ProgressFlag::animations_option));          // desktop: animations on after the reset, saved later
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(gm.language_, Language::italian);
  engine::Time::SetTimeScale(0.25f);
  StepSeconds(0.9);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().build_index, 0);
  StepSeconds(0.2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().build_index, 1);
}

TEST_F(GameManagerTest, NewGameOptionsReachTheFileWithTheNextSaveDesktopOnPhoneOff) {
  for (platform p : {platform::windows, platform::mac, platform::android, platform::ios}) {
    std::filesystem::remove(SaveSystem::Path());
    GameManager::SetPlatformOverride(p);
    GameManager* gm = MakeManagerOnly();
    const bool desktop = p == platform::windows || p == platform::mac;
    LoadResult first = SaveSystem::LoadData();
    EXPECT_TRUE(first.data->postprocess);  // the reset's own save comes before the options
    EXPECT_FALSE(first.data->events_done[Index(ProgressFlag::animations_option)]);
    gm->SaveData();  // the first room's entry
    LoadResult next = SaveSystem::LoadData();
    EXPECT_EQ(next.data->postprocess, desktop) << static_cast<int>(p);
    EXPECT_EQ(next.data->events_done[Index(ProgressFlag::animations_option)], desktop) << static_cast<int>(p);
    EXPECT_EQ(engine::Time::targetFrameRate(), p == platform::android ? 30 : 60);
  }
  GameManager::SetPlatformOverride(std::nullopt);
}

TEST_F(GameManagerTest, SaveAndLoadRoundTripKeepsItemOrderAndShorterSavesApplyInPart) {
  GameManager* gm = MakeManagerOnly();
  gm->player_items = {gm->all_items[4], gm->all_items[2]};
  gm->SetFlag(ProgressFlag::lipstick, true);
  gm->SetValue(ProgressValue::carried_soul, 2);
  gm->last_scene = 4;
  gm->instance_pos = InstanceDirPlayerPos::left;
  gm->player_dir_look = {-0.5f, 1};
  gm->hour = 1;
  gm->min = 7;
  gm->seg = 42;
  gm->postproccesing_active = false;  // the player switched the effects off in the options
  gm->SaveData();
  GameManager* fresh = MakeManagerOnly();
  EXPECT_EQ(fresh->player_items, (std::vector<const SO_Item*>{fresh->all_items[4], fresh->all_items[2]}));
  EXPECT_TRUE(fresh->Flag(ProgressFlag::lipstick));
  EXPECT_EQ(fresh->Value(ProgressValue::carried_soul), 2);
  EXPECT_EQ(fresh->last_scene, 4);
  EXPECT_EQ(fresh->instance_pos, InstanceDirPlayerPos::left);
  EXPECT_EQ(fresh->player_dir_look, (Vector2{-0.5f, 1})) << "she faces where she faced";
  EXPECT_EQ(fresh->hour, 1);
  EXPECT_EQ(fresh->min, 7);
  EXPECT_EQ(fresh->seg, 42);
  EXPECT_FALSE(fresh->postproccesing_active) << "the effects came back on by themselves";
  fresh->postproccesing_active = true;
  fresh->SaveData();
  EXPECT_TRUE(MakeManagerOnly()->postproccesing_active);

  // The three-flag fixture applies to the first flags only; the rest keep the scene data's values.
  CopySharedFixture("d_short_lists.vyk");
  GameManager* shorter = MakeManagerOnly(/*set in data*/ ProgressFlag::candle_is_almas);
  EXPECT_TRUE(shorter->Flag(ProgressFlag::lamps_solved));
  EXPECT_FALSE(shorter->Flag(ProgressFlag::introduction_seen));
  EXPECT_TRUE(shorter->Flag(ProgressFlag::clock_key_taken));
  EXPECT_TRUE(shorter->Flag(ProgressFlag::candle_is_almas));
  EXPECT_EQ(shorter->Value(ProgressValue::bear_puzzle_state), 5);
  EXPECT_EQ(shorter->last_scene, 4);
  EXPECT_EQ(shorter->player_items.size(), 2u);
}

// A new game over a game in progress leaves nothing of it: no flag but the desktop's animation option, no
// value, no item, no play time, the first room, no side and no facing; and so does the file.
TEST_F(GameManagerTest, ANewGameOverAPlayedOneStartsFromNothing) {
  GameManager* gm = MakeManagerOnly();
  for (size_t i = 0; i < gm->events.size(); ++i) gm->events[i].completed = true;
  for (auto& v : gm->events_int) v.value = 7;
  gm->player_items = {gm->all_items[1], gm->all_items[3]};
  gm->hour = 2;
  gm->min = 30;
  gm->seg = 5;
  gm->last_scene = 4;
  gm->instance_pos = InstanceDirPlayerPos::right;
  gm->player_dir_look = {-1, 0};
  gm->SaveData();

  gm->ResetData();
  gm->SaveData();  // the first room's entry
  for (int read_back = 0; read_back < 2; ++read_back) {  // in memory, then read back from the file
    const GameManager* g = read_back ? MakeManagerOnly() : gm;
    for (size_t i = 0; i < g->events.size(); ++i)
      EXPECT_EQ(g->events[i].completed, static_cast<int>(i) == Index(ProgressFlag::animations_option)) << "flag " << i;
    for (size_t i = 0; i < g->events_int.size(); ++i) EXPECT_EQ(g->events_int[i].value, 0) << "value " << i;
    EXPECT_TRUE(g->player_items.empty());
    EXPECT_EQ(g->hour * 3600 + g->min * 60 + g->seg, 0);
    EXPECT_EQ(g->last_scene, 2);
    EXPECT_EQ(g->instance_pos, InstanceDirPlayerPos::neutral);
    EXPECT_EQ(g->player_dir_look, (Vector2{0, 0}));
  }
}

TEST_F(GameManagerTest, TheSystemLanguagePicksSpanishItalianOrElseEnglish) {
  struct Case {
    const char* locale;
    Language language;
  };
  const Case cases[] = {
      {"es_ES.UTF-8", Language::spanish}, {"es_AR", Language::spanish}, {"it_IT", Language::italian},
      {"it_CH.UTF-8", Language::italian}, {"en_GB", Language::english}, {"fr_FR", Language::english},
      {"de", Language::english},          {"pt_BR", Language::english},
  };
  PlatformServices::OverrideLanguage(std::nullopt);  // the real way: the locale, as the system gives it
  for (const Case& c : cases) {
    setenv(engine::SystemLanguage::kEnvOverride, c.locale, 1);
    EXPECT_EQ(MakeManagerOnly()->language_, c.language) << c.locale;
  }
  unsetenv(engine::SystemLanguage::kEnvOverride);
}

TEST_F(GameManagerTest, UnusableSaveIsKeptAsideAndANewGameStarts) {
  {
    std::ofstream f(SaveSystem::Path(), std::ios::binary);
    f << "not a saved game";
  }
  GameManager* gm = MakeManagerOnly();
  EXPECT_EQ(gm->last_scene, 2);
  EXPECT_TRUE(std::filesystem::exists(SaveSystem::Path() + ".unreadable-1"));
  EXPECT_EQ(SaveSystem::LoadData().status, LoadStatus::Loaded);
}

// A save this game cannot go on with (from a later version, or with a clock that cannot count): a new game
// in memory, the file exactly as it was until the player starts a new game, which keeps it aside.
TEST_F(GameManagerTest, ASaveThatCannotBeContinuedStaysAsItIsUntilANewGame) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* label;
    std::int32_t room;
    std::vector<std::int32_t> play_time;
    const char* reason;
  };
  const Case cases[] = {
      {"a room of a later version", 57, {1, 2, 3}, "its room, build index 57, is not in this game's scene list"},
      {"sixty seconds", 4, {1, 2, 60}, "the play time 1 h 2 m 60 s"},
      {"an hour at the integer limit", 4, {kMax, 59, 59}, "the play time 2147483647 h 59 m 59 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(SaveSystem::Folder());
    std::filesystem::create_directories(SaveSystem::Folder());
    GameData saved({true, true}, c.room, 1, {0, 1}, {3}, {}, c.play_time, true);
    const std::vector<std::uint8_t> bytes = EncodeGameData(saved).bytes;
    {
      std::ofstream f(SaveSystem::Path(), std::ios::binary);
      f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto on_disk = [] {
      std::ifstream in(SaveSystem::Path(), std::ios::binary);
      return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    GameManager* gm = MakeManagerOnly();
    EXPECT_NE(gm->ContinueRefused().find(c.reason), std::string::npos) << gm->ContinueRefused();
    EXPECT_EQ(gm->last_scene, 2) << "a new game in memory";
    EXPECT_EQ(gm->hour, 0);
    EXPECT_FALSE(gm->Flag(0));
    gm->SaveData();  // as a room entry or an option switch would
    EXPECT_EQ(on_disk(), bytes) << "the file is kept as it is";
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::Path() + ".unreadable-1"));

    gm->ResetData();  // the menu's New game
    EXPECT_EQ(gm->ContinueRefused(), "");
    std::ifstream kept(SaveSystem::Path() + ".unreadable-1", std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), bytes);
    const LoadResult fresh = SaveSystem::LoadData();
    ASSERT_EQ(fresh.status, LoadStatus::Loaded);
    EXPECT_EQ(fresh.data->index_room, 2);
  }
}

// A folder that cannot be written (a read-only disk, a locked-down account): the game starts from what is
// there and plays without saving, without a word per save.
TEST_F(GameManagerTest, AReadOnlyFolderLoadsWhatIsThereAndPlaysWithoutSaving) {
  CopySharedFixture("d_short_lists.vyk");
  const std::string path = SaveSystem::Path();
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SaveSystem::SetFolder(SaveSystem::Folder(), /*writable=*/false);
  engine::Log::SetCapture(50);
  engine::Log::ClearCaptured();
  GameManager* gm = MakeManagerOnly();
  EXPECT_EQ(gm->last_scene, 4) << "the saved game is loaded";
  EXPECT_EQ(gm->ContinueRefused(), "");
  gm->SetFlag(0, true);
  gm->SaveData();
  gm->ResetData();
  std::ifstream after(path, std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()), before);
  EXPECT_EQ(engine::Log::Captured().find("error:"), std::string::npos) << engine::Log::Captured();
  EXPECT_EQ(SaveSystem::Block(), SaveBlock::ReadOnlyFolder);
  engine::Log::SetCapture(0);
}

TEST_F(GameManagerTest, SecondManagerDestroysItselfAndLeavesTheFirstRegistered) {
  BootStartScene();
  GameManager* first = GameManager::instance.get();
  first->SetFlag(ProgressFlag::bear_puzzle_solved, true);
  engine::GameObject* dup = engine::GameObject::Create("GM2");
  dup->SetActive(false);
  auto* second = dup->AddComponent<GameManager>();
  second->events = first->events;
  dup->SetActive(true);
  EXPECT_EQ(GameManager::instance.get(), first);
  engine::Ref<engine::GameObject> dup_ref(dup);
  StepFrames(1);
  EXPECT_FALSE(dup_ref);
  EXPECT_TRUE(first->Flag(ProgressFlag::bear_puzzle_solved));
  StepSeconds(1.1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().build_index, 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(GameManagerTest, ControllersAreListedAtStartAndFollowPlugging) {
  PlatformServices::OverrideControllers(std::vector<std::string>{"Pad One", ""});
  GameManager* gm = MakeManagerOnly();
  EXPECT_EQ(gm->controllers, (std::vector<std::string>{"Pad One"}));
  EXPECT_TRUE(gm->controllers_connected);
  PlatformServices::OverrideControllers(std::vector<std::string>{});
  StepFrames(1);
  EXPECT_TRUE(gm->controllers.empty());
  EXPECT_FALSE(gm->controllers_connected);
}

}  // namespace
}  // namespace game
