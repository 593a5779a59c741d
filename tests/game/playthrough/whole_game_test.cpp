// The whole game, played as a player plays it: from the menu's New game on an empty save folder, on the
// keyboard as data/input.json binds it, at 60 frames a second, through every room of the house in the order
// its doors allow, every puzzle, every key, the King and the Queen, Teo, the three souls, to the Mother and
// the good ending; then, from the menu, Continue back into the saved Workshop and the bad ending. No save is
// placed and no state is set: each step is its segment's own (HouseSteps.h), starting where the one before
// left her, and checks the scene, the flags, the items and the file as that segment does. Between the steps
// the game is only ever given keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"
#include "tools/save_inspector/GameDataJson.h"

namespace game {
namespace {

using namespace playthrough;

constexpr int kWorkshop = 19;

class WholeGame : public Playthrough {
 protected:
  WholeGame() { keyboard = true; }

  /// One step of the house, timed in game seconds (and on the clock on the wall, for the report); false
  /// when it failed, which ends the game there.
  bool Step(const char* name, void (*step)()) {
    const auto wall_from = std::chrono::steady_clock::now();
    const double game_from = engine::Time::realtimeSinceStartup();
    step();
    const double game_s = engine::Time::realtimeSinceStartup() - game_from;
    const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_from).count();
    std::printf("[ whole game ] %-34s %7.1f s of play, %6.1f s on the clock\n", name, game_s, wall_s);
    RecordProperty(std::string("game_seconds_") + name, static_cast<int>(game_s));
    if (HasFatalFailure()) {
      ADD_FAILURE() << "the whole game stopped in the step " << name << " (scene " << ActiveScene() << ")";
      return false;
    }
    return true;
  }
};

TEST_F(WholeGame, FromNewGameThroughTheHouseToTheMorningThenContinuedToTheGlaze) {
  const auto wall_from = std::chrono::steady_clock::now();
  struct Named {
    const char* name;
    void (*step)();
  };
  const Named to_the_mother[] = {
      {"vestibule", NewGameToTheParlour},
      {"parlour", ParlourLampsToTheClockRoom},
      {"clock room", ClockRoomToTheCorridor},
      {"tea salon, a first look", TeaSalonFirstLookAndBack},
      {"nursery", CorridorNurseryAndBack},
      {"boudoir", BoudoirToTheFacePowder},
      {"boudoir, back", BoudoirBackToTheCorridor},
      {"tea salon", TeaSalonAcceptedToTheThrones},
      {"royal wing, the crowns", RoyalWingBothCrowns},
      {"royal wing, the hall's door", CrownsPlacedToTheGarden},
      {"garden, Teo", TeoHelpedAndHisKey},
      {"garden, the drawing", TeosDrawingToTheGallery},
      {"gallery", GalleryToTheWaxCorridor},
      {"wax corridor", WaxCorridorToTheWard},
      {"night ward", NightWardToTheWorkshop},
  };
  for (const Named& s : to_the_mother)
    if (!Step(s.name, s.step)) return;
  ExpectEntered(kWorkshop, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;

  // Every room of the scene list between the front door and the Workshop was entered on the way.
  for (const engine::SceneEntry& e : engine::World::Get().buildList()) {
    if (e.build_index >= kVestibule && e.build_index <= kWorkshop) {
      EXPECT_TRUE(rooms_entered.count(e.build_index)) << "the whole game never entered " << e.build_index << " " << e.name;
    }
  }

  // The file the whole house leaves is the one the Workshop's segment places: its progress, its items and
  // where she stands.
  {
    std::ifstream in(PORCELAIN_FIXTURES_DIR "/game/playthrough/workshop_save.json");
    ASSERT_TRUE(in);
    std::string error;
    const std::optional<GameData> placed = save_inspector::FromJson(nlohmann::json::parse(in, nullptr, false, true), error);
    ASSERT_TRUE(placed.has_value()) << error;
    const GameData earned = Saved();
    EXPECT_EQ(earned.index_room, placed->index_room);
    EXPECT_EQ(earned.pos, placed->pos);
    EXPECT_EQ(earned.look_dir, placed->look_dir);
    EXPECT_EQ(earned.events_done, placed->events_done);
    EXPECT_EQ(earned.events_value, placed->events_value);
    EXPECT_EQ(earned.item_index, placed->item_index);
  }

  // ---- No: the good ending, the credits to their end, the menu with the morning's marker.
  if (!Step("workshop, No", [] { WorkshopToTheEnding(false); })) return;

  // ---- Continue from the menu: the saved Workshop again, as the whole house left it, and Yes this time.
  Nudge("Vertical", -1);
  ASSERT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/Continue"));
  Press();
  ASSERT_EQ(ActiveScene(), kWorkshop) << "Continue did not open the saved Workshop";
  ExpectEntered(kWorkshop, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  for (ProgressFlag f : {ProgressFlag::ines_gave_key, ProgressFlag::nico_at_rest, ProgressFlag::lia_at_rest,
                         ProgressFlag::bruno_call_made, ProgressFlag::teo_episode_over, ProgressFlag::both_crowns_placed,
                         ProgressFlag::good_ending_reached})
    EXPECT_TRUE(GM().Flag(f)) << Label(f) << " was not read back from the save";
  if (!Step("workshop, Yes", [] { WorkshopToTheEnding(true); })) return;

  const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_from).count();
  std::printf("[ whole game ] %-34s %7.1f s of play, %6.1f s on the clock\n", "the whole game",
              engine::Time::realtimeSinceStartup(), wall_s);
  RecordProperty("game_seconds", static_cast<int>(engine::Time::realtimeSinceStartup()));
}

}  // namespace
}  // namespace game
