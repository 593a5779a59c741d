// The last room and both endings, from a save in the Workshop such as the whole house leaves: the Mother's
// pages, "Stay?" answered No, the good ending read to the credits, the credits rolled to their end and the
// menu with its "Morning" marker; then Continue, which brings her back to the Workshop, the answer Yes, the
// bad ending, the credits skipped, and the menu with both markers.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/rooms/workshop/Area15Events.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using namespace playthrough;

constexpr int kWorkshop = 19, kMorning = 20, kGlaze = 21;

struct Workshop : Playthrough {
  static bool Shown(const char* path) {
    engine::GameObject* go = Obj(path);
    EXPECT_NE(go, nullptr) << path;
    return go && go->activeSelf();
  }

  // From the Workshop's entrance to the bench, the Mother's four pages, one press each, and her question.
  static void HearHerOut() {
    ASSERT_TRUE(WalkTo({0, 1.6f}, "the Mother's bench"));
    const auto* mother = Get<Area15Events>("Mother");
    ASSERT_NE(mother, nullptr);
    for (const std::string& page : mother->phrase_ita) {
      Press();
      ASSERT_TRUE(WaitForText(page));
    }
    Press();
    ASSERT_TRUE(Harness::StepUntil([] { return Obj("EndingChoice")->activeInHierarchy(); }, 1.0))
        << "no question after her last page";
    EXPECT_FALSE(Ui()->t_box->activeSelf());
    EXPECT_EQ(Get<engine::Text>("EndingChoice/Panel/Question")->text, "Restare?");
    EXPECT_FALSE(GM().paused) << "the question leaves her free to walk away";
  }

  // The ending's three pages, each turned once it is typed; the last press loads the credits.
  static void ReadTheEnding(int scene) {
    ASSERT_EQ(ActiveScene(), scene);
    auto* ending = Get<CinematicUi>("Ending");
    ASSERT_NE(ending, nullptr);
    for (const std::string& page : ending->phrase_it) {
      ASSERT_TRUE(Harness::StepUntil([&] { return !ending->is_writing && ending->text->text == page; }, 8.0))
          << "the ending shows \"" << ending->text->text << "\"";
      EXPECT_TRUE(GM().paused);
      Press();
    }
    ASSERT_TRUE(Harness::StepUntil([] { return ActiveScene() == kCredits; }, 1.0))
        << "the ending did not roll into the credits";
  }

  // No (the first time): the good ending, its flag on file with the Workshop still the saved room, the whole
  // roll of the credits and the menu with the morning's marker. Yes (after it): the bad ending, the credits
  // skipped once they have begun, and the menu with both markers.
  static void ToTheEnding(bool stay) {
    EXPECT_FALSE(Shown("EndingChoice"));
    HearHerOut();
    if (HasFatalFailure()) return;
    Harness::StepSeconds(0.6);
    Press(stay ? "AButton" : "XButton");
    ReadTheEnding(stay ? kGlaze : kMorning);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(SavedFlag(ProgressFlag::good_ending_reached));
    EXPECT_EQ(SavedFlag(ProgressFlag::bad_ending_reached), stay);
    EXPECT_EQ(Saved().index_room, kWorkshop);
    if (!stay) {
      EXPECT_TRUE(GM().Flag(ProgressFlag::good_ending_reached));
      ASSERT_TRUE(Harness::StepUntil([] { return ActiveScene() == kMenu; }, 60.0)) << "the credits never returned to the menu";
    } else {
      Harness::StepSeconds(1.2);
      Press("XButton");
      ASSERT_TRUE(Harness::StepUntil([] { return ActiveScene() == kMenu; }, 2.0)) << "the skip did not return to the menu";
    }
    Harness::StepFrames(2);
    EXPECT_TRUE(Shown("MenuCanvas/Front/GoodEnding"));
    EXPECT_EQ(Shown("MenuCanvas/Front/BadEnding"), stay);
  }
};

TEST_F(Playthrough, NoWakesHerToMorningYesGlazesHerAndTheMenuMarksEachEnding) {
  PlaceSaveJson(PORCELAIN_FIXTURES_DIR "/game/playthrough/workshop_save.json");
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kWorkshop, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  Workshop::ToTheEnding(false);
  if (HasFatalFailure()) return;

  // ---- Continue: the Workshop again, and Yes this time.
  Nudge("Vertical", -1);
  ASSERT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/Continue"));
  Press();
  ASSERT_EQ(ActiveScene(), kWorkshop);
  ExpectEntered(kWorkshop, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  Workshop::ToTheEnding(true);
}

}  // namespace

namespace playthrough {
void WorkshopToTheEnding(bool stay) { Workshop::ToTheEnding(stay); }
}  // namespace playthrough
}  // namespace game
