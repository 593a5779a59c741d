#pragma once
// Shared set-up of the room mechanism tests: the start scene's game manager and audio manager (kept in the
// room: the menu never loads), then a fixture room of tests/fixtures/game/rooms/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "tests/game/GameTestBase.h"

namespace game {

class RoomTest : public GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    BootStartScene();
    if (HasFatalFailure()) return;
    gm = GameManager::instance.get();
    gm->StopAllRoutines();  // stay here: the start scene would go to the menu a second later
    gm->plataforma = platform::windows;
    audio = Audio();
    ASSERT_NE(audio, nullptr);
  }

  /// The build index a fixture room is loaded at. Like every room of the game it stands in the scene list,
  /// so the room its entry saves is one a fresh start from the save continues.
  static constexpr int kFixtureRoomIndex = 99;

  /// Loads a fixture room (a file name under tests/fixtures/game/rooms/); its set-up runs at once.
  void LoadRoom(const std::string& file) {
    auto list = engine::World::Get().buildList();
    std::erase_if(list, [](const engine::SceneEntry& e) { return e.build_index == kFixtureRoomIndex; });
    list.push_back({kFixtureRoomIndex, std::string(PORCELAIN_FIXTURES_DIR) + "/game/rooms/" + file, file});
    engine::World::Get().SetBuildList(list);
    ASSERT_TRUE(engine::Harness::LoadBuildIndex(kFixtureRoomIndex)) << file;
  }

  static engine::GameObject* Find(const char* name) {
    engine::GameObject* go = engine::World::Get().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  /// An object of the active scene by its path of names from a root ("Glass/Crown"), inactive ones too.
  static engine::GameObject* FindPath(const std::string& path) {
    engine::Transform* t = nullptr;
    size_t from = 0;
    while (from <= path.size()) {
      const size_t to = std::min(path.find('/', from), path.size());
      const std::string part = path.substr(from, to - from);
      if (!t) {
        for (engine::GameObject* root : engine::World::Get().activeScene().roots)
          if (root->name() == part) t = &root->transform();
      } else {
        t = t->Find(part.c_str());
      }
      if (!t) break;
      from = to + 1;
    }
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : nullptr;
  }
  template <class T>
  static T* FindComponent(const char* name) {
    engine::GameObject* go = Find(name);
    T* c = go ? go->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  /// The save written since the last ForgetSave(), if any.
  static bool SaveWritten() { return std::filesystem::exists(SaveSystem::Path()); }
  static void ForgetSave() {
    std::error_code ec;
    std::filesystem::remove(SaveSystem::Path(), ec);
  }
  /// A progress flag as the save file holds it (false without a readable save).
  static bool SavedFlag(ProgressFlag f) {
    const LoadResult r = SaveSystem::LoadData();
    const size_t i = static_cast<size_t>(Index(f));
    return r.data && i < r.data->events_done.size() && r.data->events_done[i];
  }

  /// Silences every effect, so a test sees only what plays after this.
  void SilenceEffects() {
    for (size_t i = 0; i < audio->effect_sounds.size(); ++i) audio->Stop(static_cast<int>(i));
  }
  bool Playing(Sfx s) const { return audio->IsPlaying(s); }

  GameManager* gm = nullptr;
  Audio_manager* audio = nullptr;
};

}  // namespace game
