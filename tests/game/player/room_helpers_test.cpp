// The small components that react to where the girl is: depth sorting against her, things only her light
// reveals, her mirrored double, and the sprite mask that rides on her light.
#include "engine/app/Harness.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/Clone_Player.h"
#include "game/player/InvisibleTurn.h"
#include "game/player/Z_up.h"
#include "tests/game/player/PlayerRoom.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

class RoomHelpersTest : public PlayerRoom {
 protected:
  /// Puts the girl somewhere at once (body and transform), standing still.
  void Place(Vector2 at) { player->GetComponent<engine::Rigidbody2D>()->SetPosition(at); }
};

TEST_F(RoomHelpersTest, ZUpDrawsTheObjectOverHerOnlyWhenSheStandsHigher) {
  GameObject* chest = Find("Chest");
  const auto* z = chest->GetComponent<Z_up>();
  StepFrames(1);
  EXPECT_EQ(z->pl.get(), player);
  // The lid from the data, then the one child with a sprite: the one without is skipped.
  ASSERT_EQ(z->sprite_son.size(), 2u);
  EXPECT_EQ(z->sprite_son[1].get(), Find("Lock")->GetComponent<engine::SpriteRenderer>());

  const engine::SpriteRenderer* renderers[] = {chest->GetComponent<engine::SpriteRenderer>(),
                                               Find("Lid")->GetComponent<engine::SpriteRenderer>(),
                                               Find("Lock")->GetComponent<engine::SpriteRenderer>()};
  const auto* dust = Find("Dust")->GetComponent<engine::ParticleSystem2D>();
  struct Case {
    float her_y;
    const char* layer;
  };
  constexpr float kHair = 1.0f / 1024;  // exact in floats, so the body hands the same height back
  const Case cases[] = {{0.5f, "Objs_AbovePlayer"}, {0.0f, "Objs_UnderPlayer"}, {-kHair, "Objs_UnderPlayer"},
                        {kHair, "Objs_AbovePlayer"}, {-3.0f, "Objs_UnderPlayer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.her_y);
    Place({-4, c.her_y});
    StepFrames(1);
    ASSERT_EQ(player->transform().position().y, c.her_y);
    for (const auto* r : renderers) EXPECT_EQ(r->sorting_layer_name, c.layer);
    EXPECT_EQ(dust->sorting_layer_name, c.layer);
  }
}

TEST_F(RoomHelpersTest, InvisibleTurnShowsOnlyWhatIsStrictlyWithinReach) {
  auto* writings = Find("Writings")->GetComponent<InvisibleTurn>();
  GameObject* near = Find("Near");
  GameObject* edge = Find("Edge");
  GameObject* far = Find("Far");
  // Until the room set-up names the player, nothing is touched.
  StepFrames(2);
  EXPECT_TRUE(near->activeSelf() && edge->activeSelf() && far->activeSelf());

  writings->pl = player;
  StepFrames(1);
  EXPECT_TRUE(near->activeSelf());    // 1.0 away
  EXPECT_FALSE(edge->activeSelf());   // exactly 1.5 away
  EXPECT_FALSE(far->activeSelf());    // 2.0 away

  // Hidden things are measured again as she moves: closer to the far one, away from the near one.
  Place({0, 1.2f});
  StepFrames(1);
  EXPECT_TRUE(near->activeSelf());   // (0.6, 0.8) is 0.72 away
  EXPECT_TRUE(far->activeSelf());             // 0.8 away
  EXPECT_FALSE(edge->activeSelf());
  Place({0, 3.6f});
  StepFrames(1);
  EXPECT_FALSE(near->activeSelf());
  EXPECT_FALSE(far->activeSelf());  // exactly 1.6 away is beyond 1.5 too
}

TEST_F(RoomHelpersTest, MirroredDoubleWalksTheOtherWayWithTheTouchJoystick) {
  GameObject* reflection = Find("Reflection");
  const auto* clone = reflection->GetComponent<Clone_Player>();
  const auto& anim = *reflection->GetComponent<engine::Animator>();
  const auto* body = reflection->GetComponent<engine::Rigidbody2D>();
  gm->plataforma = platform::windows;  // she ignores the joystick on desktops; her double does not
  Push(0.8f, 0.3f);
  StepFrames(1);
  EXPECT_EQ(clone->stick.get(), stick);
  EXPECT_NEAR(body->velocity().x, -0.8f * kSpeed * kStep, 1e-4f);
  EXPECT_NEAR(body->velocity().y, 0, 1e-5f);  // the player's dead zone applies to the double
  EXPECT_TRUE(anim.GetBool("walk"));
  EXPECT_FLOAT_EQ(anim.GetFloat("DirX"), -0.8f);
  EXPECT_FLOAT_EQ(anim.GetFloat("LookHorizontal"), -0.8f);
  EXPECT_EQ(Velocity(), (Vector2{0, 0}));
  EXPECT_EQ(gm->player_dir_look, (Vector2{0, 0}));  // the stored facing is hers, not her double's

  // On a phone both walk, each their own way, and the saved facing stays the girl's.
  gm->plataforma = platform::android;
  StepFrames(1);
  EXPECT_GT(Velocity().x, 0);
  EXPECT_LT(body->velocity().x, 0);
  EXPECT_EQ(gm->player_dir_look, (Vector2{0.8f, 0}));
  EXPECT_EQ(gm->dir_player, DirPlayerLook::right);

  // Reversed controls are the girl's alone.
  player->inverse_controls = true;
  StepFrames(1);
  EXPECT_NEAR(body->velocity().x, -0.8f * kSpeed * kStep, 1e-4f);

  Release();
  StepFrames(1);
  EXPECT_FALSE(anim.GetBool("walk"));
  EXPECT_EQ(body->velocity(), (Vector2{0, 0}));
}

// A reflection in a mirror on the floor or the ceiling walks the other way up and down; one in a wall
// mirror the other way left and right; a reflection of both, both.
TEST_F(RoomHelpersTest, TheDoubleMirrorsEachAxisItIsSetToInvert) {
  GameObject* reflection = Find("Reflection");
  auto* clone = reflection->GetComponent<Clone_Player>();
  const auto& anim = *reflection->GetComponent<engine::Animator>();
  const auto* body = reflection->GetComponent<engine::Rigidbody2D>();
  struct Case {
    bool invert_x, invert_y;
    Vector2 walks;  // the double's direction for a push up and right
  };
  const Case cases[] = {
      {false, false, {0.6f, 0.8f}},
      {true, false, {-0.6f, 0.8f}},
      {false, true, {0.6f, -0.8f}},
      {true, true, {-0.6f, -0.8f}},
  };
  Push(0.6f, 0.8f);
  for (const Case& c : cases) {
    clone->invertX = c.invert_x;
    clone->invertY = c.invert_y;
    StepFrames(1);
    EXPECT_NEAR(body->velocity().x, c.walks.x * kSpeed * kStep, 1e-4f) << c.invert_x << c.invert_y;
    EXPECT_NEAR(body->velocity().y, c.walks.y * kSpeed * kStep, 1e-4f) << c.invert_x << c.invert_y;
    EXPECT_FLOAT_EQ(anim.GetFloat("DirY"), c.walks.y) << "the double looks the way it walks";
    EXPECT_FLOAT_EQ(anim.GetFloat("LookVertical"), c.walks.y);
  }
}

TEST_F(RoomHelpersTest, CalmOrPausedDoubleIsLeftExactlyAsItStands) {
  GameObject* reflection = Find("Reflection");
  auto* clone = reflection->GetComponent<Clone_Player>();
  const auto& anim = *reflection->GetComponent<engine::Animator>();
  const auto* body = reflection->GetComponent<engine::Rigidbody2D>();
  Push(-1, 0);
  StepFrames(1);
  const Vector2 walking = body->velocity();
  ASSERT_GT(walking.x, 0);

  Release();
  for (int calm_or_paused = 0; calm_or_paused < 2; ++calm_or_paused) {
    clone->calm = calm_or_paused == 0;
    gm->paused = calm_or_paused == 1;
    StepFrames(1);
    EXPECT_TRUE(anim.GetBool("walk"));
    EXPECT_NEAR(body->velocity().x, walking.x, 1e-4f);
  }
}

TEST_F(RoomHelpersTest, BloodMaskMovesToHerAndThenRidesOnHerLight) {
  GameObject* mask = Find("BloodMask");
  StepFrames(1);
  EXPECT_EQ(mask->transform().parent(), &player->light_obj->transform());
  EXPECT_EQ(mask->transform().position().xy(), Position());

  engine::Harness::SetAxis("Horizontal", 1);
  StepFrames(10);
  ASSERT_GT(Position().x, 0.5f);
  EXPECT_NEAR(mask->transform().position().x, Position().x, 1e-5f);
  EXPECT_NEAR(mask->transform().position().y, Position().y, 1e-5f);
}

}  // namespace
}  // namespace game
