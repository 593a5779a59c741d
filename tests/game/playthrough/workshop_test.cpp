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
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using namespace playthrough;

constexpr int kWorkshop = 19, kMorning = 20, kGlaze = 21;

TEST_F(Playthrough, NoWakesHerToMorningYesGlazesHerAndTheMenuMarksEachEnding) {
  const auto shown = [](const char* path) {
    engine::GameObject* go = Obj(path);
    EXPECT_NE(go, nullptr) << path;
    return go && go->activeSelf();
  };
  // From the Workshop's entrance to the bench, the Mother's four pages, one press each, and her question.
  const auto hear_her_out = [this] {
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
  };
  // The ending's three pages, each turned once it is typed; the last press loads the credits.
  const auto read_the_ending = [](int scene) {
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
  };

  PlaceSaveJson(PORCELAIN_FIXTURES_DIR "/game/playthrough/workshop_save.json");
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kWorkshop, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(shown("EndingChoice"));

  // ---- No: the good ending, its flag on file with the Workshop still the saved room, the whole roll of the
  // credits and the menu with the morning's marker.
  hear_her_out();
  if (HasFatalFailure()) return;
  Harness::StepSeconds(0.6);
  Press("XButton");
  read_the_ending(kMorning);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(GM().Flag(ProgressFlag::good_ending_reached));
  EXPECT_TRUE(SavedFlag(ProgressFlag::good_ending_reached));
  EXPECT_FALSE(SavedFlag(ProgressFlag::bad_ending_reached));
  EXPECT_EQ(Saved().index_room, kWorkshop);
  ASSERT_TRUE(Harness::StepUntil([] { return ActiveScene() == kMenu; }, 60.0)) << "the credits never returned to the menu";
  Harness::StepFrames(2);
  EXPECT_TRUE(shown("MenuCanvas/Front/GoodEnding"));
  EXPECT_FALSE(shown("MenuCanvas/Front/BadEnding"));

  // ---- Continue: the Workshop again, and Yes this time; the credits skipped once they have begun.
  Nudge("Vertical", -1);
  ASSERT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/Continue"));
  Press();
  ASSERT_EQ(ActiveScene(), kWorkshop);
  ExpectEntered(kWorkshop, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  hear_her_out();
  if (HasFatalFailure()) return;
  Harness::StepSeconds(0.6);
  Press("AButton");
  read_the_ending(kGlaze);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(SavedFlag(ProgressFlag::bad_ending_reached));
  EXPECT_TRUE(SavedFlag(ProgressFlag::good_ending_reached));
  EXPECT_EQ(Saved().index_room, kWorkshop);
  Harness::StepSeconds(1.2);
  Press("XButton");
  ASSERT_TRUE(Harness::StepUntil([] { return ActiveScene() == kMenu; }, 2.0)) << "the skip did not return to the menu";
  Harness::StepFrames(2);
  EXPECT_TRUE(shown("MenuCanvas/Front/GoodEnding"));
  EXPECT_TRUE(shown("MenuCanvas/Front/BadEnding"));
}

}  // namespace
}  // namespace game
