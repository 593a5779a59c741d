// The house check: a small house of fixture rooms played through in order, faults planted in it one at a
// time and named with their file and object, a house with a gap in its scene list, and the gates the check
// reads in the game's own rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/lint/House.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

const std::string kDir = PORCELAIN_FIXTURES_DIR "/game/house/";

// The small house: start, menu, hall (2), study (3) north of it, vault (4) behind the hall's east door.
std::map<int, std::string> SmallHouse() {
  return {{0, "empty.json"}, {1, "empty.json"}, {2, "hall.json"}, {3, "study.json"}, {4, "vault.json"}};
}

const char* NameOf(int index) {
  static const std::map<int, const char*> names = {{0, "Start"}, {1, "Menu"}, {2, "Hall"}, {3, "Study"},
                                                   {4, "Vault"}, {5, "Far"}};
  return names.at(index);
}

HouseReport Check(const std::map<int, std::string>& files) {
  std::vector<engine::SceneEntry> build;
  for (const auto& [index, file] : files) build.push_back({index, kDir + file, NameOf(index)});
  std::vector<std::string> errors;
  const HouseMap map = ReadHouse(build, errors);
  HouseReport r = SolveHouse(map);
  r.errors.insert(r.errors.begin(), errors.begin(), errors.end());
  return r;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

class HouseCheck : public GameTestBase {};

TEST_F(HouseCheck, TheSmallHouseIsPlayedThroughInTheOrderAPlayerWould) {
  const HouseReport r = Check(SmallHouse());
  EXPECT_TRUE(r.errors.empty()) << Lines(r.errors);
  EXPECT_TRUE(r.notes.empty()) << Lines(r.notes);
  const std::vector<std::string> expected = {
      "0 Start, the start scene",
      "1 Menu, from 0 by the start-up, a second after the game opens",
      "2 Hall, from 1 by New game",
      // The vault's door is shut: the study first, where the clock shows the key.
      "3 Study, from 2 by 'PassageNorth' ChangeScene: flag 49 'clock solved', flag 2 'clock key taken'",
      "back in 2 Hall: flag 4 'clock door open'",
      "4 Vault, from 2 by 'PassageEast' ChangeScene: flag 12 'lipstick'",
  };
  EXPECT_EQ(r.order, expected) << Lines(r.order);
}

TEST_F(HouseCheck, APlantedFaultIsNamedWithItsFileAndObject) {
  struct Case {
    const char* what;
    std::map<int, std::string> swap;
    std::vector<std::string> errors;  // each must be among the errors, and nothing else may be
  };
  const Case cases[] = {
      {"a door whose key flag nothing sets",
       {{2, "hall_unkeyed.json"}},
       {kDir + "hall_unkeyed.json: 'EastDoor' Door: never done: it needs its key, flag 7 'boudoir door open', which "
               "nothing in the house sets",
        kDir + "hall_unkeyed.json: 'PassageEast' ChangeScene: never opens: it needs the door 'EastDoor' Door open, "
               "flag 4 'clock door open', which is never set before it",
        "build.json: 4 Vault (" + kDir + "vault.json) cannot be reached: every way there stays closed (" + kDir +
            "hall_unkeyed.json: 'PassageEast' ChangeScene)",
        // Nothing opens the door the study's key was for.
        kDir + "study.json: 'Key' Key: its flag 2 'clock key taken' opens no door of the house"}},
      {"a passage into a side with no spawn point",
       {{3, "study_no_spawn.json"}},
       {kDir + "hall.json: 'PassageNorth' ChangeScene: leads to the down side of 3 Study (" + kDir +
        "study_no_spawn.json), which has no spawn point there (its AreaData's down is empty)"}},
      {"a key that opens no door",
       {{3, "study_stray_key.json"}},
       {kDir + "study_stray_key.json: 'StrayKey' Key: its flag 3 'bear key taken' opens no door of the house"}},
      {"a spawn point inside the way back",
       {{4, "vault_spawn_in_passage.json"}},
       {kDir + "vault_spawn_in_passage.json: the left spawn point 'SpawnLeft' stands inside 'PassageWest': she would "
               "leave the moment she arrives"}},
      {"two rooms leading into one side",
       {{4, "vault_wrong_side.json"}},
       {kDir + "vault_wrong_side.json: 'PassageWest' ChangeScene: leads to the up side of 2 Hall, which 'PassageSouth' "
               "ChangeScene of 3 leads to already: each side of a room serves one neighbour"}},
      {"a room no way leads to",
       {{5, "lonely.json"}},
       {"build.json: 5 Far (" + kDir + "lonely.json) cannot be reached: no way leads there"}},
  };
  for (const Case& c : cases) {
    std::map<int, std::string> files = SmallHouse();
    for (const auto& [index, file] : c.swap) files[index] = file;
    const HouseReport r = Check(files);
    for (const std::string& e : c.errors)
      EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), e), r.errors.end())
          << c.what << ": missing\n  " << e << "\namong\n" << Lines(r.errors);
    EXPECT_EQ(r.errors.size(), c.errors.size()) << c.what << ":\n" << Lines(r.errors);
  }
}

TEST_F(HouseCheck, AHiddenThingNothingKnownShowsIsTakenAsShownWithANote) {
  std::map<int, std::string> files = SmallHouse();
  files[3] = "study_hidden_key.json";
  const HouseReport r = Check(files);
  EXPECT_TRUE(r.errors.empty()) << Lines(r.errors);
  ASSERT_EQ(r.notes.size(), 1u) << Lines(r.notes);
  EXPECT_EQ(r.notes[0], kDir + "study_hidden_key.json: 'Key' is hidden in the data and the check knows nothing that "
                               "shows it: taken as shown once she is in the room");
}

TEST_F(HouseCheck, AMissingRoomClosesTheWaysIntoItAndWhatLiesBeyondIsCheckedAsEnteredFromThere) {
  // No vault (4): the hall's east way leads nowhere, and the far room (5) is entered from where it would be.
  const HouseReport r = Check({{0, "empty.json"}, {1, "empty.json"}, {2, "hall.json"}, {3, "study.json"}, {5, "far.json"}});
  EXPECT_TRUE(r.errors.empty()) << Lines(r.errors);
  const std::vector<std::string> notes = {
      "house: scene 4 is not in the scene list yet: the ways into it stay closed, and what lies beyond it is checked "
      "as if she came in from there",
      "house: 5 Far is reached by no open way while the house has gaps",
      // The grille's key is the lipstick of the vault that is not built yet.
      kDir + "far.json: 'Grille' Door: never done: it needs its key, flag 12 'lipstick', which nothing in the house "
             "sets yet (the house has gaps)",
  };
  EXPECT_EQ(r.notes, notes) << Lines(r.notes);
  ASSERT_FALSE(r.order.empty());
  EXPECT_EQ(r.order.back(), "5 Far, as if from a room not built yet");
}

// The gates of the house as its rooms are built, read from the game's own data: each way that HOUSE.md's
// map bars is barred by what stands in it, so a door moved away from its doorway shows here.
TEST_F(HouseCheck, TheGamesRoomsKeepTheirWaysAndThingsBehindTheGatesOfTheMap) {
  std::vector<std::string> errors;
  const HouseMap map = ReadHouse(engine::World::Get().buildList(), errors);
  EXPECT_TRUE(errors.empty()) << Lines(errors);
  struct Gate {
    int room, to;
    std::vector<int> needs;  // each must be one of the way's needs
  };
  const Gate gates[] = {
      {3, 4, {0}}, {4, 5, {4}}, {5, 8, {7}}, {6, 9, {41}}, {11, 12, {11}}, {9, 13, {10}}, {13, 14, {19}},
      {14, 15, {8, 20}}, {2, 3, {}}, {5, 6, {}}, {5, 7, {}}, {9, 10, {}}, {9, 11, {}},
  };
  for (const Gate& g : gates) {
    const HouseScene* room = nullptr;
    for (const HouseScene& s : map.scenes)
      if (s.index == g.room) room = &s;
    if (!room) continue;  // not built yet
    const HouseExit* way = nullptr;
    for (const HouseExit& e : room->exits)
      if (e.to == g.to && e.passage) way = &e;
    ASSERT_NE(way, nullptr) << "no way from " << g.room << " to " << g.to;
    std::vector<int> needs;
    for (const HouseNeed& n : way->needs) needs.insert(needs.end(), n.any_of.begin(), n.any_of.end());
    std::sort(needs.begin(), needs.end());
    EXPECT_EQ(needs, g.needs) << "the way from " << g.room << " to " << g.to;
  }
  // And the keys and things kept hidden or walled in until a flag: the clock's key, the bears' key, the
  // lipstick in the cocoon, the hall's key, the crowns, Teo's key and his drawing under the flowers, the
  // candle of the gallery's second scenery, the holder that waits for Nico.
  const Gate deeds[] = {{4, 2, {49}}, {7, 3, {5}},   {3, 12, {0}},  {9, 47, {46}}, {10, 16, {11}},
                        {12, 18, {17}}, {13, 30, {37}}, {13, 6, {37}}, {14, 40, {8}},  {15, 25, {22}}};
  for (const Gate& g : deeds) {  // `to` is the flag the deed sets
    const HouseScene* room = nullptr;
    for (const HouseScene& s : map.scenes)
      if (s.index == g.room) room = &s;
    if (!room) continue;
    const HouseDeed* deed = nullptr;
    for (const HouseDeed& d : room->deeds)
      if (std::find(d.sets.begin(), d.sets.end(), g.to) != d.sets.end()) deed = &d;
    ASSERT_NE(deed, nullptr) << "nothing in " << g.room << " sets flag " << g.to;
    std::vector<int> needs;
    for (const HouseNeed& n : deed->needs) needs.insert(needs.end(), n.any_of.begin(), n.any_of.end());
    std::sort(needs.begin(), needs.end());
    EXPECT_EQ(needs, g.needs) << deed->object << " in " << g.room;
  }
}

}  // namespace
}  // namespace game
