// The royal wing, from the Hall of Two Thrones as the Tea Salon's dolls leave her there (the four doll items
// taken back from her, flag 41): west into the Card Chamber, between the King's rings of cards to him, his
// scene and his crown; east across the hall into the Mill Garden, whose gate is open now, past the carousel
// horse to the Looking-Glass Chamber, where her feet obey the wrong way round, to the Queen, her scene and her
// crown; back through the garden to the hall, both crowns on their cushions, the key, the north door, and
// through it up into the Garden of Small Stones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;
using namespace playthrough;

constexpr int kThrones = 9, kCards = 10, kMill = 11, kMirror = 12, kGarden = 13;
constexpr int kKingCrown = 4, kQueenCrown = 5;  // catalogue numbers

std::vector<ProgressFlag> With(std::vector<ProgressFlag> flags, std::initializer_list<ProgressFlag> more) {
  flags.insert(flags.end(), more);
  std::sort(flags.begin(), flags.end());
  return flags;
}

// What is on file as she comes up the Tea Salon's stair into the hall: the lower floor done, the dolls'
// examination passed and the four doll items given back to them.
const std::vector<ProgressFlag> kAfterTheTeaSalon = {
    ProgressFlag::lamps_solved,        ProgressFlag::introduction_seen,   ProgressFlag::clock_key_taken,
    ProgressFlag::bear_key_taken,      ProgressFlag::clock_door_open,     ProgressFlag::bear_puzzle_solved,
    ProgressFlag::boudoir_door_open,   ProgressFlag::went_through_clock_door, ProgressFlag::lipstick,
    ProgressFlag::face_powder,         ProgressFlag::gloves,              ProgressFlag::bow,
    ProgressFlag::animations_option,   ProgressFlag::narration_parlour,   ProgressFlag::narration_tea_salon,
    ProgressFlag::narration_bear_nursery, ProgressFlag::dolls_accepted_alma, ProgressFlag::narration_boudoir,
    ProgressFlag::clock_solved};

// ... and as she comes down from the Looking-Glass Chamber into the garden with both crowns.
const std::vector<ProgressFlag> kWithBothCrowns =
    With(kAfterTheTeaSalon, {ProgressFlag::king_gave_crown, ProgressFlag::king_crown_taken, ProgressFlag::queen_gave_crown,
                             ProgressFlag::queen_crown_taken, ProgressFlag::narration_mill_garden, ProgressFlag::narration_thrones});

// The Card Chamber as the room lays it out: the rings turn round (0, 0.2), each at its own pace (degrees a
// second, counter-clockwise positive); a card cuts within 0.22 of its centre.
constexpr Vector2 kRingCentre{0, 0.2f};
struct Ring {
  const char* name;
  float radius;
  float degrees_per_second;
};
constexpr Ring kOuter{"OuterRing", 4.5f, 12.0f}, kMiddle{"MiddleRing", 3.1f, -15.0f}, kInner{"InnerRing", 1.7f, 22.5f};
constexpr float kCardReach = 0.22f;
// Her body, round where she stands: 0.44 wide, 1.0 tall, its middle 0.05 below her.
constexpr float kBodyHalfW = 0.22f, kBodyBelow = 0.55f, kBodyAbove = 0.45f;
constexpr float kWalk = 3.0f;  // full tilt, units a second

class RoyalWing : public Playthrough {
 public:
  static void BothCrowns();
  static void CrownsPlacedToTheGarden();

 protected:
  static Vector2 At(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go ? go->transform().position().xy() : Vector2{NAN, NAN};
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go && go->activeInHierarchy();
  }
  static bool Holds(int item) {
    const auto& held = GM().player_items;
    return std::any_of(held.begin(), held.end(), [item](const SO_Item* i) { return i && i->index == item; });
  }

  /// Whether walking straight west from where she stands to x, at full tilt, meets no card of the ring: each
  /// card's course over the crossing, turned with its ring, against her body at every frame, with a margin.
  static bool RingClear(const Ring& ring, float to_x) {
    const Vector2 at = Where();
    const float margin = 0.12f, reach = kCardReach + margin;
    const float crossing = (at.x - to_x) / kWalk + 0.3f;
    for (int i = 0;; ++i) {
      engine::GameObject* card = Obj(std::string("Cards/") + ring.name + "/Card" + std::to_string(i));
      if (!card) break;
      const Vector2 p = card->transform().position().xy() - kRingCentre;
      for (float t = 0; t <= crossing; t += 1.0f / 60) {
        const float a = ring.degrees_per_second * t * 3.14159265f / 180.0f;
        const Vector2 c{kRingCentre.x + p.x * std::cos(a) - p.y * std::sin(a), kRingCentre.y + p.x * std::sin(a) + p.y * std::cos(a)};
        const float x = std::max(to_x, at.x - kWalk * t);
        const float nx = std::clamp(c.x, x - kBodyHalfW, x + kBodyHalfW);
        const float ny = std::clamp(c.y, at.y - kBodyBelow, at.y + kBodyAbove);
        if (std::hypot(c.x - nx, c.y - ny) < reach) return false;
      }
    }
    return true;
  }
  /// Waits in her place for the ring's gap, then walks west across it to x.
  static bool CrossRing(const Ring& ring, float to_x) {
    if (!Harness::StepUntil([&] { return RingClear(ring, to_x); }, 40.0)) {
      ADD_FAILURE() << "the " << ring.name << " never left her a way through";
      return false;
    }
    const bool crossed = PushUntil(-1, 0, [to_x] { return Where().x <= to_x || !Girl()->gameObject()->activeSelf(); }, 3.0);
    EXPECT_TRUE(Girl()->gameObject()->activeSelf()) << "a card of the " << ring.name << " cut her on a way she saw clear";
    return crossed && Girl()->gameObject()->activeSelf();
  }

  /// Waits until the horse is far enough from where she will cross its round.
  static bool HorseAway(Vector2 crossing, double seconds = 30.0) {
    return Harness::StepUntil([crossing] {
      const Vector2 h = At("Horse");
      return std::hypot(h.x - crossing.x, h.y - crossing.y) > 2.8f;
    }, seconds);
  }
  static bool StillAlive(const char* where) {
    const bool alive = Girl() && Girl()->gameObject()->activeSelf();
    EXPECT_TRUE(alive) << "she died " << where;
    return alive;
  }

  /// Turns an illustrated scene's pages with the action button to its end.
  static bool PlayScene(const std::string& name) {
    CinematicUi* scene = Get<CinematicUi>(name);
    if (!scene || !scene->gameObject()->activeSelf()) {
      ADD_FAILURE() << name << " is not playing";
      return false;
    }
    EXPECT_TRUE(GM().paused) << "she stands still while the scene plays";
    for (int page = 0; page < scene->PageCount(); ++page) {
      if (!Harness::StepUntil([scene, page] { return !scene->is_writing && scene->current_index_cinematic_pic == page + 1; }, 8.0)) {
        ADD_FAILURE() << name << ": page " << page + 1 << " was never typed";
        return false;
      }
      Press();
    }
    EXPECT_FALSE(scene->gameObject()->activeSelf()) << name << " did not close after its last page";
    EXPECT_FALSE(GM().paused);
    return true;
  }
};

TEST_F(RoyalWing, BetweenTheKingsCardsToHisCrownThenPastTheHorseAndWithFeetReversedToTheQueensCrown) {
  PlaceSave({.room = kThrones, .side = InstanceDirPlayerPos::down, .look = {0, 1}, .flags = kAfterTheTeaSalon,
             .values = {{ProgressValue::bear_puzzle_state, 2}}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kThrones, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  BothCrowns();
}

void RoyalWing::BothCrowns() {
  // ---- the Hall of Two Thrones: its narration a few steps in, and an empty cushion waiting for its crown.
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().paused; }, 2.0)) << "no narration a few steps in";
  ASSERT_TRUE(WaitForText("Due troni vuoti. La porta del giardino ha una serratura a forma di due corone."));
  ASSERT_TRUE(WaitUntilFree(8.0));
  ASSERT_TRUE(WalkTo({0, 4.4f}, "the north door"));
  ASSERT_TRUE(PushUntil(0, 1, [] { return Ui()->t_box->activeSelf(); }, 2.0)) << "the locked door said nothing";
  ASSERT_TRUE(WaitForText("La serratura ha la forma di due corone. Le aspetta entrambe."));
  EXPECT_FALSE(GM().Flag(ProgressFlag::throne_door_open));
  ASSERT_TRUE(WalkTo({-4.4f, 0.5f}, "the velvet cushion"));
  ASSERT_TRUE(Harness::StepUntil([] { return !Ui()->t_box->activeSelf(); }, 4.0));
  Press();
  ASSERT_TRUE(WaitForText("Un cuscino di velluto: il posto del Re."));
  Press();
  EXPECT_FALSE(Ui()->t_box->activeSelf());
  EXPECT_FALSE(Shown("StandVelvet/Crown"));
  ASSERT_TRUE(WalkTo({-7.0f, -0.6f}, "the west doorway"));
  ASSERT_TRUE(WalkThrough({-9.5f, -0.6f}, kCards, "the west doorway"));

  // ---- the Card Chamber: from the door, one ring at a time, waiting between them for each gap.
  ExpectEntered(kCards, InstanceDirPlayerPos::right);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WalkTo({5.3f, 0.2f}, "the edge of the outer ring"));
  ASSERT_TRUE(CrossRing(kOuter, 3.8f));
  ASSERT_TRUE(CrossRing(kMiddle, 2.4f));
  ASSERT_TRUE(CrossRing(kInner, 1.0f));

  // His scene plays at the first talk, and its end gives his crown; his cards go once it has closed.
  Press();
  ASSERT_TRUE(PlayScene("KingScene"));
  EXPECT_TRUE(GM().Flag(ProgressFlag::king_gave_crown));
  EXPECT_TRUE(Shown("Crown")) << "his crown did not appear by him";
  EXPECT_FALSE(Ui()->t_box->activeSelf()) << "the press that closed his scene also talked to him";
  ASSERT_TRUE(Harness::StepUntil([] { return !Shown("Cards"); }, 4.0)) << "his cards were not put away";
  Press();
  ASSERT_TRUE(WaitForText("La mia corona aspetta la sua, sul trono."));
  Press();
  EXPECT_FALSE(Ui()->t_box->activeSelf());

  // The crown, south-west of his chair.
  ASSERT_TRUE(WalkTo({0.9f, -0.5f}, "round his chair"));
  ASSERT_TRUE(WalkTo({-0.9f, -0.6f}, "his crown"));
  Press();
  ASSERT_TRUE(WaitForText("Pesa più di quanto sembri."));
  EXPECT_TRUE(GM().Flag(ProgressFlag::king_crown_taken));
  EXPECT_TRUE(Holds(kKingCrown));
  ASSERT_TRUE(WaitUntilFree(3.0));

  // ---- back east across the hall to the Mill Garden.
  ASSERT_TRUE(WalkTo({5.3f, 0.2f}, "the way out"));
  ASSERT_TRUE(WalkThrough({9.5f, 0.2f}, kThrones, "the east doorway"));
  ExpectEntered(kThrones, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WalkTo({7.0f, -0.6f}, "the east doorway"));
  ASSERT_TRUE(WalkThrough({9.5f, -0.6f}, kMill, "the east doorway"));

  // ---- the Mill Garden: its narration; the gate's knives are gone with the King's crown given.
  ExpectEntered(kMill, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("KnifeGroup")) << "the gate's knives are still there after the King gave his crown";
  ASSERT_TRUE(PushUntil(1, 0, [] { return GM().paused; }, 2.0)) << "no narration a few steps in";
  ASSERT_TRUE(WaitForText("Un mulino gira senza vento. Nel cancello a nord ruotano coltelli, ognuno con una piccola corona."));
  ASSERT_TRUE(WaitUntilFree(8.0));

  // Across the horse's round twice: into the grass round the stone while the horse is away, round the
  // stone, and out again at the north to the gate.
  ASSERT_TRUE(WalkTo({0, -3.2f}, "the horse's round, south"));
  ASSERT_TRUE(HorseAway({0, -2.0f})) << "the horse never left the south of its round";
  ASSERT_TRUE(WalkTo({0, -0.6f}, "inside the round"));
  ASSERT_TRUE(StillAlive("crossing into the round"));
  ASSERT_TRUE(WalkTo({-1.75f, 0.6f}, "west of the stone"));
  ASSERT_TRUE(WalkTo({-1.3f, 1.6f}, "north-west of the stone"));
  ASSERT_TRUE(WalkTo({0, 2.1f}, "north of the stone"));
  ASSERT_TRUE(StillAlive("walking round the stone"));
  ASSERT_TRUE(HorseAway({0, 3.2f})) << "the horse never left the north of its round";
  ASSERT_TRUE(WalkThrough({0, 7.5f}, kMirror, "the gate"));

  // ---- the Looking-Glass Chamber: her feet obey the wrong way round.
  ExpectEntered(kMirror, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Girl()->inverse_controls);
  const float from_y = Where().y;
  ASSERT_TRUE(PushUntil(0, -1, [from_y] { return Where().y > from_y + 0.3f; }, 1.0)) << "pushing down did not walk her north";
  feet_reversed = true;
  for (const Vector2& p : {Vector2{1.0f, -3.4f}, Vector2{0.95f, -2.0f}, Vector2{0, -1.2f}, Vector2{0, -0.3f}, Vector2{0.95f, 0.5f}})
    ASSERT_TRUE(WalkTo(p, "between the chandeliers"));
  ASSERT_TRUE(WalkTo({0, 2.2f}, "before the Queen"));

  Press();
  ASSERT_TRUE(PlayScene("QueenScene"));
  EXPECT_TRUE(GM().Flag(ProgressFlag::queen_gave_crown));
  EXPECT_TRUE(Shown("Crown")) << "her crown did not appear by her throne";
  Press();
  ASSERT_TRUE(WaitForText("Vai. Io troverò la strada del ritorno."));
  Press();
  EXPECT_TRUE(Ui()->t_box->activeSelf()) << "a press does not close her line";
  ASSERT_TRUE(WalkTo({1.9f, 2.2f}, "her crown"));
  EXPECT_FALSE(Ui()->t_box->activeSelf()) << "stepping away did not close her line";
  Press();
  ASSERT_TRUE(WaitForText("Trasparente come il ghiaccio."));
  EXPECT_TRUE(GM().Flag(ProgressFlag::queen_crown_taken));
  EXPECT_TRUE(Holds(kQueenCrown));
  ASSERT_TRUE(WaitUntilFree(3.0));

  // Back down the stair to the garden, steering the wrong way round to the end.
  for (const Vector2& p : {Vector2{0.95f, 0.5f}, Vector2{0, -0.3f}, Vector2{0, -1.2f}, Vector2{0.95f, -2.0f}, Vector2{1.0f, -3.4f}, Vector2{0, -4.2f}})
    ASSERT_TRUE(WalkTo(p, "back between the chandeliers"));
  ASSERT_TRUE(WalkThrough({0, -6.5f}, kMill, "the stair down"));
  feet_reversed = false;
  ExpectEntered(kMill, InstanceDirPlayerPos::up);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Girl()->inverse_controls) << "her feet are her own again outside the chamber";
  ExpectSaved({.room = kMill,
               .side = InstanceDirPlayerPos::up,
               .look = {0, -1},
               .flags = kWithBothCrowns,
               .values = {{ProgressValue::bear_puzzle_state, 2}},
               .items = {kKingCrown, kQueenCrown}});
}

TEST_F(RoyalWing, BothCrownsOnTheirCushionsReleaseTheKeyThatOpensTheNorthDoor) {
  PlaceSave({.room = kMill,
             .side = InstanceDirPlayerPos::up,
             .look = {0, -1},
             .flags = kWithBothCrowns,
             .values = {{ProgressValue::bear_puzzle_state, 2}},
             .items = {kKingCrown, kQueenCrown}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kMill, InstanceDirPlayerPos::up);
  if (HasFatalFailure()) return;
  CrownsPlacedToTheGarden();
}

void RoyalWing::CrownsPlacedToTheGarden() {
  // ---- back across the horse's round to the west door.
  ASSERT_TRUE(HorseAway({0, 3.2f})) << "the horse never left the north of its round";
  ASSERT_TRUE(WalkTo({0, 2.1f}, "north of the stone"));
  ASSERT_TRUE(StillAlive("crossing into the round"));
  ASSERT_TRUE(WalkTo({-1.3f, 1.6f}, "north-west of the stone"));
  ASSERT_TRUE(WalkTo({-1.75f, 0.6f}, "west of the stone"));
  ASSERT_TRUE(WalkTo({0, -0.6f}, "south of the stone"));
  ASSERT_TRUE(HorseAway({0, -2.0f})) << "the horse never left the south of its round";
  ASSERT_TRUE(WalkTo({0, -3.2f}, "out of the round"));
  ASSERT_TRUE(StillAlive("crossing out of the round"));
  ASSERT_TRUE(WalkTo({-7.0f, -3.0f}, "the west doorway"));
  ASSERT_TRUE(WalkThrough({-9.5f, -3.0f}, kThrones, "the west doorway"));

  // ---- the hall: the Queen's crown first, then the King's, which brings the key.
  ExpectEntered(kThrones, InstanceDirPlayerPos::right);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WalkTo({4.4f, 0.5f}, "the glass cushion"));
  Press();
  ASSERT_TRUE(WaitForText("La corona della Regina brilla sul vetro."));
  EXPECT_TRUE(Shown("StandGlass/Crown"));
  EXPECT_FALSE(Shown("Key"));
  Press();
  ASSERT_TRUE(WalkTo({-4.4f, 0.5f}, "the velvet cushion"));
  Press();
  ASSERT_TRUE(WaitForText("La corona del Re riposa sul suo cuscino."));
  EXPECT_TRUE(Shown("StandVelvet/Crown"));
  EXPECT_TRUE(GM().Flag(ProgressFlag::both_crowns_placed));
  EXPECT_TRUE(GM().player_items.empty()) << "the crowns stay with their thrones";
  ASSERT_TRUE(Shown("Key")) << "the key did not appear";
  Press();

  // The key, saved the moment she takes it; the door opens at her touch and saves.
  ASSERT_TRUE(WalkTo({0, 1.2f}, "the runner"));
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().Flag(ProgressFlag::throne_key_taken); }, 3.0)) << "she did not reach the key";
  EXPECT_TRUE(SavedFlag(ProgressFlag::throne_key_taken));
  ASSERT_TRUE(WaitForText("Una chiave con due piccole corone nell'anello, una rossa e una di vetro."));
  ASSERT_TRUE(WalkTo({0, 4.4f}, "the north door"));
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().Flag(ProgressFlag::throne_door_open); }, 3.0))
      << "the north door did not open; she is at " << Describe(Where());
  EXPECT_TRUE(SavedFlag(ProgressFlag::throne_door_open));

  // Through it and the fog beyond, up into the Garden of Small Stones, at its south doorway; the file holds
  // what the garden's segment starts from.
  ASSERT_TRUE(Harness::StepUntil([] { return !Ui()->t_box->activeSelf(); }, 4.0));
  ASSERT_TRUE(WalkThrough({0, 7.2f}, kGarden, "the north door"));
  ExpectEntered(kGarden, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ExpectSaved({.room = kGarden,
               .side = InstanceDirPlayerPos::down,
               .look = {0, 1},
               .flags = With(kWithBothCrowns, {ProgressFlag::both_crowns_placed, ProgressFlag::throne_key_taken,
                                               ProgressFlag::throne_door_open}),
               .values = {{ProgressValue::bear_puzzle_state, 2}}});
}

}  // namespace

namespace playthrough {
void RoyalWingBothCrowns() { RoyalWing::BothCrowns(); }
void CrownsPlacedToTheGarden() { RoyalWing::CrownsPlacedToTheGarden(); }
}  // namespace playthrough
}  // namespace game
