// What the tracks write: sprite frames on time, interpolated positions and tints, stepped on/off values,
// on the object itself or on children by path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestSupport.h"

namespace engine {
namespace {

using namespace testing_anim;

// Builds small animator controllers from inline JSON, attaches them through the shared fixture,
// moves time forward and then reads back what the clip's tracks wrote. Time moves either by
// calling Advance directly with chosen deltas or by running whole 0.02 s frames. Results are read
// from the fixture's renderer, from the object's transform or from child objects. Sample times
// accumulate within a test, so an expected value depends on the steps before it.
class TracksTest : public AnimFixture {};

TEST_F(TracksTest, SpriteFramesChangeOnTheirTimes) {
  const char* f0 = "sprites/rooms/vestibule/sign_mouth_0.svg";
  const char* f1 = "sprites/rooms/vestibule/sign_mouth_1.svg";
  const char* f2 = "sprites/rooms/vestibule/sign_mouth_2.svg";
  struct Case {
    const char* what;
    const char* timing;  // JSON of the timing and loop
    // Deltas passed to Advance one after the other, not absolute times.
    std::vector<float> steps;
    // Indexed in step with the deltas, so it needs at least as many entries.
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {"fps, looping", R"("fps": 10}], "loop": true)", {0.05f, 0.1f, 0.1f, 0.1f, 0.1f}, {f0, f1, f2, f0, f1}},
      {"frame_time, looping", R"("frame_time": 0.2}], "loop": true)", {0.1f, 0.2f, 0.2f, 0.2f}, {f0, f1, f2, f0}},
      {"durations, one-shot holds the last", R"("durations": [0.1, 0.3, 0.1]}], "loop": false)",
       {0.05f, 0.1f, 0.2f, 0.1f, 0.5f}, {f0, f1, f1, f2, f2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The timing text closes the sprite entry and its array itself, which puts "loop" on the clip;
    // the braces that follow close the clip and the clip list.
    const std::string json = std::string(R"({"clips": {"mouth": {"sprites": [{"frames": [")") + f0 + "\", \"" + f1 +
                             "\", \"" + f2 + "\"], " + c.timing + R"(}}, "entry": "talk",
                             "states": {"talk": {"motion": "mouth"}}})";
    Animator* a = Animated(Controller(json));
    for (size_t i = 0; i < c.steps.size(); ++i) {
      a->Advance(c.steps[i]);
      EXPECT_EQ(renderer->sprite, SpriteAt(c.shown[i])) << "after step " << i;
    }
  }
}

TEST_F(TracksTest, KeysInterpolateLinearlyAndHoldBeyondTheirEnds) {
  Animator* a = Animated(Controller(R"({
    "clips": {"move": {"loop": false, "tracks": [
      {"property": "position.x", "keys": [[0, 0], [1, 2]]},
      {"property": "rotation", "keys": [[0.5, 90], [1, 180]]},
      {"property": "scale", "keys": [[0, 1], [1, 3]]},
      {"property": "color", "keys": [[0, [1, 0, 0, 1]], [1, "#0000ff00"]]},
      {"property": "flip_x", "keys": [[0, false], [0.6, true]]}]}},
    "entry": "move", "states": {"move": {"motion": "move"}}
  })"));
  // Values unlike what the tracks write, so an overwritten y or z would show.
  a->transform().SetLocalPosition({5, 3, 0.5f});
  a->Advance(0.25f);
  EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.5f);
  EXPECT_EQ(a->transform().localPosition().y, 3) << "only the animated axis is written";
  EXPECT_EQ(a->transform().localPosition().z, 0.5f);
  EXPECT_FLOAT_EQ(a->transform().localRotation(), 90) << "before its first key a track holds that key";
  // The scale track has one number per key, and it goes to both axes.
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(a->transform().localScale().y, 1.5f);
  // A quarter of the way from opaque red to transparent blue: red 1 to 0.75, blue 0 to 0.25, alpha
  // 1 to 0.75.
  EXPECT_FLOAT_EQ(renderer->color.r, 0.75f);
  EXPECT_FLOAT_EQ(renderer->color.b, 0.25f);
  EXPECT_FLOAT_EQ(renderer->color.a, 0.75f);
  EXPECT_FALSE(renderer->flip_x);

  a->Advance(0.5f);  // 0.75 s
  EXPECT_FLOAT_EQ(a->transform().localPosition().x, 1.5f);
  // Halfway between the keys at 0.5 s and 1 s, so halfway from 90 to 180.
  EXPECT_FLOAT_EQ(a->transform().localRotation(), 135);
  EXPECT_TRUE(renderer->flip_x) << "on/off keys step, they do not blend";

  a->Advance(2.0f);  // past the end of the one-shot
  EXPECT_FLOAT_EQ(a->transform().localPosition().x, 2);
  EXPECT_EQ(renderer->color, Color(0, 0, 1, 0));
}

TEST_F(TracksTest, ChildrenAreFoundByPathAndShownOrHidden) {
  Animator* a = Animated(Controller(R"({
    "clips": {"show": {"loop": false, "tracks": [
      {"path": "Door/Solid", "property": "active", "keys": [[0, true], [0.5, false]]},
      {"path": "Door", "property": "color.a", "keys": [[0, 1], [1, 0]]},
      {"path": "Lamp", "property": "active", "keys": [[0, false], [0.5, true]]},
      {"path": "Missing/Child", "property": "position.y", "keys": [[0, 1]]}]}},
    "entry": "show", "states": {"show": {"motion": "show"}}
  })"));
  GameObject* door = Child(a->gameObject(), "Door");
  GameObject* solid = Child(door, "Solid", false);
  GameObject* lamp = Child(a->gameObject(), "Lamp", false);
  // Hidden before the first frame, so the path lookup has to include inactive children to switch
  // it on.
  lamp->SetActive(false);

  // Before the key at 0.5 s both on/off tracks still hold their first value, while the door's
  // alpha has gone from 1 to 0.8.
  Frames(10);  // 0.2 s
  EXPECT_TRUE(solid->activeSelf());
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_NEAR(door->GetComponent<SpriteRenderer>()->color.a, 0.8f, 1e-4);
  EXPECT_EQ(renderer->color.a, 1) << "the object's own renderer is not a target here";

  Frames(20);  // 0.6 s
  EXPECT_FALSE(solid->activeSelf());
  EXPECT_TRUE(lamp->activeSelf()) << "hidden children are found too";
  // A path that leads nowhere is logged, and the clip's other tracks still run.
  EXPECT_NE(Log::Captured().find("no child object \"Missing/Child\""), std::string::npos) << Log::Captured();
}

TEST_F(TracksTest, AFrozenAnimatorWritesNothing) {
  Animator* a = Animated(Controller(R"({
    "clips": {"fade": {"loop": false, "tracks": [{"property": "color.a", "keys": [[0, 1], [1, 0]]}]}},
    "entry": "fade", "states": {"fade": {"motion": "fade"}}
  })"));
  Frames(25);  // 0.5 s
  ASSERT_NEAR(renderer->color.a, 0.5f, 1e-4);
  a->SetEnabled(false);
  renderer->color.a = 0.9f;  // the game may set it while the animator is off
  Frames(25);
  // Compared exactly: a single write during these 25 frames would replace the value.
  EXPECT_EQ(renderer->color.a, 0.9f);
  a->SetEnabled(true);
  // 0.5 s plus one frame is 0.52 s, hence alpha 0.48. Had time run on while disabled, the fade
  // would be over and alpha 0.
  Frames(1);
  EXPECT_NEAR(renderer->color.a, 0.48f, 1e-4) << "it goes on from where it stopped";
}

}  // namespace
}  // namespace engine
