#pragma once
// The girl's test room: the start scene's game manager and audio manager, then the fixture room with the
// real player template and a touch joystick that tests push through its own drag operations.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Joystick.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerItemDoll.h"
#include "tests/game/GameTestBase.h"

namespace game {

class PlayerRoom : public GameTestBase {
 protected:
  static constexpr float kStep = 0.02f;
  static constexpr float kSpeed = 150;  // the template's value
  static constexpr Sfx kSteps = Sfx::steps_wood;  // the template's footstep sound

  void SetUp() override {
    GameTestBase::SetUp();
    BootStartScene();
    if (HasFatalFailure()) return;
    // Stay in the room: the start scene would go to the menu a second later.
    gm = GameManager::instance.get();
    gm->StopAllRoutines();
    gm->plataforma = platform::windows;
    ASSERT_TRUE(engine::Harness::LoadScene(PORCELAIN_FIXTURES_DIR "/game/player/room.json"));
    player = gm->current_player.get();
    ASSERT_NE(player, nullptr);
    stick = Find("Stick")->GetComponent<engine::Joystick>();
    ASSERT_NE(stick, nullptr);
    audio = Audio();
    ASSERT_NE(audio, nullptr);
  }

  static engine::GameObject* Find(const char* name) {
    engine::GameObject* go = engine::World::Get().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }

  /// Holds the joystick at (h, v): a drag on its 200-pixel background, as a finger would.
  void Push(float h, float v) {
    stick->EndDrag();
    stick->BeginDrag(0, {960.0f + 100.0f * h, 540.0f - 100.0f * v});
  }
  void Release() { stick->EndDrag(); }

  engine::Animator& Anim() const { return *player->GetComponent<engine::Animator>(); }
  engine::Vector2 Velocity() const { return player->GetComponent<engine::Rigidbody2D>()->velocity(); }
  engine::Vector2 Position() const { return player->transform().position().xy(); }

  /// The footstep sound left to play until something stops it, so a test never depends on the clip's length.
  void LoopFootsteps() { audio->effect_sounds.at(static_cast<size_t>(Index(kSteps))).source->loop = true; }

  GameManager* gm = nullptr;
  Player* player = nullptr;
  engine::Joystick* stick = nullptr;
  Audio_manager* audio = nullptr;
};

}  // namespace game
