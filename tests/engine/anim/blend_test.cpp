// Blend states pick the motion of the facing nearest to two float parameters, as the girl's idle and
// walk do with "LookHorizontal"/"LookVertical" and "DirX"/"DirY", and keep the cycle's phase when the
// facing changes.
#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"

namespace engine {
namespace {

using namespace testing_anim;

class BlendTest : public AnimFixture {
 protected:
  Animator* Girl() { return Animated(FromData("animations/girl.json"), "girl"); }
  static void Walk(Animator* a, float x, float y) {
    a->SetBool("walk", true);
    a->SetFloat("DirX", x);
    a->SetFloat("DirY", y);
    a->SetFloat("LookHorizontal", x);
    a->SetFloat("LookVertical", y);
  }
};

TEST_F(BlendTest, FourFacingsFollowTheNearestDirection) {
  struct Case {
    float x, y;
    const char* clip;
  };
  const Case cases[] = {
      {1, 0, "walk_right"},     {-1, 0, "walk_left"},    {0, 1, "walk_up"},         {0, -1, "walk_down"},
      {0.9f, 0.4f, "walk_right"}, {-0.3f, -0.8f, "walk_down"}, {0.2f, 0.9f, "walk_up"}, {-0.6f, 0.5f, "walk_left"},
      {0.15f, 0, "walk_right"},  // a small stick push still faces its way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Animator* a = Girl();
    Walk(a, c.x, c.y);
    a->Advance(0.02f);
    EXPECT_EQ(a->currentStateName(), "walk");
    EXPECT_EQ(a->currentClipName(), c.clip);
  }
}

TEST_F(BlendTest, AnExactDiagonalKeepsTheFacingShownAndStoppingKeepsTheLook) {
  struct Case {
    float from_x, from_y, x, y;
    const char* clip;
  };
  const Case cases[] = {
      {1, 0, 1, 1, "walk_right"},    // up and right tie: the shown facing stays
      {0, 1, 1, 1, "walk_up"},
      {0, 1, -1, 1, "walk_up"},
      {-1, 0, -1, -1, "walk_left"},
      {0, -1, 1, 1, "walk_right"},   // down is not among the tied: the one nearer to down (right, not up)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from_x) + "," + std::to_string(c.from_y) + " -> " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    Animator* a = Girl();
    Walk(a, c.from_x, c.from_y);
    a->Advance(0.02f);
    Walk(a, c.x, c.y);
    a->Advance(0.02f);
    EXPECT_EQ(a->currentClipName(), c.clip);
  }

  // Releasing the input: walk off, the look parameters keep the last direction.
  Animator* a = Girl();
  Walk(a, -1, 0);
  a->Advance(0.02f);
  a->SetBool("walk", false);
  a->SetFloat("DirX", 0);
  a->SetFloat("DirY", 0);
  a->Advance(0.02f);
  EXPECT_EQ(a->currentStateName(), "idle");
  EXPECT_EQ(a->currentClipName(), "idle_left");
  EXPECT_EQ(renderer->sprite, SpriteAt("sprites/player/girl_left_idle_0.svg"));

  // A zero direction on the very first frame shows the first listed facing (her back).
  Animator* fresh = Girl();
  fresh->Advance(0.02f);
  EXPECT_EQ(fresh->currentClipName(), "idle_up");
}

TEST_F(BlendTest, TurningKeepsThePhaseOfTheCycle) {
  Animator* a = Girl();
  Walk(a, 1, 0);
  a->Advance(0.30f);  // frame 2 of 4 (0.26..0.39 s)
  ASSERT_EQ(renderer->sprite, SpriteAt("sprites/player/girl_right_walk_2.svg"));
  Walk(a, 0, 1);
  a->Advance(0.01f);
  EXPECT_EQ(a->currentClipName(), "walk_up");
  EXPECT_EQ(renderer->sprite, SpriteAt("sprites/player/girl_up_walk_2.svg"));
  a->Advance(0.1f);  // 0.41 s: frame 3
  EXPECT_EQ(renderer->sprite, SpriteAt("sprites/player/girl_up_walk_3.svg"));
  a->Advance(0.12f);  // 0.53 s: past the 0.52 s cycle, frame 0 again
  EXPECT_EQ(renderer->sprite, SpriteAt("sprites/player/girl_up_walk_0.svg"));
}

TEST_F(BlendTest, EightFacingsIncludeTheDiagonals) {
  const AnimatorController* c = Controller(R"({
    "parameters": [{"name": "x", "type": "float"}, {"name": "y", "type": "float"}],
    "clips": {"n": {}, "ne": {}, "e": {}, "se": {}, "s": {}, "sw": {}, "w": {}, "nw": {}},
    "entry": "look",
    "states": {"look": {"blend": {"x": "x", "y": "y", "motions": [
      {"direction": [0, 1], "clip": "n"}, {"direction": [1, 1], "clip": "ne"}, {"direction": [1, 0], "clip": "e"},
      {"direction": [1, -1], "clip": "se"}, {"direction": [0, -1], "clip": "s"}, {"direction": [-1, -1], "clip": "sw"},
      {"direction": [-1, 0], "clip": "w"}, {"direction": [-1, 1], "clip": "nw"}]}}}
  })");
  struct Case {
    float x, y;
    const char* clip;
  };
  const Case cases[] = {
      {1, 1, "ne"},     {-1, 1, "nw"},  {1, -1, "se"},     {-1, -1, "sw"},   {0.5f, 0.5f, "ne"},
      {1, 0.35f, "e"},  {1, 0.5f, "ne"}, {0.35f, 1, "n"},  {-0.2f, -1, "s"}, {-1, 0.1f, "w"},
  };
  Animator* a = Animated(c);
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
    a->SetFloat("x", k.x);
    a->SetFloat("y", k.y);
    a->Advance(0.02f);
    EXPECT_EQ(a->currentClipName(), k.clip);
  }
  a->SetFloat("x", 0);
  a->SetFloat("y", 0);
  a->Advance(0.02f);
  EXPECT_EQ(a->currentClipName(), "w") << "no direction keeps the last motion";
}

}  // namespace
}  // namespace engine
