// The girl's movement step: the gate, the input of each platform with the joystick's dead zone, reversed
// controls, the walk and look parameters, the facing kept in the game manager, footsteps and the pace.
#include <cmath>

#include "engine/app/Harness.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/player/PlayerRoom.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;

class PlayerMovementTest : public PlayerRoom {};

TEST_F(PlayerMovementTest, TouchDeadZoneCutsEachAxisStrictlyInsideHalf) {
  struct Case {
    float h, v;          // where the finger holds the joystick
    float out_h, out_v;  // what the girl walks with
  };
  const Case cases[] = {
      {0.49f, 0.85f, 0, 0.85f},  // a shallow push walks straight up
      {0.5f, 0, 0.5f, 0},        // exactly half passes: half the full pace
      {-0.5f, 0, -0.5f, 0},
      {0, -0.5f, 0, -0.5f},
      {-0.6f, 0.3f, -0.6f, 0},
      {0.3f, -0.49f, 0, 0},      // both cut: she stands
      {-0.7f, -0.7f, -0.7f, -0.7f},
      {1, 0, 1, 0},
  };
  for (platform p : {platform::android, platform::ios}) {
    gm->plataforma = p;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "platform " << static_cast<int>(p) << " push " << c.h << "," << c.v);
      Push(c.h, c.v);
      ASSERT_FLOAT_EQ(stick->Horizontal(), c.h);
      ASSERT_FLOAT_EQ(stick->Vertical(), c.v);
      StepFrames(1);
      const bool moving = c.out_h != 0 || c.out_v != 0;
      EXPECT_EQ(Anim().GetBool("walk"), moving);
      EXPECT_NEAR(Velocity().x, c.out_h * kSpeed * kStep, 1e-4f);
      EXPECT_NEAR(Velocity().y, c.out_v * kSpeed * kStep, 1e-4f);
      if (moving) {
        EXPECT_FLOAT_EQ(Anim().GetFloat("DirX"), c.out_h);
        EXPECT_FLOAT_EQ(Anim().GetFloat("DirY"), c.out_v);
        EXPECT_FLOAT_EQ(Anim().GetFloat("LookHorizontal"), c.out_h);
        EXPECT_FLOAT_EQ(Anim().GetFloat("LookVertical"), c.out_v);
        EXPECT_EQ(gm->player_dir_look, (Vector2{c.out_h, c.out_v}));
      }
    }
  }
}

TEST_F(PlayerMovementTest, EachPlatformReadsOnlyItsOwnInput) {
  // Phones read the joystick, the desktop builds (windows and mac) the named axes.
  Push(1, 0);
  Harness::SetAxis("Vertical", 1);

  gm->plataforma = platform::windows;
  StepFrames(1);
  EXPECT_NEAR(Velocity().x, 0, 1e-5f);
  EXPECT_NEAR(Velocity().y, kSpeed * kStep, 1e-4f);

  gm->plataforma = platform::android;
  StepFrames(1);
  EXPECT_NEAR(Velocity().x, kSpeed * kStep, 1e-4f);
  EXPECT_NEAR(Velocity().y, 0, 1e-5f);

  gm->plataforma = platform::mac;
  StepFrames(1);
  EXPECT_NEAR(Velocity().x, 0, 1e-5f);
  EXPECT_NEAR(Velocity().y, kSpeed * kStep, 1e-4f);
  EXPECT_TRUE(Anim().GetBool("walk"));
}

TEST_F(PlayerMovementTest, KeyboardPaceAndTheUnnormalisedDiagonal) {
  Harness::SetAxis("Horizontal", 1);
  StepFrames(1);
  const float straight = Velocity().Length();
  EXPECT_NEAR(straight, 3.0f, 1e-4f);  // 150 × 0.02: three units a second

  Harness::SetAxis("Vertical", 1);
  StepFrames(1);
  EXPECT_NEAR(Velocity().x, kSpeed * kStep, 1e-4f);
  EXPECT_NEAR(Velocity().y, kSpeed * kStep, 1e-4f);
  EXPECT_NEAR(Velocity().Length() / straight, std::sqrt(2.0f), 1e-4f);
  EXPECT_EQ(gm->dir_player, DirPlayerLook::diag_up_right);

  // A second of walking really covers the distance: the velocity is per second, not per step.
  Harness::SetAxis("Vertical", 0);
  const Vector2 from = Position();
  StepSeconds(1.0);
  EXPECT_NEAR(Position().x - from.x, 3.0f, 0.05f);
}

TEST_F(PlayerMovementTest, ReversedControlsNegateBothAxesAndWhatTheyDrive) {
  player->inverse_controls = true;
  Harness::SetAxis("Horizontal", 1);
  StepFrames(1);
  EXPECT_NEAR(Velocity().x, -kSpeed * kStep, 1e-4f);
  EXPECT_FLOAT_EQ(Anim().GetFloat("DirX"), -1);
  EXPECT_FLOAT_EQ(Anim().GetFloat("LookHorizontal"), -1);
  EXPECT_EQ(gm->dir_player, DirPlayerLook::left);
  EXPECT_EQ(gm->dir_player_less_precise, DirPlayerLook::left);

  Harness::SetAxis("Horizontal", 0);
  gm->plataforma = platform::android;
  Push(0, -0.8f);
  StepFrames(1);
  EXPECT_NEAR(Velocity().y, 0.8f * kSpeed * kStep, 1e-4f);
  EXPECT_EQ(gm->dir_player_less_precise, DirPlayerLook::up);
}

TEST_F(PlayerMovementTest, PauseStopsHerAtOnceButLeavesFootstepsFacingAndClothingAlone) {
  LoopFootsteps();
  player->InitClothing();
  Harness::SetAxis("Horizontal", 1);
  StepFrames(3);
  ASSERT_TRUE(Anim().GetBool("walk"));
  ASSERT_TRUE(audio->IsPlaying(kSteps));
  ASSERT_EQ(gm->dir_player, DirPlayerLook::right);

  gm->paused = true;
  Harness::SetAxis("Horizontal", 0);
  Harness::SetAxis("Vertical", 1);  // pushing elsewhere while paused changes nothing
  gm->SetFlag(ProgressFlag::lipstick, true);
  StepFrames(1);
  EXPECT_FALSE(Anim().GetBool("walk"));
  EXPECT_EQ(Velocity(), (Vector2{0, 0}));
  StepFrames(10);
  EXPECT_TRUE(audio->IsPlaying(kSteps));
  EXPECT_EQ(gm->player_dir_look, (Vector2{1, 0}));
  EXPECT_EQ(gm->dir_player, DirPlayerLook::right);
  EXPECT_FLOAT_EQ(Anim().GetFloat("LookHorizontal"), 1);
  EXPECT_FALSE(player->right->labial->activeSelf());  // the costume is not refreshed while paused

  // The first step back without input stops the footsteps and catches up with the costume.
  Harness::SetAxis("Vertical", 0);
  gm->paused = false;
  StepFrames(1);
  EXPECT_FALSE(audio->IsPlaying(kSteps));
  EXPECT_TRUE(player->right->labial->activeSelf());
}

TEST_F(PlayerMovementTest, ReleasingKeepsTheLookAndTheStoredFacing) {
  LoopFootsteps();
  gm->plataforma = platform::android;
  Push(-0.8f, 0.6f);
  StepFrames(4);
  ASSERT_TRUE(audio->IsPlaying(kSteps));
  Release();
  StepFrames(1);
  EXPECT_FALSE(Anim().GetBool("walk"));
  EXPECT_FALSE(audio->IsPlaying(kSteps));
  EXPECT_EQ(Velocity(), (Vector2{0, 0}));
  EXPECT_FLOAT_EQ(Anim().GetFloat("LookHorizontal"), -0.8f);
  EXPECT_FLOAT_EQ(Anim().GetFloat("LookVertical"), 0.6f);
  EXPECT_EQ(gm->player_dir_look, (Vector2{-0.8f, 0.6f}));
  EXPECT_EQ(gm->dir_player, DirPlayerLook::diag_up_left);
  EXPECT_EQ(gm->dir_player_less_precise, DirPlayerLook::left);
}

TEST_F(PlayerMovementTest, FootstepIsNotRestartedWhileItSounds) {
  LoopFootsteps();
  Harness::SetAxis("Horizontal", 1);
  StepFrames(1);
  ASSERT_TRUE(audio->IsPlaying(kSteps));
  StepFrames(5);
  // A restart every step would hold the play position at the start.
  EXPECT_GT(audio->effect_sounds.at(static_cast<size_t>(Index(kSteps))).source->time(), 4 * kStep);
}

TEST_F(PlayerMovementTest, WithoutTheJoystickSheStandsOnEveryPlatform) {
  player->stick = nullptr;
  Harness::SetAxis("Horizontal", 1);
  for (platform p : {platform::windows, platform::android, platform::mac}) {
    gm->plataforma = p;
    StepFrames(1);
    EXPECT_EQ(Velocity(), (Vector2{0, 0}));
    EXPECT_FALSE(Anim().GetBool("walk"));
  }
  EXPECT_EQ(gm->player_dir_look, (Vector2{0, 0}));

  // A joystick destroyed with its interface reads as missing too.
  player->stick = stick;
  gm->plataforma = platform::windows;
  StepFrames(1);
  ASSERT_GT(Velocity().x, 0);
  engine::World::Get().Destroy(stick->gameObject());
  StepFrames(2);
  EXPECT_EQ(Velocity(), (Vector2{0, 0}));
}

TEST_F(PlayerMovementTest, FirstFrameFacesTheStoredLookAndRegistersTheNewest) {
  // A second girl (a restart) takes over: she faces the stored look before any step, and stops the sounds
  // a death or the flying knives may have left playing.
  audio->Play(Sfx::knife_fly);
  audio->Play(Sfx::death_drone);
  gm->player_dir_look = {0, -1};
  std::vector<std::string> errors;
  engine::GameObject* tmpl = engine::SceneLoader::LoadPrefab("prefabs/player.json", errors);
  ASSERT_NE(tmpl, nullptr);
  engine::GameObject* second = engine::World::Get().Instantiate(*tmpl, engine::Vector3{3, 3}, 0);
  Player* p2 = second->GetComponent<Player>();
  EXPECT_EQ(gm->current_player.get(), p2);
  EXPECT_FALSE(audio->IsPlaying(Sfx::knife_fly));
  EXPECT_FALSE(audio->IsPlaying(Sfx::death_drone));
  EXPECT_EQ(p2->sprt.get(), second->GetComponent<engine::SpriteRenderer>());
  StepFrames(1);
  auto* anim2 = second->GetComponent<engine::Animator>();
  EXPECT_FLOAT_EQ(anim2->GetFloat("LookHorizontal"), 0);
  EXPECT_FLOAT_EQ(anim2->GetFloat("LookVertical"), -1);
  EXPECT_EQ(gm->dir_player_less_precise, DirPlayerLook::down);
}

}  // namespace
}  // namespace game
