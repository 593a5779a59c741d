// Decorations that answer the girl's touch: walking into one plays its "action" (the wobble) and, with
// use_sound, its effect; a silent one only moves.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/Player.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

class DecorRoom : public RoomTest {};

TEST_F(DecorRoom, TouchingADecorationPlaysItsActionAndItsSoundOnlyWhenItHasOne) {
  LoadRoom("decor_room.json");
  if (HasFatalFailure()) return;
  auto* doll = FindComponent<engine::Animator>("Doll");
  auto* silent = FindComponent<engine::Animator>("Silent");
  ASSERT_TRUE(doll && silent);
  SilenceEffects();
  StepFrames(2);  // her first physics step puts her in the doll's area
  EXPECT_TRUE(doll->IsInState("wobble"));
  EXPECT_TRUE(Playing(Sfx::porcelain_creak));
  EXPECT_TRUE(silent->IsInState("rest"));

  SilenceEffects();
  gm->current_player->rb2d->SetPosition({8, 0});
  StepFrames(2);
  EXPECT_TRUE(silent->IsInState("wobble"));
  EXPECT_FALSE(Playing(Sfx::porcelain_creak)) << "a decoration without use_sound plays no effect";
}

}  // namespace
}  // namespace game
