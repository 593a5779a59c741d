// The bear nursery's mechanisms, played through the girl's input: bears pushed onto their rugs and off
// again and the sort counted from what stands on each rug, Mister Button woken by his red rug, the room as
// it is laid out on later visits, the pen that keeps bears off the walls, the ceiling-light switch and the
// toy bricks that slide only sideways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Harness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/Knife.h"
#include "game/player/Player.h"
#include "game/rooms/bears/Area4Puzzle.h"
#include "game/rooms/bears/Bear.h"
#include "game/rooms/bears/Bear_Area.h"
#include "game/rooms/bricks/Brick.h"
#include "game/rooms/switches/Interruptor_Light.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;

constexpr ProgressFlag kFlagKey = ProgressFlag::bear_key_taken, kFlagSorted = ProgressFlag::bear_puzzle_solved;
constexpr ProgressValue kValueState = ProgressValue::bear_puzzle_state;
constexpr Sfx kBearIn = Sfx::bear_in, kBearOut = Sfx::bear_out, kSolved = Sfx::solved, kLightSwitch = Sfx::light_switch;
constexpr float kFeet = -0.42f;   // her feet below her position (the player template)
constexpr float kReach = 0.55f;   // from a bear's centre to her feet's, pushing: bear 0.3, feet 0.16, a gap

class Nursery : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    // The rugs' and the switch's sounds left sounding until something stops them, so a check after a push
    // never depends on a clip's length.
    for (Sfx n : {kBearIn, kBearOut, kSolved, kLightSwitch}) audio->effect_sounds.at(static_cast<size_t>(Index(n))).source->loop = true;
    EnterRoom();
  }

  void EnterRoom() {
    LoadRoom("bears_room.json");
    if (HasFatalFailure()) return;
    StepFrames(1);
    puzzle = FindComponent<Area4Puzzle>("Puzzle");
    pink = FindComponent<Bear_Area>("PinkRug");
    blue = FindComponent<Bear_Area>("BlueRug");
    ASSERT_TRUE(puzzle && pink && blue);
    SilenceEffects();
  }

  static Player* Girl() { return GM().current_player.get(); }
  static Vector2 Feet() { return Girl()->transform().position().xy() + Vector2{0, kFeet}; }
  static Vector2 At(const char* name) { return Find(name)->transform().position().xy(); }
  static Bear* GetBear(const char* name) { return FindComponent<Bear>(name); }

  static float Stick(float d) {
    if (std::abs(d) <= 0.04f) return 0;
    const float v = std::clamp(d * 3.0f, -1.0f, 1.0f);
    return std::abs(v) < 0.3f ? std::copysign(0.3f, v) : v;
  }

  /// Steers her feet to the point with the stick, the way a player does; fails where she got stuck.
  bool WalkFeetTo(Vector2 to, const std::string& what) {
    const bool ok = Harness::StepUntil(
        [&] {
          const Vector2 d = to - Feet();
          Harness::SetAxis("Horizontal", Stick(d.x));
          Harness::SetAxis("Vertical", Stick(d.y));
          return std::abs(d.x) <= 0.05f && std::abs(d.y) <= 0.05f;
        },
        8.0);
    Harness::ReleaseAll();
    StepFrames(2);
    EXPECT_TRUE(ok) << "walking to " << what << ": stuck at (" << Feet().x << ", " << Feet().y << ")";
    return ok;
  }

  /// Walks round behind the bear and pushes it along one axis (dx or dy is 1 or -1) until its centre is at
  /// `until` on that axis; she comes up level with the bear from the side before stepping in behind it.
  bool Push(const char* name, int dx, int dy, float until) {
    const Vector2 bear = At(name);
    const Vector2 behind = bear - Vector2{static_cast<float>(dx), static_cast<float>(dy)} * kReach;
    if (dx != 0) {
      // Along her own row first, clear of the bear, then level with it.
      if (!WalkFeetTo({behind.x, Feet().y}, std::string("beside ") + name)) return false;
    } else {
      // Back to a lane short of the bear's row, across to its column, then in behind it.
      const float lane = dy > 0 ? std::min(Feet().y, behind.y - 0.5f) : std::max(Feet().y, behind.y + 0.5f);
      if (!WalkFeetTo({Feet().x, lane}, "a lane short of the bears")) return false;
      if (!WalkFeetTo({behind.x, lane}, std::string("across to ") + name)) return false;
    }
    if (!WalkFeetTo(behind, std::string("behind ") + name)) return false;
    const bool ok = Harness::StepUntil(
        [&] {
          Harness::SetAxis("Horizontal", static_cast<float>(dx));
          Harness::SetAxis("Vertical", static_cast<float>(dy));
          const Vector2 p = At(name);
          return dx != 0 ? (p.x - until) * static_cast<float>(dx) >= 0 : (p.y - until) * static_cast<float>(dy) >= 0;
        },
        8.0);
    Harness::ReleaseAll();
    StepSeconds(0.4);  // the bear settles
    EXPECT_TRUE(ok) << name << " never got to " << until << "; it is at (" << At(name).x << ", " << At(name).y << ")";
    return ok;
  }

  /// Steps back from the bear she just pushed, so her next walk does not drag it.
  void StepBack(int dx, int dy) {
    WalkFeetTo(Feet() - Vector2{static_cast<float>(dx), static_cast<float>(dy)} * 0.5f, "a step back");
  }

  static bool Eyes(const char* name) { return GetBear(name)->new_eyes->activeSelf(); }

  Area4Puzzle* puzzle = nullptr;
  Bear_Area *pink = nullptr, *blue = nullptr;
};

TEST_F(Nursery, TheOpenRoomShowsTheArrangementAndSetsTheTeamsAgainstEachOther) {
  EXPECT_TRUE(Find("Arrangement")->activeSelf());
  EXPECT_FALSE(engine::World::Get().Find("TeaParty"));
  EXPECT_FALSE(engine::World::Get().Find("Key"));
  const Bear* button = GetBear("Button");
  ASSERT_NE(button->bad_bears, nullptr);
  ASSERT_EQ(button->bad_bears->size(), 3u);
  EXPECT_EQ(button->bad_bears->at(0).get(), GetBear("Pink0"));
  EXPECT_EQ(GetBear("Pink1")->bad_bears->size(), 3u) << "the blue team, Mister Button with it";
  EXPECT_EQ(GetBear("Pink0")->bad_bears, GetBear("Pink2")->bad_bears) << "one list shared by the whole team";
}

// Counted from what stands on each rug: a third pink bear keeps the puzzle open until it is pushed off.
TEST_F(Nursery, TheSortIsCountedThroughRealPushesAndSolvedWhenEachRugHoldsExactlyTwo) {
  ASSERT_TRUE(Push("Pink0", 0, 1, 2.0f));
  EXPECT_EQ(pink->bear_group.size(), 1u);
  EXPECT_TRUE(Eyes("Pink0")) << "a bear on its own rug lights its eyes";
  EXPECT_TRUE(Playing(kBearIn));
  StepBack(0, 1);
  ASSERT_TRUE(Push("Pink1", 0, 1, 2.0f));
  StepBack(0, 1);
  ASSERT_TRUE(Push("Blue0", 0, 1, 2.0f));
  StepBack(0, 1);
  EXPECT_EQ(pink->bear_group.size(), 2u);
  EXPECT_EQ(blue->bear_group.size(), 1u);
  EXPECT_FALSE(gm->Flag(kFlagSorted)) << "two and one is not two and two";

  // The third pink bear, up past the rugs and then west onto the pink one.
  ASSERT_TRUE(Push("Pink2", 0, 1, 2.0f));
  EXPECT_EQ(pink->bear_group.size(), 2u) << "between the rugs it stands on neither";
  ASSERT_TRUE(Push("Pink2", -1, 0, -1.85f));
  EXPECT_EQ(pink->bear_group.size(), 3u);
  EXPECT_TRUE(Eyes("Pink2"));
  StepBack(-1, 0);
  ASSERT_TRUE(WalkFeetTo({Feet().x, -1.0f}, "down past the rugs"));
  ASSERT_TRUE(Push("Blue1", 0, 1, 2.0f));
  EXPECT_EQ(blue->bear_group.size(), 2u);
  StepFrames(2);
  EXPECT_FALSE(gm->Flag(kFlagSorted)) << "three pink bears on the pink rug solved it";
  EXPECT_FALSE(Find("Puzzle")->GetComponent<Area4Puzzle>()->key->activeSelf());
  StepBack(0, 1);

  // Pushed back east off the rug: its eyes go out, and two and two solve the room.
  SilenceEffects();
  ASSERT_TRUE(WalkFeetTo({-1.2f, Feet().y}, "back between the rugs"));
  ASSERT_TRUE(WalkFeetTo({-1.2f, 1.0f}, "below the third bear"));
  ASSERT_TRUE(Push("Pink2", 1, 0, -0.9f));
  StepFrames(2);
  EXPECT_FALSE(Eyes("Pink2"));
  EXPECT_TRUE(Playing(kBearOut));
  EXPECT_EQ(pink->bear_group.size(), 2u);
  EXPECT_TRUE(gm->Flag(kFlagSorted)) << "two pink and two blue did not solve the nursery";
  EXPECT_EQ(gm->Value(kValueState), 2);
  EXPECT_TRUE(puzzle->key->activeSelf());
  EXPECT_TRUE(Playing(kSolved));
  EXPECT_FALSE(GetBear("Pink0")->enabled()) << "the sorted bears rest";
  EXPECT_TRUE(GetBear("Pink2")->enabled());
}

// Mister Button's knife may cut a bear where it stands: a cut bear leaves its rug's count at once.
TEST_F(Nursery, ABearCutOnItsRugNoLongerCounts) {
  ASSERT_TRUE(Push("Pink0", 0, 1, 2.0f));
  ASSERT_EQ(pink->bear_group.size(), 1u);
  SilenceEffects();
  engine::World::Get().Destroy(Find("Pink0"));
  StepFrames(1);
  EXPECT_TRUE(pink->bear_group.empty()) << "a destroyed bear still counts on its rug";
  EXPECT_TRUE(Playing(kBearOut));
}

TEST_F(Nursery, ABlueBearOnThePinkRugNeitherLightsItsEyesNorCounts) {
  ASSERT_TRUE(Push("StrayBlue", 0, 1, 2.0f));
  EXPECT_TRUE(pink->bear_group.empty());
  EXPECT_TRUE(blue->bear_group.empty());
  EXPECT_FALSE(Eyes("StrayBlue"));
  EXPECT_FALSE(Playing(kBearIn));
}

// A bear pushed at a wall stops a girl's width short of it, so she can always get behind it again.
TEST_F(Nursery, ABearPushedAtAWallStopsShortOfItAndCanBePushedBackOut) {
  ASSERT_TRUE(WalkFeetTo({-1.8f, -0.6f}, "below and east of the pink bears"));
  ASSERT_TRUE(WalkFeetTo({-2.9f + kReach, 0.0f}, "east of Pink1"));
  Harness::SetAxis("Horizontal", -1);
  StepSeconds(4.0);
  Harness::ReleaseAll();
  StepSeconds(0.3);
  const float wall_face = -7.0f;
  EXPECT_GE(At("Pink0").x, -6.0f - 1e-4f) << "the pen let a bear reach the wall";
  EXPECT_GT(At("Pink0").x - 0.3f - wall_face, 2 * 0.16f + 0.1f) << "no room for her behind it";
  // Round behind the two bears, and push them back east.
  ASSERT_TRUE(WalkFeetTo({Feet().x, -0.9f}, "below the bears"));
  ASSERT_TRUE(WalkFeetTo({-6.6f, -0.9f}, "to the wall"));
  ASSERT_TRUE(WalkFeetTo({-6.6f, At("Pink0").y}, "behind the bear at the wall"));
  const float before = At("Pink0").x;
  Harness::SetAxis("Horizontal", 1);
  StepSeconds(0.6);
  Harness::ReleaseAll();
  EXPECT_GT(At("Pink0").x, before + 0.5f) << "the bear at the wall could not be pushed back out";
}

TEST_F(Nursery, HisRedRugWakesMisterButtonWhoseKnifeCutsThePinkBearsThenKillsHer) {
  gm->SetValue(kValueState, 1);
  Bear* button = GetBear("Button");
  const engine::Sprite* calm = button->GetComponent<engine::SpriteRenderer>()->sprite;
  ASSERT_TRUE(WalkFeetTo({5.5f, 3.0f}, "his red rug"));
  EXPECT_TRUE(button->mad_mode);
  EXPECT_NE(button->GetComponent<engine::SpriteRenderer>()->sprite, calm) << "no demon's face";
  EXPECT_EQ(button->GetComponent<engine::SpriteRenderer>()->sprite, button->demon_bear);
  // Away from the rug, out of his way; he waddles to its centre and arms his knife.
  ASSERT_TRUE(WalkFeetTo({5.5f, -3.0f}, "away south"));
  Knife* knife = button->knife->GetComponent<Knife>();
  ASSERT_TRUE(Harness::StepUntil([knife] { return knife->attack; }, 4.0)) << "he never reached the rug's centre";
  EXPECT_EQ(button->transform().position().xy(), At("RedRug")) << "he stands exactly on it";
  ASSERT_TRUE(Harness::StepUntil([] { return !Girl()->gameObject()->activeSelf(); }, 30.0)) << "the knife never reached her";
  for (const char* name : {"Pink0", "Pink1", "Pink2"}) EXPECT_EQ(engine::World::Get().Find(name), nullptr) << name;
  for (const char* name : {"Blue0", "Blue1", "StrayBlue"}) EXPECT_NE(engine::World::Get().Find(name), nullptr) << name;
  EXPECT_EQ(gm->Value(kValueState), 0) << "her death starts the puzzle over";
  EXPECT_TRUE(gm->ui_level_current->die_screen->activeSelf());
}

// Later visits: the room is laid out from the saved flags.
TEST_F(Nursery, ASolvedRoomShowsTheTeaPartyAndTheKeyUntilItIsTaken) {
  struct Case {
    bool sorted, key_taken;
    int value;
    bool arrangement, tea_party, key;
  };
  for (const Case& c : {Case{true, false, 2, false, true, true}, Case{true, true, 2, false, true, false},
                        Case{false, false, 2, false, true, false}, Case{false, false, 1, true, false, false},
                        Case{false, false, 0, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "flag 5 " << c.sorted << ", flag 3 " << c.key_taken << ", value " << c.value);
    gm->SetFlag(kFlagSorted, c.sorted);
    gm->SetFlag(kFlagKey, c.key_taken);
    gm->SetValue(kValueState, c.value);
    EnterRoom();
    if (HasFatalFailure()) return;
    EXPECT_EQ(puzzle->init_objects[0]->activeSelf(), c.arrangement);
    EXPECT_EQ(puzzle->good_result->activeSelf(), c.tea_party);
    EXPECT_EQ(puzzle->key->activeSelf(), c.key);
  }
}

TEST_F(Nursery, EachStepOntoTheLightSwitchClicksAndTurnsTheLightOverSteppingOffOnlyLiftsIt) {
  auto* sw = FindComponent<Interruptor_Light>("Switch");
  engine::GameObject* light = sw->light_obj.get();
  const engine::Sprite* up = sw->sprt->sprite;
  ASSERT_FALSE(light->activeSelf());
  for (bool lit : {true, false}) {
    SilenceEffects();
    ASSERT_TRUE(WalkFeetTo({-5.5f, -3.5f}, "the switch"));
    EXPECT_EQ(light->activeSelf(), lit);
    EXPECT_TRUE(Playing(kLightSwitch));
    EXPECT_EQ(sw->sprt->sprite, sw->pressed);
    SilenceEffects();
    ASSERT_TRUE(WalkFeetTo({-4.2f, -3.5f}, "off the switch"));
    EXPECT_EQ(sw->sprt->sprite, up);
    EXPECT_EQ(light->activeSelf(), lit) << "stepping off changed the light";
    EXPECT_FALSE(Playing(kLightSwitch));
  }
}

TEST_F(Nursery, ABrickPushedUpKeepsItsHeightAndSlidesSideways) {
  const Vector2 start = At("Brick0");
  // From below: she walks into it for a while; it never rises.
  ASSERT_TRUE(WalkFeetTo({start.x, -3.3f}, "below the first brick"));
  Harness::SetAxis("Vertical", 1);
  StepSeconds(1.0);
  Harness::ReleaseAll();
  StepFrames(2);
  EXPECT_EQ(At("Brick0").y, start.y);
  // From the west: the row slides east.
  ASSERT_TRUE(WalkFeetTo({start.x - 0.8f, -3.3f}, "west of the row"));
  ASSERT_TRUE(WalkFeetTo({start.x - 0.55f, start.y}, "against the row's end"));
  Harness::SetAxis("Horizontal", 1);
  StepSeconds(0.5);
  Harness::ReleaseAll();
  StepFrames(2);
  EXPECT_GT(At("Brick0").x, start.x + 0.2f);
  EXPECT_EQ(At("Brick0").y, start.y);

  int starred = 0;
  for (int i = 0; i < 10; ++i) {
    const Brick* b = FindComponent<Brick>(("Brick" + std::to_string(i)).c_str());
    starred += b->star->activeSelf() ? 1 : 0;
  }
  EXPECT_GT(starred, 0);
  EXPECT_LT(starred, 10);
}

}  // namespace
}  // namespace game
