// The clock room: the statues' numbers drawn from the combination table, the hands turned marker by marker
// at their winding posts, the solution read from the markers the hands last entered, and the solved room
// on later visits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Random.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/areas/AreaData.h"
#include "game/player/Player.h"
#include "game/rooms/clock/Area12_Puzzle.h"
#include "game/rooms/clock/ClockWinder.h"
#include "game/rooms/clock/NumPlacer.h"
#include "game/ui/ActionButtonRouter.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

int FromRoman(const std::string& s) {
  for (int v = 1; v <= 12; ++v)
    if (Area12_Puzzle::TurnRomanNumber(v) == s) return v;
  return -1;
}

TEST(ClockNumerals, OneToTwelveInRomanAndErrorOutside) {
  const char* roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
  for (int v = 1; v <= 12; ++v) EXPECT_EQ(Area12_Puzzle::TurnRomanNumber(v), roman[v - 1]) << v;
  for (int v : {0, -1, 13, 100}) EXPECT_EQ(Area12_Puzzle::TurnRomanNumber(v), "ERROR") << v;
}

class ClockRoom : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    EnterRoom();
  }

  void EnterRoom() {
    LoadRoom("clock_room.json");
    if (HasFatalFailure()) return;
    clock = FindComponent<Area12_Puzzle>("Clock");
    hour = FindComponent<ClockWinder>("HourWinder");
    minute = FindComponent<ClockWinder>("MinuteWinder");
    hour_hand = FindComponent<engine::Rigidbody2D>("HourHand");
    minute_hand = FindComponent<engine::Rigidbody2D>("MinuteHand");
    key = clock ? clock->key.get() : nullptr;
    ASSERT_TRUE(clock && hour && minute && hour_hand && minute_hand && key);
    StepFrames(1);
    ForgetSave();  // the room set-up's save on entry
    SilenceEffects();
  }

  // Presses the post n times, each once the hand has come to rest on its marker.
  void Wind(ClockWinder* post, int n) {
    for (int i = 0; i < n; ++i) {
      post->activable = true;
      post->TurnHand();
      ASSERT_TRUE(engine::Harness::StepUntil([post] { return !post->IsTurning(); }, 2.0));
      StepFrames(1);
    }
  }
  // From the fixture's rests: the hour hand between 11 and 12, the minute hand between 2 and 3.
  static int HourPresses(int marker) { return marker == 12 ? 1 : marker + 1; }
  static int MinutePresses(int marker) { return (marker - 3 + 12) % 12 + 1; }

  bool Solved() const { return gm->Flag(ProgressFlag::clock_solved); }
  std::string Statue(int i) const { return clock->number_estatues.at(static_cast<size_t>(i))->text_num->text; }
  static float Turned(const engine::Rigidbody2D* hand) { return hand->rotation(); }

  void ExpectSolvedEffects() {
    EXPECT_TRUE(Solved());
    EXPECT_TRUE(clock->key_given->activeSelf());
    EXPECT_TRUE(clock->h->use_motor);
    EXPECT_TRUE(clock->m->use_motor);
    EXPECT_TRUE(key->activeSelf());
    EXPECT_TRUE(Playing(Sfx::solved));
    EXPECT_TRUE(Playing(Sfx::clock_chime));
    EXPECT_TRUE(clock->sound1->activeSelf());
    EXPECT_TRUE(clock->sound2->activeSelf());
    const auto& pool = gm->current_area_data->pool_dictionary.at(0);
    ASSERT_NE(pool.Newest(), nullptr);
    EXPECT_TRUE(pool.Newest()->activeSelf());
    EXPECT_EQ(pool.Newest()->transform().position(), engine::Vector3(0, 3, 0));
    EXPECT_FALSE(SaveWritten());  // flag 49 waits for the next save (the key)
  }

  Area12_Puzzle* clock = nullptr;
  ClockWinder *hour = nullptr, *minute = nullptr;
  engine::Rigidbody2D *hour_hand = nullptr, *minute_hand = nullptr;
  engine::GameObject* key = nullptr;
};

TEST_F(ClockRoom, TheTableHasItsThirtySixRowsWithTheDoubledRow) {
  clock->SetTime();
  ASSERT_EQ(clock->combinations.size(), 36u);
  const std::array<int, 36> sums{3, 4, 5, 6, 5, 7, 9, 8, 8, 12, 11, 10, 9, 8, 10, 11, 9, 10,
                                 12, 10, 11, 12, 12, 8, 9, 11, 10, 12, 11, 9, 10, 12, 11, 11, 12, 12};
  for (size_t i = 0; i < 36; ++i) {
    const TimerCombinations& r = clock->combinations[i];
    EXPECT_EQ(r.h1 + r.h2 + r.h3, sums[i]) << "row " << i;
    for (int n : {r.h1, r.h2, r.h3}) {
      EXPECT_GE(n, 1) << "row " << i;
      EXPECT_LE(n, 10) << "row " << i;
    }
  }
  for (size_t row : {7u, 8u}) {
    EXPECT_EQ(clock->combinations[row].h1, 3);
    EXPECT_EQ(clock->combinations[row].h2, 3);
    EXPECT_EQ(clock->combinations[row].h3, 2);
  }
  EXPECT_EQ(clock->combinations[35].h2, 10);
}

// What a player reads in the room, whatever the draw: the left three statues show a row of the table, in
// order, and so do the right three; their sums are the hour and the minute marker the clock wants. Rooms
// entered on other seeds show other rows, for each half on its own.
TEST_F(ClockRoom, TheStatuesShowTwoRowsOfTheTableWhoseSumsAreTheSolution) {
  clock->SetTime();
  std::set<std::array<int, 3>> rows;
  for (const TimerCombinations& r : clock->combinations) rows.insert({r.h1, r.h2, r.h3});
  std::set<int> hours, minutes;
  bool halves_differ = false;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    EnterRoom();
    ASSERT_FALSE(HasFatalFailure());
    const std::array<int, 3> left{FromRoman(Statue(0)), FromRoman(Statue(1)), FromRoman(Statue(2))};
    const std::array<int, 3> right{FromRoman(Statue(3)), FromRoman(Statue(4)), FromRoman(Statue(5))};
    EXPECT_TRUE(rows.count(left)) << "the left statues show no row of the table";
    EXPECT_TRUE(rows.count(right)) << "the right statues show no row of the table";
    const int hour = left[0] + left[1] + left[2], minute = right[0] + right[1] + right[2];
    EXPECT_EQ(clock->time_correct, (engine::Vector2Int{hour, minute}));
    EXPECT_EQ(clock->time, (engine::Vector2Int{0, 0})) << "no hand has read a marker yet";
    hours.insert(hour);
    minutes.insert(minute);
    halves_differ = halves_differ || left != right;
  }
  EXPECT_GT(hours.size(), 3u) << "the hour hardly changes from room to room";
  EXPECT_GT(minutes.size(), 3u) << "the minute hardly changes from room to room";
  EXPECT_TRUE(halves_differ) << "the two halves always show the same row";

  // The same seed draws the same room.
  std::array<std::string, 6> first;
  for (int pass = 0; pass < 2; ++pass) {
    engine::Random::Seed(77);
    EnterRoom();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 6; ++i) {
      if (pass == 0) first[static_cast<size_t>(i)] = Statue(i);
      else EXPECT_EQ(Statue(i), first[static_cast<size_t>(i)]) << i;
    }
  }
}

TEST_F(ClockRoom, BothHandsRightSolvesAtTheMomentTheSecondEntersInEitherOrder) {
  for (const bool hour_first : {true, false}) {
    SCOPED_TRACE(hour_first ? "hour first" : "minute first");
    if (!hour_first) {
      gm->SetFlag(ProgressFlag::clock_solved, false);
      EnterRoom();
      ASSERT_FALSE(HasFatalFailure());
    }
    clock->time_correct = {5, 9};
    ClockWinder* first = hour_first ? hour : minute;
    ClockWinder* second = hour_first ? minute : hour;
    Wind(first, hour_first ? HourPresses(5) : MinutePresses(9));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(hour_first ? clock->time.x : clock->time.y, hour_first ? 5 : 9);
    EXPECT_FALSE(Solved());

    const int presses = hour_first ? MinutePresses(9) : HourPresses(5);
    Wind(second, presses - 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Solved());
    // The last turn, step by step: solved in the very step the marker is entered, not before.
    second->activable = true;
    second->TurnHand();
    bool was_solved = false;
    for (int frame = 0; frame < 100 && !was_solved; ++frame) {
      StepFrames(1);
      was_solved = Solved();
      EXPECT_EQ(was_solved, clock->time == clock->time_correct) << "frame " << frame;
    }
    EXPECT_TRUE(was_solved);
    ExpectSolvedEffects();
  }
}

TEST_F(ClockRoom, SweepingPastTheRightMarkerLeavesTheNextOneAndDoesNotSolve) {
  clock->time_correct = {5, 9};
  // Presses queued during the turn carry the hour hand over marker 5 to 6 in one sweep.
  hour->activable = true;
  for (int i = 0; i < HourPresses(6); ++i) hour->TurnHand();
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return !hour->IsTurning(); }, 5.0));
  StepFrames(1);
  EXPECT_EQ(clock->time.x, 6);
  EXPECT_NEAR(std::fmod(-Turned(hour_hand) + 720.0f, 360.0f), 180.0f, 0.01f);
  Wind(minute, MinutePresses(9));
  EXPECT_EQ(clock->time, (engine::Vector2Int{6, 9}));
  EXPECT_FALSE(Solved());
  EXPECT_FALSE(key->activeSelf());
  StepFrames(30);
  EXPECT_FALSE(Solved());
}

// Hour and minute are both marker numbers: a solution of twelve (the greatest row sum) and three (the
// least, the row 1, 1, 1) wants the hour hand on 12 and the minute hand on 3.
TEST_F(ClockRoom, TwelveAndThreeAreMarkerNumbers) {
  clock->time_correct = {12, 3};
  Wind(hour, HourPresses(12));
  EXPECT_EQ(clock->time.x, 12);
  EXPECT_FALSE(Solved());
  Wind(minute, MinutePresses(3));
  EXPECT_EQ(clock->time.y, 3);
  EXPECT_TRUE(Solved());
}

TEST_F(ClockRoom, AfterSolvingTheHandsRunAndReadNothingAndPressesAreIgnored) {
  clock->time_correct = {12, 3};
  Wind(hour, 1);
  Wind(minute, 1);
  ASSERT_TRUE(Solved());
  const engine::Vector2Int reading = clock->time;
  SilenceEffects();

  const float h0 = Turned(hour_hand), m0 = Turned(minute_hand);
  hour->activable = minute->activable = true;
  hour->TurnHand();
  minute->TurnHand();
  EXPECT_FALSE(hour->IsTurning());
  EXPECT_FALSE(minute->IsTurning());
  EXPECT_FALSE(Playing(Sfx::porcelain_creak));
  StepSeconds(2.5);  // the minute motor passes several markers
  EXPECT_LT(Turned(minute_hand), m0 - 180);
  EXPECT_LT(Turned(hour_hand), h0 - 30);
  EXPECT_EQ(clock->time, reading);
  EXPECT_FALSE(Playing(Sfx::solved));
}

// The solved room runs; its children still hold up numerals (a row of the table each side), never a
// blank plaque, and nothing waits for a solution any more.
TEST_F(ClockRoom, EnteringTheSolvedRoomShowsItRunningWithTheStatuesStillHoldingNumerals) {
  clock->time_correct = {12, 3};
  Wind(hour, 1);
  Wind(minute, 1);
  ASSERT_TRUE(Solved());
  SilenceEffects();

  EnterRoom();
  ASSERT_FALSE(HasFatalFailure());
  clock->SetTime();
  std::set<std::array<int, 3>> rows;
  for (const TimerCombinations& r : clock->combinations) rows.insert({r.h1, r.h2, r.h3});
  EXPECT_TRUE(rows.count({FromRoman(Statue(0)), FromRoman(Statue(1)), FromRoman(Statue(2))}))
      << "the sisters hold " << Statue(0) << " " << Statue(1) << " " << Statue(2);
  EXPECT_TRUE(rows.count({FromRoman(Statue(3)), FromRoman(Statue(4)), FromRoman(Statue(5))}))
      << "the brothers hold " << Statue(3) << " " << Statue(4) << " " << Statue(5);
  EXPECT_EQ(clock->time_correct, (engine::Vector2Int{0, 0}));
  EXPECT_TRUE(clock->h->use_motor);
  EXPECT_TRUE(clock->m->use_motor);
  EXPECT_TRUE(clock->key_given_after->activeSelf());
  EXPECT_FALSE(clock->key_given->activeSelf());
  EXPECT_TRUE(key->activeSelf());  // not taken yet
  EXPECT_TRUE(clock->sound1->activeSelf());
  EXPECT_TRUE(clock->sound2->activeSelf());
  const float m0 = Turned(minute_hand);
  StepFrames(25);
  EXPECT_LT(Turned(minute_hand), m0 - 45);
  EXPECT_FALSE(Playing(Sfx::solved));
  EXPECT_FALSE(Playing(Sfx::clock_chime));
}

TEST_F(ClockRoom, EnteringTheSolvedRoomAfterTheKeyWasTakenLeavesTheKeyAway) {
  gm->SetFlag(ProgressFlag::clock_solved, true);
  gm->SetFlag(ProgressFlag::clock_key_taken, true);
  EnterRoom();
  ASSERT_FALSE(HasFatalFailure());
  StepFrames(5);
  EXPECT_FALSE(key->activeSelf());
  EXPECT_TRUE(clock->key_given_after->activeSelf());
  EXPECT_TRUE(clock->sound1->activeSelf());
  EXPECT_TRUE(clock->sound2->activeSelf());
}

TEST_F(ClockRoom, ThePostTurnsItsHandToTheNextMarkerOnlyWhileActivable) {
  hour->activable = false;
  hour->TurnHand();
  EXPECT_FALSE(hour->IsTurning());
  EXPECT_FALSE(Playing(Sfx::porcelain_creak));

  // From a rest between markers, the first press goes to the nearest marker ahead, then 30 degrees a press.
  Wind(hour, 1);
  EXPECT_TRUE(Playing(Sfx::porcelain_creak));
  EXPECT_NEAR(Turned(hour_hand), 0, 0.01f);
  EXPECT_EQ(clock->time.x, 12);
  Wind(hour, 1);
  EXPECT_NEAR(Turned(hour_hand), -30, 0.01f);
  EXPECT_EQ(clock->time.x, 1);
  EXPECT_EQ(clock->time.y, 0);  // the other hand read nothing
  StepFrames(20);
  EXPECT_NEAR(Turned(hour_hand), -30, 0.01f);  // it stays where it was left
}

// Where she stands at the post says the way: beside it on the left she winds the hand back, elsewhere on.
// The one action of every input does both, so a marker just behind is one press away, not eleven.
TEST_F(ClockRoom, StandingLeftOfThePostWindsTheHandBackAndAnywhereElseOn) {
  Player* girl = gm->current_player.get();
  ASSERT_NE(girl, nullptr);
  const auto stand = [&](float dx) {
    girl->GetComponent<engine::Rigidbody2D>()->SetPosition({-2 + dx, -0.3f});
    StepFrames(2);
    ASSERT_TRUE(hour->activable) << "she is not at the post at " << dx;
  };
  struct Step {
    float dx;          // where she stands, from the post's middle
    int reads;         // the hour marker the hand then reads
    float degrees;     // and where it rests
  };
  // From the fixture's rest between 11 and 12 (-345 degrees).
  const Step steps[] = {
      {-0.4f, 11, 30},  // left: back to the nearest marker behind
      {-0.4f, 10, 60},
      {0.0f, 11, 30},   // at the middle: on
      {0.4f, 12, 0},    // right: on
      {0.4f, 1, -30},
      {-0.4f, 12, 0},
  };
  for (const Step& s : steps) {
    stand(s.dx);
    if (HasFatalFailure()) return;
    EXPECT_EQ(hour->WindsBack(), s.dx < -0.2f) << s.dx;
    engine::Harness::PressButton("AButton");
    ASSERT_TRUE(engine::Harness::StepUntil([this] { return !hour->IsTurning(); }, 2.0));
    StepFrames(1);
    EXPECT_EQ(clock->time.x, s.reads) << "standing at " << s.dx;
    EXPECT_NEAR(std::remainder(Turned(hour_hand) - s.degrees, 360.0f), 0, 0.01f) << "standing at " << s.dx;
  }

  // A press the other way in the middle of a turn turns back from where the hand has got to.
  stand(0.4f);
  hour->TurnHand();
  StepFrames(3);
  ASSERT_TRUE(hour->IsTurning());
  stand(-0.4f);
  hour->TurnHand();
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return !hour->IsTurning(); }, 2.0));
  EXPECT_NEAR(std::remainder(Turned(hour_hand), 360.0f), 0, 0.01f) << "back on 12, where the turn began";
  EXPECT_EQ(clock->time.x, 12);
}

TEST_F(ClockRoom, TheActionInputTurnsTheHandOnEveryPlatform) {
  // The girl appears at the hour hand's post, so its trigger marked it activable on entering.
  ASSERT_TRUE(hour->activable);
  engine::Harness::PressButton("AButton");  // keyboard and controller: the same named button
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return clock->time.x == 12; }, 2.0));

  // The phone build's on-screen button reaches the same hook through the level interface's router.
  gm->plataforma = platform::android;
  auto* router = FindComponent<ActionButtonRouter>("LevelUI");
  ASSERT_NE(router, nullptr);
  router->Press();
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return clock->time.x == 1; }, 2.0));
  // On the phone build "AButton" is not read by the triggers, so nothing turns twice.
  engine::Harness::PressButton("AButton");
  StepSeconds(1);
  EXPECT_EQ(clock->time.x, 1);
}

}  // namespace
}  // namespace game
