#pragma once
// The hazards' test rooms: the start scene's managers (kept: the menu never loads), then a fixture room of
// tests/fixtures/game/hazards/ whose set-up places the real girl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {

class HazardRoom : public RoomTest {
 protected:
  void LoadHazards(const std::string& file) {
    ASSERT_TRUE(engine::Harness::LoadScene(std::string(PORCELAIN_FIXTURES_DIR) + "/game/hazards/" + file)) << file;
    StepFrames(1);
    girl = gm->current_player.get();
    ASSERT_NE(girl, nullptr);
    SilenceEffects();
  }

  /// Every live object of the active scene with that name.
  static std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (const auto& go : engine::World::Get().allObjects())
      if (go->scene() == &engine::World::Get().activeScene() && go->name() == name && !go->IsMarkedForDestroy())
        out.push_back(go.get());
    return out;
  }

  /// The object of the active scene with that name, active or not.
  static engine::GameObject* Inactive(const std::string& name) {
    const std::vector<engine::GameObject*> all = Named(name);
    EXPECT_FALSE(all.empty()) << name;
    return all.empty() ? nullptr : all.front();
  }

  bool GirlDead() const {
    return !girl->gameObject()->activeSelf() && gm->ui_level_current && gm->ui_level_current->die_screen->activeSelf();
  }

  Player* girl = nullptr;
};

}  // namespace game
