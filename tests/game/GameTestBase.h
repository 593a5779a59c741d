#pragma once
// Shared set-up of the game's behaviour tests: the headless harness on the real data folder, a fresh save
// folder per test, and a game manager built from the real start scene's data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/PlatformServices.h"
#include "game/core/SO_Item.h"
#include "game/core/save/SaveSystem.h"

namespace game {

class GameTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(std::getenv("PORCELAIN_TEST_LOG") == nullptr);  // set it to see the log
    BootHarness(harness_options);
    PlatformServices::OverrideLanguage("it");
    PlatformServices::OverrideControllers(std::vector<std::string>{});
    GameManager::SetPlatformOverride(std::nullopt);
  }

  /// Starts the headless world again with these options (frame lengths, seed), on the same save folder
  /// when one is already in use; no scene is loaded and no game manager is registered.
  void BootHarness(engine::HarnessOptions options) {
    if (options.persistent_dir.empty() && !engine::Paths::PersistentDataPath().empty() && booted_)
      options.persistent_dir = engine::Paths::PersistentDataPath();
    engine::Harness::Boot(options);
    booted_ = true;
    SaveSystem::SetFolder(engine::Paths::PersistentDataPath());
    SaveSystem::SetSyncToDisk(false);
    GameManager::instance = nullptr;
  }
  void TearDown() override {
    engine::Harness::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(engine::Paths::PersistentDataPath(), ec);
    PlatformServices::OverrideLanguage(std::nullopt);
    PlatformServices::OverrideControllers(std::nullopt);
  }

  /// The start scene with a stand-in menu at build index 1.
  void BootStartScene() {
    auto list = engine::World::Get().buildList();
    for (auto& e : list)
      if (e.build_index == 1) e.path = PORCELAIN_FIXTURES_DIR "/game/empty_menu.json";
    bool has_menu = false;
    for (auto& e : list) has_menu = has_menu || e.build_index == 1;
    if (!has_menu) list.push_back({1, PORCELAIN_FIXTURES_DIR "/game/empty_menu.json", "Menu"});
    engine::World::Get().SetBuildList(list);
    ASSERT_TRUE(engine::Harness::LoadBuildIndex(0));
    ASSERT_NE(GameManager::instance.get(), nullptr);
  }

  /// A game manager with the start scene's lists, registered as the only one; its start-up (load or
  /// reset the save) runs at once. A flag may be set in the "scene data" before that.
  GameManager* MakeManagerOnly(std::optional<ProgressFlag> flag_set_in_data = std::nullopt) {
    if (GameManager* old = GameManager::instance.get()) engine::World::Get().DestroyImmediate(old->gameObject());
    GameManager::instance = nullptr;
    std::vector<std::string> errors;
    engine::SceneLoadResult r = engine::SceneLoader::LoadIntoStaging("scenes/start.json");
    EXPECT_TRUE(r.ok);
    GameManager* tmpl = nullptr;
    for (engine::GameObject* root : engine::World::Get().stagingScene().roots)
      if (auto* gm = root->GetComponent<GameManager>()) tmpl = gm;
    EXPECT_NE(tmpl, nullptr);
    if (flag_set_in_data) tmpl->SetFlag(*flag_set_in_data, true);
    engine::GameObject* go = engine::World::Get().Instantiate(*tmpl->gameObject());
    auto& staging = engine::World::Get().stagingScene();
    while (!staging.roots.empty()) engine::World::Get().DestroyImmediate(staging.roots.back());
    return go->GetComponent<GameManager>();
  }

  void CopySharedFixture(const std::string& name) {
    std::filesystem::copy_file(std::string(PORCELAIN_SHARED_FIXTURES_DIR) + "/saves/" + name, SaveSystem::Path(),
                               std::filesystem::copy_options::overwrite_existing);
  }

  void StepFrames(int n) { engine::Harness::StepFrames(n); }
  void StepSeconds(double s) { engine::Harness::StepSeconds(s); }

  /// The harness of each test; a test class may set other frame lengths in its constructor.
  engine::HarnessOptions harness_options;

 private:
  bool booted_ = false;
};

}  // namespace game
