// An item lying in a room: taken once with the action button (sound, the held items, its flag, its remark
// read to its end before the box closes), kept in the save and absent from every later visit; bound to
// ShowText alone, the action only shows and hides the remark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/Harness.h"
#include "engine/ui/Text.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/rooms/pickups/Area3Events.h"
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

}  // namespace
}  // namespace game
