// An item lying in a room: taken once with the action button (sound, the held items, its flag, its remark
// read to its end before the box closes), kept in the save and absent from every later visit; bound to
// ShowText alone, the action only shows and hides the remark. A line said in passing (a door's remark)
// shares the text box with it: one press closes that line or takes the item, never both, and neither
// line's typing or timed close reaches into the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/app/Harness.h"
#include "engine/ui/Text.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/rooms/pickups/Area3Events.h"
#include "game/ui/Remark.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

constexpr ProgressFlag kFlagBow = ProgressFlag::bow;
constexpr int kItemBow = 3;

class PickupRoom : public RoomTest {
 protected:
  void Open() {
    LoadRoom("pickups_room.json");
    if (HasFatalFailure()) return;
    StepFrames(1);  // her first physics step puts her in the bow's area
  }
  UI_Level* Ui() const { return UI_Level::Current(); }
  bool BoxShown() const { return Ui()->t_box->activeSelf(); }
  static bool Holds(const GameManager& g, int item) {
    return std::any_of(g.player_items.begin(), g.player_items.end(), [item](const SO_Item* i) { return i && i->index == item; });
  }
};

TEST_F(PickupRoom, TheBowIsTakenOnceKeptInTheSaveAndAbsentOnReturn) {
  Open();
  if (HasFatalFailure()) return;
  engine::GameObject* bow = Find("Bow");
  Player* girl = gm->current_player.get();
  ASSERT_TRUE(bow && girl);
  ASSERT_TRUE(bow->GetComponent<Area3Events>()->activable);
  EXPECT_TRUE(girl->alarm->activeSelf());
  SilenceEffects();

  engine::Harness::PressButton("AButton");
  StepFrames(1);
  EXPECT_FALSE(bow->activeSelf()) << "a taken bow is no longer in the room";
  EXPECT_TRUE(Playing(Sfx::item));
  EXPECT_TRUE(gm->Flag(kFlagBow));
  EXPECT_TRUE(Holds(*gm, kItemBow));
  EXPECT_EQ(gm->player_items.size(), 1u);
  EXPECT_FALSE(girl->alarm->activeSelf());
  EXPECT_TRUE(BoxShown());
  EXPECT_TRUE(gm->paused) << "she stands still while the remark types";

  // The remark is read to its end: the box closes one real second after the typing, not before.
  const std::string remark = "Un fiocco di seta rossa. Qui ogni bambola ne porta uno.";
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return !Ui()->is_writing; }, 3.0));
  EXPECT_EQ(Ui()->tmp_gui->text, remark);
  EXPECT_FALSE(gm->paused);
  StepSeconds(0.9);
  EXPECT_TRUE(BoxShown());
  StepSeconds(0.2);
  EXPECT_FALSE(BoxShown());

  // Nothing is saved by the pick-up itself; the room entry that follows saves it with the item.
  EXPECT_FALSE(SavedFlag(kFlagBow));
  gm->SaveData();
  EXPECT_TRUE(SavedFlag(kFlagBow));

  // Back in the room: the bow is gone from the start, and she still holds only the one bow.
  Open();
  if (HasFatalFailure()) return;
  EXPECT_EQ(engine::World::Get().Find("Bow"), nullptr) << "the taken bow is not in the room again";
  EXPECT_EQ(gm->player_items.size(), 1u);

  // A fresh start of the game reads the bow back from the save.
  GameManager* fresh = MakeManagerOnly();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Flag(kFlagBow));
  EXPECT_TRUE(Holds(*fresh, kItemBow));
}

TEST_F(PickupRoom, ShowTextAloneShowsAndHidesTheRemarkAndNeverGivesTheItem) {
  Open();
  if (HasFatalFailure()) return;
  auto* lipstick = FindComponent<Area3Events>("Lipstick");
  ASSERT_NE(lipstick, nullptr);
  lipstick->ShowText();
  EXPECT_FALSE(BoxShown()) << "nothing while she is not at it";
  lipstick->activable = true;
  gm->language_ = Language::english;
  lipstick->ShowText();
  EXPECT_TRUE(BoxShown());
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return !Ui()->is_writing; }, 3.0));
  EXPECT_EQ(Ui()->tmp_gui->text, "Red as the fever on Teo's cheeks.");
  lipstick->ShowText();
  EXPECT_FALSE(BoxShown());
  EXPECT_FALSE(gm->Flag(ProgressFlag::lipstick));
  EXPECT_TRUE(gm->player_items.empty());
  EXPECT_TRUE(Find("Lipstick")->activeSelf());
}

// At real frame lengths, with the door's remark (Remark.Say, as a bump into the locked door says it) in the
// box while she stands at the bow.
class PickupRoomWithRemark : public PickupRoom {
 protected:
  PickupRoomWithRemark() { harness_options.frame_seconds = engine::FrameLengths::k60; }

  void OpenAtTheBow() {
    LoadRoom("pickups_room.json");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(engine::Harness::StepUntil([this] { return Bow().activable; }, 1.0)) << "she starts at the bow";
  }
  // Found among the inactive objects too: a taken bow is switched off.
  static Area3Events& Bow() { return *FindPath("Bow")->GetComponent<Area3Events>(); }
  static void SayDoorRemark() {
    Remark* door = FindComponent<Remark>("DoorRemark");
    ASSERT_NE(door, nullptr);
    door->Say();
  }
  // One press through the input layer, and the frames it takes to reach the next physics step.
  static void Press() {
    engine::Harness::PressButton("AButton");
    engine::Harness::StepFrames(3);
  }
  // The bow's remark is on screen, typed whole, until a real second after its typing and no longer.
  void ExpectTheBowsRemarkRead() {
    const std::string remark = "Un fiocco di seta rossa. Qui ogni bambola ne porta uno.";
    EXPECT_TRUE(BoxShown()) << "the bow's remark shows";
    ASSERT_TRUE(engine::Harness::StepUntil([this] { return !Ui()->is_writing || !BoxShown(); }, 3.0));
    EXPECT_TRUE(BoxShown()) << "the remark is on screen to the end of its typing";
    EXPECT_EQ(Ui()->tmp_gui->text, remark) << "the door's line types nothing into it";
    StepSeconds(0.9);
    EXPECT_TRUE(BoxShown()) << "the door's line's time does not close the bow's remark";
    StepSeconds(0.2);
    EXPECT_FALSE(BoxShown());
  }

  static constexpr const char* kDoorLine = "La serratura ha la forma di due corone. Le aspetta entrambe.";
};

// The door's line takes 1.2 s to type and closes a real second later; the press comes at each stage.
struct PressStage {
  const char* name;
  double press_after;  ///< seconds after the door's remark is said
};
void PrintTo(const PressStage& s, std::ostream* os) { *os << s.name; }

class PressWhileALineShows : public PickupRoomWithRemark, public ::testing::WithParamInterface<PressStage> {};

TEST_P(PressWhileALineShows, ClosesTheLineOrTakesTheItemNeverBoth) {
  OpenAtTheBow();
  if (HasFatalFailure()) return;
  engine::GameObject* bow = Find("Bow");
  ASSERT_NE(bow, nullptr);
  SayDoorRemark();
  if (HasFatalFailure()) return;
  StepSeconds(GetParam().press_after);
  ASSERT_TRUE(BoxShown());
  EXPECT_EQ(Ui()->tmp_gui->text, std::string(kDoorLine).substr(0, Ui()->tmp_gui->text.size()));

  Press();
  EXPECT_FALSE(BoxShown()) << "the press closes the door's line";
  EXPECT_TRUE(bow->activeSelf()) << "and does not take the bow";
  EXPECT_FALSE(gm->Flag(kFlagBow));
  EXPECT_FALSE(Holds(*gm, kItemBow));
  EXPECT_TRUE(Bow().activable);

  // The next press, soon after and within the door's line's time, takes the bow and shows its remark.
  StepSeconds(0.2);
  Press();
  EXPECT_FALSE(bow->activeSelf());
  EXPECT_TRUE(gm->Flag(kFlagBow));
  EXPECT_TRUE(Holds(*gm, kItemBow));
  ExpectTheBowsRemarkRead();
}

INSTANTIATE_TEST_SUITE_P(Stages, PressWhileALineShows,
                         ::testing::Values(PressStage{"WhileTheDoorLineTypes", 0.4}, PressStage{"OnceItIsTyped", 1.6}),
                         [](const ::testing::TestParamInfo<PressStage>& i) { return std::string(i.param.name); });

TEST_F(PickupRoomWithRemark, TheBowsRemarkOutlivesTheDoorLineItReplaced) {
  // She steps out of the bow's area (its exit closes the door's line) and back in, and takes the bow while
  // the door's line would still have been typing and then waiting out its second.
  OpenAtTheBow();
  if (HasFatalFailure()) return;
  SayDoorRemark();
  if (HasFatalFailure()) return;
  engine::Harness::SetAxis("Vertical", -1);
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return !Bow().activable; }, 2.0));
  engine::Harness::SetAxis("Vertical", 1);
  ASSERT_TRUE(engine::Harness::StepUntil([this] { return Bow().activable; }, 2.0));
  engine::Harness::SetAxis("Vertical", 0);
  EXPECT_FALSE(BoxShown()) << "leaving the bow closed the door's line";

  Press();
  EXPECT_TRUE(gm->Flag(kFlagBow)) << "with no line open, the press takes the bow";
  ExpectTheBowsRemarkRead();
}

}  // namespace
}  // namespace game
