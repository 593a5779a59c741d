// The Night Ward's rooms as the house has them: each soul laid to rest in its own room (Nico at the Wax
// Corridor's candle holder, Lia at the Red Baths' jetty, Bruno at Sister Ines's telephone); a trolley of the
// ward and a porcelain face of the baths that kill, and the death screen's retry that brings her back with
// the soul she carries; and the baths' water that shows her only above her knees. In Italian.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Harness.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;

constexpr int kWaxCorridor = 15, kNightWard = 16, kOffice = 17, kBaths = 18;
constexpr int kCandle = 7;

class NightWardRooms : public RoomTest {
 protected:
  void Enter(int room) {
    ASSERT_TRUE(Harness::LoadBuildIndex(room));
    StepFrames(2);
    ASSERT_NE(gm->current_player.get(), nullptr);
  }
  Player* Girl() const { return gm->current_player.get(); }
  void Stand(Vector2 at) {
    Girl()->rb2d->SetPosition(at);
    StepFrames(2);
  }
  void Press() {
    Harness::PressButton("AButton");
    StepFrames(2);
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = FindPath(path);
    return go && go->activeInHierarchy();
  }
};

struct Delivery {
  const char* soul;
  int room;
  ProgressFlag joined, at_rest;
  int look;
  Vector2 stand;     ///< where she lays it to rest
  const char* spot;  ///< what waits for it there, gone once it rests
  const char* rest;  ///< what shows once it rests: the soul at rest, or the call
};

TEST_F(NightWardRooms, EachSoulIsLaidToRestInItsOwnRoom) {
  const Delivery deliveries[] = {
      {"Nico", kWaxCorridor, ProgressFlag::nico_joined, ProgressFlag::nico_at_rest, 0, {-0.6f, -2.75f}, "NicoSpot", "Rest"},
      {"Lia", kBaths, ProgressFlag::lia_joined, ProgressFlag::lia_at_rest, 1, {3.6f, 3.1f}, "LiaSpot", "Rest"},
      {"Bruno", kOffice, ProgressFlag::bruno_joined, ProgressFlag::bruno_call_made, 2, {0.3f, 0.35f}, "Telephone", "BrunoCall"},
  };
  gm->SetFlag(ProgressFlag::candle_is_almas, true);
  gm->player_items = {gm->all_items.at(kCandle)};
  for (const Delivery& d : deliveries) {
    SCOPED_TRACE(d.soul);
    gm->SetFlag(d.joined, true);
    gm->SetFlag(ProgressFlag::soul_follows, true);
    gm->SetValue(ProgressValue::carried_soul, d.look);
    Enter(d.room);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Girl()->soul->activeSelf()) << "she came in without it";
    EXPECT_TRUE(Shown(d.spot));
    Stand(d.stand);
    ASSERT_TRUE(Girl()->gameObject()->activeSelf());
    Press();
    EXPECT_TRUE(gm->Flag(d.at_rest));
    EXPECT_FALSE(gm->Flag(ProgressFlag::soul_follows));
    EXPECT_FALSE(Girl()->soul->activeSelf()) << "it still follows her";
    EXPECT_FALSE(Shown(d.spot));
    EXPECT_TRUE(Shown(d.rest));
  }
}

TEST_F(NightWardRooms, APorcelainFaceOfTheBathsKillsHer) {
  Enter(kBaths);
  if (HasFatalFailure()) return;
  engine::GameObject* face = FindPath("Lane1/Face0");
  ASSERT_NE(face, nullptr);
  const Vector2 at = face->transform().position().xy();
  Stand({at.x + 0.8f, at.y});
  ASSERT_TRUE(Harness::StepUntil([this] { return !Girl()->gameObject()->activeSelf(); }, 2.0)) << "the face drifted through her";
  EXPECT_TRUE(UI_Level::Current()->die_screen->activeSelf());
}

struct Hazard {
  const char* what;
  int room;
  ProgressFlag joined;  ///< the soul she carries in
  int look;
  const char* first;  ///< the face she stands just ahead of; none: the middle of the trolleys' lane
  double seconds;     ///< how long the hazard may take to reach her
};

TEST_F(NightWardRooms, ATrolleyAndAFaceKillHerAndTheRetryBringsHerBackWithTheSoulSheCarries) {
  const Hazard hazards[] = {
      {"a trolley of the ward", kNightWard, ProgressFlag::bruno_joined, 2, nullptr, 12.0},
      {"a face of the baths", kBaths, ProgressFlag::lia_joined, 1, "Lane1/Face0", 2.0},
  };
  for (const Hazard& h : hazards) {
    SCOPED_TRACE(h.what);
    gm->SetFlag(h.joined, true);
    gm->SetFlag(ProgressFlag::soul_follows, true);
    gm->SetValue(ProgressValue::carried_soul, h.look);
    Enter(h.room);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Girl()->soul->activeSelf());
    Vector2 in_the_way{2, -2.6f};
    if (h.first) {
      engine::GameObject* face = FindPath(h.first);
      ASSERT_NE(face, nullptr);
      in_the_way = face->transform().position().xy() + Vector2{0.8f, 0};
    }
    Stand(in_the_way);
    ASSERT_TRUE(Harness::StepUntil([this] { return !Girl()->gameObject()->activeSelf(); }, h.seconds)) << "it went by her";
    ASSERT_TRUE(UI_Level::Current()->die_screen->activeSelf());

    // The retry, with the death screen's own controls: the stick to "Try again", the action button.
    Harness::SetAxis("Vertical", 1);
    StepFrames(1);
    Harness::SetAxis("Vertical", 0);
    StepFrames(1);
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    ASSERT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), FindPath("LevelUI/DieScreen/TryAgain"));
    Press();
    ASSERT_TRUE(Harness::StepUntil([this] { return Girl() && Girl()->gameObject()->activeSelf(); }, 3.0)) << "no retry";
    EXPECT_EQ(engine::World::Get().activeScene().build_index, h.room);
    EXPECT_FALSE(UI_Level::Current()->die_screen->activeSelf());
    EXPECT_TRUE(gm->Flag(ProgressFlag::soul_follows));
    ASSERT_TRUE(Girl()->soul->activeSelf()) << "the soul did not come back with her";
    EXPECT_EQ(Girl()->soul->GetComponent<engine::SpriteRenderer>()->sprite, Girl()->soul_sprites.at(static_cast<size_t>(h.look)));
    gm->SetFlag(h.joined, false);
  }
}

TEST_F(NightWardRooms, InTheBathsSheShowsOnlyAboveTheWaterWhereverSheWades) {
  Enter(kBaths);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Girl()->sprt->mask_interaction, engine::SpriteMaskInteraction::VisibleInsideMask);
  engine::GameObject* line = FindPath("Player/light_obj/WaterLine");
  ASSERT_NE(line, nullptr) << "the water's mask does not go with her light";
  Stand({-5, -4});
  const Vector2 p = Girl()->transform().position().xy(), m = line->transform().position().xy();
  EXPECT_NEAR(m.x, p.x, 1e-3f);
  EXPECT_NEAR(m.y, p.y, 1e-3f);
}

}  // namespace
}  // namespace game
