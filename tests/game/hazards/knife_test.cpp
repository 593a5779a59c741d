// Knives: a hunting knife works through its holder's enemy bears one at a time, never cutting its own team,
// then goes for the girl and kills her (the bear puzzle starts over); a knife with no enemies goes for her
// at once; an automatic knife is dangerous from its first frame and follows her.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/hazards/BearTeam.h"
#include "game/hazards/Knife.h"
#include "tests/game/hazards/HazardRoom.h"

namespace game {
namespace {

using engine::Harness;

constexpr Sfx kCut = Sfx::knife_hit, kWhir = Sfx::knife_fly;
constexpr ProgressValue kValueBearPuzzle = ProgressValue::bear_puzzle_state;

class Knives : public HazardRoom {
 protected:
  void SetUp() override {
    HazardRoom::SetUp();
    if (HasFatalFailure()) return;
    EnterRoom();
  }

  void EnterRoom() {
    LoadHazards("knives.json");
    if (HasFatalFailure()) return;
    pinks.clear();
    knife = Find("Knife")->GetComponent<Knife>();
    holder = Find("Holder")->GetComponent<BearTeam>();
    ASSERT_TRUE(knife && holder);
    for (const char* name : {"Pink0", "Pink1", "Pink2"}) pinks.push_back(Find(name)->GetComponent<BearTeam>());
    friend_bear = Find("BlueFriend");
  }

  /// The holder's enemies, as the room's puzzle hands them out.
  void GiveEnemies() {
    auto team = std::make_shared<BearTeam::Team>();
    for (BearTeam* b : pinks) team->emplace_back(b);
    holder->bad_bears = team;
  }

  static bool Standing(const std::string& name) { return engine::World::Get().Find(name) != nullptr; }

  Knife* knife = nullptr;
  BearTeam* holder = nullptr;
  std::vector<BearTeam*> pinks;
  engine::GameObject* friend_bear = nullptr;
};

TEST_F(Knives, AnIdleKnifeIsHarmlessAndStill) {
  const engine::Vector3 at = knife->transform().position();
  StepSeconds(1.0);
  EXPECT_EQ(knife->transform().position(), at);
  EXPECT_FALSE(knife->cc2d->enabled());
  EXPECT_FALSE(Playing(kWhir));
}

// The hunt, as the nursery's Mister Button runs it: every pink bear cut in turn, each one drawn among those
// still standing, his own blue friend never touched, then the girl.
TEST_F(Knives, AHuntTakesEveryEnemyBearInTurnThenTheGirlAndStartsThePuzzleOver) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (seed > 1) {
      EnterRoom();
      if (HasFatalFailure()) return;
    }
    engine::Random::Seed(seed);
    gm->SetValue(kValueBearPuzzle, 2);
    GiveEnemies();
    knife->attack = true;
    std::vector<std::string> order;
    std::vector<double> cut_at;
    engine::GameObject* last = nullptr;
    const bool ended = Harness::StepUntil(
        [&] {
          engine::GameObject* t = knife->target.get();
          if (t && t != last) {
            EXPECT_TRUE(order.empty() || engine::Time::realtimeSinceStartup() - cut_at.back() >= 0.1 - 1e-9)
                << "the next target came before the pause";
            order.push_back(t->name());
            last = t;
            EXPECT_TRUE(t->activeInHierarchy()) << t->name() << " was already gone when drawn";
          }
          if (!t && last) {
            cut_at.push_back(engine::Time::realtimeSinceStartup());
            last = nullptr;
          }
          EXPECT_TRUE(friend_bear && Standing("BlueFriend")) << "the knife cut a bear of its own team";
          return !girl->gameObject()->activeSelf();
        },
        20.0);
    ASSERT_TRUE(ended) << "the hunt never reached the girl; targets so far: " << order.size();
    ASSERT_EQ(order.size(), 4u);
    std::vector<std::string> bears(order.begin(), order.begin() + 3);
    std::sort(bears.begin(), bears.end());
    EXPECT_EQ(bears, (std::vector<std::string>{"Pink0", "Pink1", "Pink2"}));
    EXPECT_EQ(order.back(), "Player");
    for (const char* name : {"Pink0", "Pink1", "Pink2"}) EXPECT_FALSE(Standing(name)) << name;
    EXPECT_EQ(Named("Fluff").size(), 4u) << "a tuft of stuffing where each bear was cut (and the template)";
    EXPECT_TRUE(GirlDead());
    EXPECT_EQ(gm->Value(kValueBearPuzzle), 0) << "a knife's kill starts the bear puzzle over";
  }
}

TEST_F(Knives, ABearAlreadyGoneIsNeverDrawnAndTheCutSounds) {
  GiveEnemies();
  engine::World::Get().DestroyImmediate(pinks[1]->gameObject());
  engine::World::Get().DestroyImmediate(pinks[2]->gameObject());
  for (int draw = 0; draw < 50; ++draw) EXPECT_EQ(knife->GetTarget(), pinks[0]->gameObject());
  EXPECT_FALSE(knife->List_bear_is_null());
  knife->attack = true;
  ASSERT_TRUE(Harness::StepUntil([] { return !Standing("Pink0"); }, 5.0));
  EXPECT_TRUE(Playing(kCut));
  EXPECT_TRUE(knife->List_bear_is_null());
  EXPECT_EQ(knife->GetTarget(), girl->gameObject());
}

// A knife whose holder never got a team (a room entered already solved): it goes for the girl.
TEST_F(Knives, AHuntingKnifeWithNoEnemyListGoesStraightForTheGirl) {
  ASSERT_EQ(holder->bad_bears, nullptr);
  EXPECT_TRUE(knife->List_bear_is_null());
  knife->attack = true;
  StepFrames(1);
  EXPECT_EQ(knife->target.get(), girl->gameObject());
  EXPECT_TRUE(knife->cc2d->enabled());
  EXPECT_TRUE(Playing(kWhir));
  ASSERT_TRUE(Harness::StepUntil([this] { return !girl->gameObject()->activeSelf(); }, 5.0));
  for (const char* name : {"Pink0", "Pink1", "Pink2", "BlueFriend"}) EXPECT_TRUE(Standing(name)) << name;
}

TEST_F(Knives, AnAutomaticKnifeIsDangerousAtOnceSpinsAndFollowsHer) {
  engine::GameObject* go = Inactive("AutoKnife");
  go->SetActive(true);
  StepFrames(1);
  auto* auto_knife = go->GetComponent<Knife>();
  EXPECT_EQ(auto_knife->target.get(), girl->gameObject());
  EXPECT_TRUE(auto_knife->cc2d->enabled());
  EXPECT_TRUE(Playing(kWhir));
  const engine::Vector3 from = go->transform().position();
  const float turned = go->transform().rotation();
  StepSeconds(1.0);
  // A second at 1 unit a second, straight at her, spinning 90 degrees.
  EXPECT_NEAR(from.x - go->transform().position().x, 1.0f, 0.03f);
  EXPECT_NEAR(engine::NormalizeDegrees(go->transform().rotation() - turned), 90.0f, 2.0f);
  ASSERT_TRUE(Harness::StepUntil([this] { return !girl->gameObject()->activeSelf(); }, 10.0));
  EXPECT_TRUE(GirlDead());
}

}  // namespace
}  // namespace game
