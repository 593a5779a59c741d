// Controllers are data: a broken file names where it is broken, and the game's own controllers load and
// do what the rooms expect of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

using namespace testing_anim;

// Feeds controller JSON to the parser, the library loader and the scene loader, then plays the
// game's own controllers on small objects built by hand. The fixture resets the world and points
// the asset and data folders back at the source tree before a test, so a test may redirect the
// data folder without harming the next one. The playing tests share one order: create the animated
// object, add the named children its clips drive, run frames, set a trigger, run more frames. A
// trigger set between frames shows its effect once the next frame has run.
class LoadingTest : public AnimFixture {};

// A refused text must give a null controller and at least one error, and the first error must open
// with the name passed to Parse.
TEST_F(LoadingTest, ABrokenControllerNamesTheFileAndTheJsonPath) {
  struct Case {
    const char* text;
    // A fragment of the expected error, not the whole line. Most cases leave out the "bad.json: "
    // prefix, which is checked separately below.
    const char* message;
  };
  const Case cases[] = {
      {"{ \"states\": ", "bad.json: not valid JSON"},
      {R"({"entry": "a"})", "bad.json: /states: expected an object of states"},
      {R"({"states": {"a": {"motion": "x"}}, "entry": "a"})", "bad.json: /states/a/motion: no clip \"x\""},
      {R"({"clips": {"c": {}}, "states": {"a": {"motion": "c"}}, "entry": "b"})", "bad.json: /entry: no state \"b\""},
      {R"({"clips": {"c": {}}, "states": {"a": {"motion": "c", "transitions": [{"to": "z", "exit_time": 1}]}}, "entry": "a"})",
       "/states/a/transitions/0/to: no state \"z\""},
      {R"({"clips": {"c": {}}, "states": {"a": {"motion": "c", "transitions": [{"to": "a"}]}}, "entry": "a"})",
       "/states/a/transitions/0: a transition without conditions needs an \"exit_time\""},
      {R"({"clips": {"c": {}}, "states": {"a": {"motion": "c", "transitions": [{"to": "a", "when": [{"param": "walk", "is": true}]}]}}, "entry": "a"})",
       "/states/a/transitions/0/when/0/param: no parameter \"walk\""},
      {R"({"parameters": [{"name": "walk", "type": "bool"}], "clips": {"c": {}}, "states": {"a": {"motion": "c", "transitions": [{"to": "a", "when": [{"param": "walk", "greater": 1}]}]}}, "entry": "a"})",
       "/states/a/transitions/0/when/0: \"walk\" is a bool"},
      {R"({"parameters": [{"name": "x", "type": "vector"}], "clips": {"c": {}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/parameters/0/type: expected one of \"float\""},
      {R"({"parameters": [{"name": "x", "type": "float"}, {"name": "x", "type": "bool"}], "clips": {"c": {}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/parameters/1/name: the parameter \"x\" is declared twice"},
      {R"({"clips": {"c": {"sprites": [{"frames": ["sprites/nope.svg"], "fps": 4}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/sprites/0/frames/0: "},
      {R"({"clips": {"c": {"sprites": [{"frames": ["../secret.svg"], "fps": 4}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/sprites/0/frames/0: "},
      {R"({"clips": {"c": {"sprites": [{"frames": ["sprites/player/shadow.svg"]}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/sprites/0: give exactly one of \"fps\", \"frame_time\" or \"durations\""},
      {R"({"clips": {"c": {"sprites": [{"frames": ["sprites/player/shadow.svg"], "durations": [0.1, 0.2]}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/sprites/0/durations: expected a list of 1 frame times"},
      {R"({"clips": {"c": {"tracks": [{"property": "position.z", "keys": [[0, 1]]}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/tracks/0/property: expected one of \"position.x\""},
      {R"({"clips": {"c": {"tracks": [{"property": "position.x", "keys": [[0, 1], [0, 2]]}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/tracks/0/keys/1: key times must increase"},
      {R"({"clips": {"c": {"tracks": [{"property": "color", "keys": [[0, [1, 1]]]}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/tracks/0/keys/0/1: expected a colour"},
      {R"({"clips": {"c": {"tracks": [{"property": "active", "keys": [[0, true]]}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/tracks/0/path: an \"active\" track must name a child"},
      {R"({"clips": {"c": {"tracks": [{"path": "/Door", "property": "rotation", "keys": [[0, 1]]}]}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/tracks/0/path: \"/Door\" is not a child path"},
      {R"({"parameters": [{"name": "on", "type": "bool"}], "clips": {"c": {}}, "states": {"a": {"blend": {"x": "on", "y": "on", "motions": [{"direction": [1, 0], "clip": "c"}]}}}, "entry": "a"})",
       "/states/a/blend/x: \"on\" is not a float parameter"},
      {R"({"parameters": [{"name": "x", "type": "float"}], "clips": {"c": {}}, "states": {"a": {"blend": {"x": "x", "y": "x", "motions": [{"direction": [0, 0], "clip": "c"}]}}}, "entry": "a"})",
       "/states/a/blend/motions/0/direction: expected a direction [x, y] other than [0, 0]"},
      {R"({"clips": {"c": {}}, "states": {"a": {"motion": "c", "blend": {}}}, "entry": "a"})",
       "/states/a: give a state either a \"motion\""},
      {R"({"clips": {"c": {"loops": true}}, "states": {"a": {"motion": "c"}}, "entry": "a"})",
       "/clips/c/loops: unknown entry \"loops\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh list per case, so an error left by an earlier text cannot satisfy a later one.
    std::vector<std::string> errors;
    EXPECT_EQ(AnimatorController::Parse("bad.json", c.text, errors), nullptr);
    // This has to stop the test: errors.front() below is undefined on an empty list. Stopping also
    // skips the remaining cases.
    ASSERT_FALSE(errors.empty());
    std::string all;
    // One fault may be reported as several errors, so the fragment is searched in all of them
    // joined and its position in the list does not matter.
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
    // rfind from position 0 can match at the very start and nowhere else, so 0 means the error
    // begins with the prefix and npos means it does not.
    EXPECT_EQ(errors.front().rfind("bad.json: ", 0), 0u) << errors.front();
  }
}

TEST_F(LoadingTest, TheLibraryRefusesMissingUnsafeAndBrokenFiles) {
  const std::string dir = test_support::ScratchPath("anim_test_data");
  std::filesystem::create_directories(dir + "/animations");
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it. State "a" asks for clip "c" while "clips" is empty.
  std::ofstream(dir + "/animations/broken.json") << R"({"clips": {}, "states": {"a": {"motion": "c"}}, "entry": "a"})";
  // From here keys resolve inside the scratch folder. The message expected below still begins with
  // "data/" and the key, not with the scratch path.
  Paths::SetDataDir(dir);
  std::string error;
  EXPECT_EQ(AnimatorController::Load("animations/broken.json", error), nullptr);
  EXPECT_NE(error.find("data/animations/broken.json: /states/a/motion: no clip \"c\""), std::string::npos) << error;
  // Cleared before the next load, or the old message could pass for the new one.
  error.clear();
  EXPECT_EQ(AnimatorController::Load("animations/none.json", error), nullptr);
  EXPECT_NE(error.find("cannot open the animation controller"), std::string::npos) << error;
  error.clear();
  // A key that climbs out of the data folder must fail with some message; its wording is left
  // open.
  EXPECT_EQ(AnimatorController::Load("../outside.json", error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(LoadingTest, EveryControllerOfTheGameLoads) {
  const std::string dir = std::string(PORCELAIN_SOURCE_DIR) + "/data/animations";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    // The check sits inside FromData, which fails the test with the loader's message when the
    // result is null. The loop goes on, so one run reports all the broken controllers.
    FromData("animations/" + entry.path().filename().string());
    ++count;
  }
  // Without a lower bound, a folder with no controllers in it would pass having loaded nothing.
  EXPECT_GE(count, 5);
}

// ---- the game's controllers in the rooms

TEST_F(LoadingTest, TheDoorOpensAndItsSolidGoesAtOnce) {
  Animator* door = Animated(FromData("animations/door.json"), "door");
  GameObject* leaf = Child(door->gameObject(), "Leaf");
  GameObject* doorway = Child(door->gameObject(), "Doorway");
  // No renderer here: the test looks at nothing but whether this child is active.
  GameObject* solid = Child(door->gameObject(), "Solid", false);
  Frames(5);
  EXPECT_TRUE(solid->activeSelf());
  EXPECT_FALSE(doorway->activeSelf());
  door->SetTrigger("open");
  Frames(1);
  EXPECT_FALSE(solid->activeSelf()) << "the way is free as soon as the door opens";
  EXPECT_TRUE(doorway->activeSelf());
  // 21 frames since the trigger, 0.42 s: the leaf is caught on its way, moved and half faded but
  // not yet gone.
  Frames(20);
  EXPECT_GT(leaf->transform().localPosition().y, 0.1f) << "the leaf slides away";
  EXPECT_LT(leaf->GetComponent<SpriteRenderer>()->color.a, 0.6f) << "and fades";
  // 51 frames since the trigger, 1.02 s, by which time the opening has ended by itself and the
  // leaf is switched off.
  Frames(30);
  EXPECT_EQ(door->currentStateName(), "opened");
  EXPECT_FALSE(leaf->activeSelf());
}

TEST_F(LoadingTest, TheSmokeLiftsWhenARoomStartsAndClosesOnEnd) {
  Animator* smoke = Animated(FromData("animations/smoke.json"), "humo");
  GameObject* cloud = Child(smoke->gameObject(), "Smoke");
  SpriteRenderer* r = cloud->GetComponent<SpriteRenderer>();
  Frames(1);
  EXPECT_TRUE(cloud->activeSelf());
  EXPECT_EQ(r->color.a, 1) << "a room starts under the smoke";
  // No trigger is set before this: 61 frames, 1.22 s, are enough for the smoke to lift unasked and
  // its object to go inactive.
  Frames(60);
  EXPECT_EQ(smoke->currentStateName(), "clear");
  EXPECT_FALSE(cloud->activeSelf());
  smoke->SetTrigger("end");
  Frames(1);
  EXPECT_TRUE(cloud->activeSelf());
  // The cloud comes back nearly transparent and thickens from there, instead of popping in at full
  // strength.
  EXPECT_LT(r->color.a, 0.1f);
  Frames(23);  // 0.48 s after "end": closed before the scene changes at 0.5 s
  EXPECT_EQ(r->color.a, 1);
}

TEST_F(LoadingTest, TheSignsMouthKeepsTalking) {
  Animator* sign = Animated(FromData("animations/sign_mouth.json"), "sign");
  SpriteRenderer* mouth = Child(sign->gameObject(), "Mouth")->GetComponent<SpriteRenderer>();
  std::vector<const Sprite*> seen;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    // Records changes, not frames: a sprite held for several frames gives one entry, so the list
    // shows the order of the pictures whatever their durations.
    if (seen.empty() || seen.back() != mouth->sprite) seen.push_back(mouth->sprite);
  }
  // Sprites are compared by address, which relies on Sprite::Load returning the same object for
  // the same key.
  const Sprite* m0 = SpriteAt("sprites/rooms/vestibule/sign_mouth_0.svg");
  const Sprite* m1 = SpriteAt("sprites/rooms/vestibule/sign_mouth_1.svg");
  const Sprite* m2 = SpriteAt("sprites/rooms/vestibule/sign_mouth_2.svg");
  // 1.2 s: more than one loop of 0.62 s.
  const std::vector<const Sprite*> expected = {m0, m1, m2, m1, m0, m1, m2};
  // Guards the begin() + 7 below, which would run past the end of a shorter list. Further changes
  // after the seventh are allowed and ignored.
  ASSERT_GE(seen.size(), expected.size());
  EXPECT_EQ(std::vector<const Sprite*>(seen.begin(), seen.begin() + 7), expected);
}

TEST_F(LoadingTest, TheActionWobbleRunsOnceAndStartsAgainOnAnotherAction) {
  Animator* thing = Animated(FromData("animations/action_wobble.json"), "vase");
  GameObject* picture = Child(thing->gameObject(), "Sprite");
  Frames(3);
  EXPECT_EQ(picture->transform().localRotation(), 0);
  thing->SetTrigger("action");
  Frames(5);
  EXPECT_EQ(thing->currentStateName(), "wobble");
  EXPECT_GT(picture->transform().localRotation(), 1);
  // Set while the state is still "wobble", so this tests a restart from within the state, not a
  // second start from "rest".
  thing->SetTrigger("action");
  Frames(1);
  EXPECT_LT(thing->normalizedTime(), 0.1) << "a second action starts the wobble again";
  Frames(40);
  EXPECT_EQ(thing->currentStateName(), "rest");
  // Exact values on purpose: a wobble that left a small tilt or stretch behind would fail here.
  EXPECT_EQ(picture->transform().localRotation(), 0);
  EXPECT_EQ(picture->transform().localScale(), (Vector2{1, 1}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using namespace testing_anim;

TEST_F(LoadingTest, SceneDataNamesTheControllerAsAnAsset) {
  const std::string path = test_support::ScratchPath("anim_test_scene.json");
  std::ofstream(path) << R"({"objects": [
    {"name": "door", "components": [
      {"type": "SpriteRenderer"},
      {"type": "Animator", "fields": {"controller": "animations/door.json", "speed": 2, "unscaled_time": true}}]},
    {"name": "typo", "components": [{"type": "Animator", "fields": {"controller": "animations/dor.json"}}]}]})";
  // One good object and one with a misspelt key: the load as a whole must fail, and the error must
  // give the object's index and name as well as the field.
  SceneLoadResult result = SceneLoader::LoadIntoStaging(path);
  EXPECT_FALSE(result.ok);
  std::string all;
  for (const auto& e : result.errors) all += e + "\n";
  EXPECT_NE(all.find("/objects/1 \"typo\"/components/0/fields/controller"), std::string::npos) << all;
  EXPECT_NE(all.find("animations/dor.json"), std::string::npos) << all;

  // Opening the stream again truncates the file, so the scene with the misspelt key is gone before
  // the real load.
  std::ofstream(path) << R"({"objects": [
    {"name": "door", "components": [
      {"type": "Animator", "fields": {"controller": "animations/door.json", "speed": 2, "unscaled_time": true}}]}]})";
  ASSERT_TRUE(World::Get().LoadSceneNow(path, -1));
  GameObject* door = World::Get().Find("door");
  ASSERT_NE(door, nullptr);
  Animator* a = door->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  // The same address, not just equal content: the scene and a direct load share one controller per
  // key.
  EXPECT_EQ(a->controller, FromData("animations/door.json"));
  EXPECT_EQ(a->speed, 2);
  EXPECT_TRUE(a->unscaled_time);
  // A copy gets the same controller and settings, and a state of its own.
  a->SetTrigger("open");
  Frames(1);
  // Copied while the original is in the middle of opening. No frame runs before the checks, so
  // "closed" below is the state the copy starts in, not one it reached by playing.
  GameObject* copy = World::Get().Instantiate(*door);
  Animator* b = copy->GetComponent<Animator>();
  EXPECT_EQ(b->controller, a->controller);
  EXPECT_EQ(b->speed, 2);
  EXPECT_EQ(a->currentStateName(), "opening");
  EXPECT_EQ(b->currentStateName(), "closed");
}

}  // namespace
}  // namespace engine
