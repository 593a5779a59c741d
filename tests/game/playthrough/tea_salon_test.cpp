// The Tea Salon, north of the Corridor of Masks. A first look straight from the clock room, with nothing to
// look like the dolls with: its narration, and back out. With the three doll items the nursery leaves her
// (no face powder yet): she dresses at the mirror, the Hostess finds her face too warm, the dolls fall
// apart and a loose head kills her; the retry puts her back at the door, undressed. Then with all four, as
// she comes back from the boudoir: dressed, she passes, the Hostess takes the four items, the rose curtain
// is gone, and she goes up the stair to the Hall of Two Thrones, whose entry saves it all. Last, back down
// from the hall: the lamps are out and nothing sees her any more. Both times she keeps to the way the lamps do not
// light: north a few steps, west between two circles, north along the west wall to the mirror, east behind
// the dolls' chairs to the Hostess, and back the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "engine/ui/Text.h"
#include "game/ui/UI_Level.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;
using namespace playthrough;

constexpr int kTeaSalon = 6, kThrones = 9;
constexpr int kLipstick = 0, kFacePowder = 1, kGloves = 2, kBow = 3;  // catalogue numbers

std::vector<ProgressFlag> With(std::vector<ProgressFlag> flags, std::initializer_list<ProgressFlag> more) {
  flags.insert(flags.end(), more);
  std::sort(flags.begin(), flags.end());
  return flags;
}

// What the lower floor leaves on file: back in the corridor from the nursery with the gloves (for a player
// who went east before ever looking into the salon), and later back from the boudoir with the face powder
// as well.
const std::vector<ProgressFlag> kAfterTheNursery = {
    ProgressFlag::lamps_solved,      ProgressFlag::introduction_seen, ProgressFlag::clock_key_taken,
    ProgressFlag::bear_key_taken,    ProgressFlag::clock_door_open,   ProgressFlag::bear_puzzle_solved,
    ProgressFlag::went_through_clock_door, ProgressFlag::lipstick,    ProgressFlag::gloves,
    ProgressFlag::bow,               ProgressFlag::animations_option, ProgressFlag::narration_parlour,
    ProgressFlag::narration_bear_nursery, ProgressFlag::clock_solved};
// What the clock room leaves on file as she first comes into the corridor.
const std::vector<ProgressFlag> kAfterTheClock = {
    ProgressFlag::lamps_solved,      ProgressFlag::introduction_seen, ProgressFlag::clock_key_taken,
    ProgressFlag::clock_door_open,   ProgressFlag::went_through_clock_door, ProgressFlag::lipstick,
    ProgressFlag::bow,               ProgressFlag::animations_option, ProgressFlag::narration_parlour,
    ProgressFlag::clock_solved};
// As the house's order goes, she looked into the salon (and heard it told) before the nursery.
const std::vector<ProgressFlag> kAfterTheBoudoir =
    With(kAfterTheNursery, {ProgressFlag::boudoir_door_open, ProgressFlag::face_powder, ProgressFlag::narration_boudoir,
                            ProgressFlag::narration_tea_salon});

// The way the lamps do not light, from the south door to the mirror (her position, not her feet).
const Vector2 kToTheMirror[] = {{0, -2.6f}, {-6.6f, -2.6f}, {-6.6f, 3.2f}, {-5.4f, 4.4f}};
const Vector2 kAtTheHostess{1.6f, 4.4f};

const char* const kMirror = "Un'alta lastra riflettente tra rose di porcellana. Il mio riflesso si muove un attimo in ritardo.";
const char* const kShout = "Umana puzzolente, non ti è permesso di stare in questa stanza !!";

class TeaSalon : public Playthrough {
 public:
  static void FirstLookAndBack();
  static void AcceptedToTheThrones();

 protected:
  /// From the corridor's middle north into the salon, and its narration.
  static void IntoTheSalon() {
    ASSERT_TRUE(WalkTo({0, 1.4f}, "below the salon doorway"));
    ASSERT_TRUE(WalkThrough({0, 4.0f}, kTeaSalon, "the salon doorway"));
    ExpectEntered(kTeaSalon, InstanceDirPlayerPos::down);
  }

  /// A few steps in, what the salon is told the first time; she stands still while it plays.
  static void HearTheNarration() {
    ASSERT_TRUE(PushUntil(0, 1, [] { return GM().paused; }, 2.0)) << "no narration a few steps in";
    ASSERT_TRUE(WaitForText("Bambole a un tè. Dove cade la luce delle loro lampade, vedono tutto. Devo sembrare una di loro."));
    ASSERT_TRUE(WaitUntilFree(6.0));
    EXPECT_TRUE(GM().Flag(ProgressFlag::narration_tea_salon));
  }

  /// Along the dark way to the mirror; the narration on the way in stops her once, the first time.
  static void ToTheMirror() {
    for (const Vector2& p : kToTheMirror) ASSERT_TRUE(WalkTo(p, "on the dark way to the mirror"));
  }

  /// At the mirror: its first sentence, then the choice, answered yes with A.
  static void DressUp() {
    Press();
    ASSERT_TRUE(WaitForText(kMirror));
    Press();
    ASSERT_TRUE(GM().paused) << "the dress-up choice did not open";
    Harness::StepSeconds(0.6);  // the choice takes no answer in its first half second
    Press();
    ASSERT_TRUE(WaitForText("Sono vestito"));
    ASSERT_TRUE(Girl()->doll_clothes->activeSelf()) << "she is not dressed";
    ASSERT_TRUE(WaitUntilFree(2.0));
    Press();  // the remark put away
  }

  /// Every text the box types until cond() holds, one entry per text.
  static std::vector<std::string> ReadUntil(const std::function<bool()>& cond, double seconds) {
    std::vector<std::string> read;
    UI_Level* ui = Ui();
    Harness::StepUntil(
        [&] {
          if (cond()) return true;
          const std::string& now = ui->tmp_gui->text;
          if (ui->t_box->activeSelf() && !now.empty()) {
            if (!read.empty() && now.rfind(read.back(), 0) == 0) read.back() = now;
            else if (read.empty() || now != read.back()) read.push_back(now);
          }
          return false;
        },
        seconds);
    return read;
  }
};

// The first look, straight from the clock room: the salon is told, its dolls and their lamps seen, the rose
// curtain over the north door; with nothing yet to look like them, she goes back out the way she came.
TEST_F(TeaSalon, AtFirstSheHearsWhatSheMustLookLikeAndGoesBackOut) {
  PlaceSave({.room = kCorridor, .side = InstanceDirPlayerPos::down, .look = {0, 1}, .flags = kAfterTheClock,
             .items = {kBow, kLipstick}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  FirstLookAndBack();
}

void TeaSalon::FirstLookAndBack() {
  IntoTheSalon();
  if (HasFatalFailure()) return;
  HearTheNarration();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Obj("RoseCurtain")->activeSelf()) << "the rose curtain is not over the north door";
  ASSERT_TRUE(WalkThrough({0, -6.5f}, kCorridor, "the south doorway"));
  ExpectEntered(kCorridor, InstanceDirPlayerPos::up);
  if (HasFatalFailure()) return;
  ExpectSaved({.room = kCorridor, .side = InstanceDirPlayerPos::up, .look = {0, -1},
               .flags = With(kAfterTheClock, {ProgressFlag::narration_tea_salon}), .items = {kBow, kLipstick}});
}

TEST_F(TeaSalon, WithoutTheFacePowderTheDollsFindHerOutAndAHeadKillsHerUntilSheTriesAgain) {
  PlaceSave({.room = kCorridor, .side = InstanceDirPlayerPos::right, .look = {-1, 0}, .flags = kAfterTheNursery,
             .values = {{ProgressValue::bear_puzzle_state, 2}}, .items = {kBow, kLipstick, kGloves}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  IntoTheSalon();
  if (HasFatalFailure()) return;
  HearTheNarration();
  if (HasFatalFailure()) return;
  ToTheMirror();
  if (HasFatalFailure()) return;
  DressUp();
  if (HasFatalFailure()) return;

  // The Hostess looks at her hands, then her face, and stops there.
  ASSERT_TRUE(WalkTo(kAtTheHostess, "the Hostess"));
  Press();
  const std::vector<std::string> verdict = ReadUntil([] { return Ui()->tmp_gui->text.rfind("U", 0) == 0; }, 12.0);  // the shout begins
  EXPECT_EQ(verdict, (std::vector<std::string>{"Oh, hai le mani di plastica ...", "però ... non hai lo splendore di una bambola !!"}));
  ASSERT_TRUE(WaitForText(kShout));
  EXPECT_FALSE(GM().Flag(ProgressFlag::dolls_accepted_alma));

  // She stands where she is; the heads come off and find her.
  ASSERT_TRUE(Harness::StepUntil([] { return !Girl()->gameObject()->activeSelf(); }, 15.0)) << "no head reached her";
  ASSERT_TRUE(Ui()->die_screen->activeSelf());
  Nudge("Vertical", 1);
  ASSERT_EQ(Selected(), Obj("LevelUI/DieScreen/TryAgain"));
  Press();
  ASSERT_TRUE(Harness::StepUntil([] { return Girl() && Girl()->gameObject()->activeSelf(); }, 3.0));
  ExpectEntered(kTeaSalon, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Girl()->doll_clothes->activeSelf()) << "the dress lives on the room's girl: the retry undresses her";
  EXPECT_TRUE(Obj("RoseCurtain")->activeSelf());
  ExpectSaved({.room = kTeaSalon, .side = InstanceDirPlayerPos::down, .look = {0, 1},
               .flags = With(kAfterTheNursery, {ProgressFlag::narration_tea_salon}),
               .values = {{ProgressValue::bear_puzzle_state, 2}}, .items = {kBow, kLipstick, kGloves}});
}

TEST_F(TeaSalon, WithAllFourDollItemsSheIsAcceptedTheItemsAreTakenAndTheRosesAreGone) {
  PlaceSave({.room = kCorridor, .side = InstanceDirPlayerPos::left, .look = {1, 0}, .flags = kAfterTheBoudoir,
             .values = {{ProgressValue::bear_puzzle_state, 2}}, .items = {kBow, kLipstick, kGloves, kFacePowder}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  AcceptedToTheThrones();
}

void TeaSalon::AcceptedToTheThrones() {
  IntoTheSalon();
  if (HasFatalFailure()) return;
  ToTheMirror();
  if (HasFatalFailure()) return;
  DressUp();
  if (HasFatalFailure()) return;

  ASSERT_TRUE(WalkTo(kAtTheHostess, "the Hostess"));
  Press();
  EXPECT_TRUE(GM().Flag(ProgressFlag::dolls_accepted_alma));
  EXPECT_TRUE(GM().player_items.empty()) << "the Hostess did not take the four items";
  EXPECT_FALSE(Obj("RoseCurtain")->activeSelf()) << "the rose curtain is still on the north door";
  const std::vector<std::string> verdict = ReadUntil([] { return !GM().paused; }, 20.0);
  ASSERT_EQ(verdict.size(), 4u);
  EXPECT_EQ(verdict.back(),
            "Awww e quel piccolo fiocco è il dettaglio che ogni bambola dovrebbe avere. Sei una vera bambola, puoi passare ...");

  // The door is open now: up the stair to the Hall of Two Thrones, whose entry saves it all.
  ASSERT_TRUE(WalkTo({0, 4.4f}, "before the north door"));
  ASSERT_TRUE(WalkThrough({0, 7.0f}, kThrones, "the north door"));
  ExpectEntered(kThrones, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ExpectSaved({.room = kThrones, .side = InstanceDirPlayerPos::down, .look = {0, 1},
               .flags = With(kAfterTheBoudoir, {ProgressFlag::narration_tea_salon, ProgressFlag::dolls_accepted_alma}),
               .values = {{ProgressValue::bear_puzzle_state, 2}}, .items = {}});
}

// Back down from the hall on a later visit: the lamps are out, the dolls sit still and the way is open.
TEST_F(TeaSalon, ComingBackFromTheHallTheLampsAreOutAndTheHostessHasNothingMoreToSay) {
  PlaceSave({.room = kThrones, .side = InstanceDirPlayerPos::down, .look = {0, -1},
             .flags = With(kAfterTheBoudoir, {ProgressFlag::narration_tea_salon, ProgressFlag::dolls_accepted_alma}),
             .values = {{ProgressValue::bear_puzzle_state, 2}}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WalkThrough({0, -6.5f}, kTeaSalon, "the stair down"));
  ExpectEntered(kTeaSalon, InstanceDirPlayerPos::up);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Obj("RoseCurtain")->activeSelf());
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(Obj("Lamp" + std::to_string(i) + "/Light")->activeSelf()) << "lamp " << i << " is lit";

  // Straight across where the circles were, to the Hostess, who only looks; and the mirror has a last word.
  ASSERT_TRUE(WalkTo(kAtTheHostess, "the Hostess"));
  Press();
  ASSERT_TRUE(WaitForText("..."));
  ASSERT_TRUE(WalkTo({-5.4f, 4.4f}, "the mirror"));
  Press();
  ASSERT_TRUE(WaitForText("È uno specchio splendente ... non ho niente con cui truccarmi e sistemarmi."));
  Press();
  ASSERT_TRUE(WalkTo({-4.0f, 1.82f}, "where a lamp's circle was"));
  ASSERT_TRUE(WalkTo({0, -2.0f}, "across the carpet"));
  EXPECT_TRUE(Girl()->gameObject()->activeSelf());
  EXPECT_FALSE(Ui()->t_box->activeSelf()) << "the dolls shouted at her";
  ASSERT_TRUE(WalkThrough({0, -6.5f}, kCorridor, "the south doorway"));
  ExpectEntered(kCorridor, InstanceDirPlayerPos::up);
}

}  // namespace

namespace playthrough {
void TeaSalonFirstLookAndBack() { TeaSalon::FirstLookAndBack(); }
void TeaSalonAcceptedToTheThrones() { TeaSalon::AcceptedToTheThrones(); }
}  // namespace playthrough
}  // namespace game
