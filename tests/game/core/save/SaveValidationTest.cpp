// Which decoded saves the running game can apply, against the sizes of its lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "game/core/save/GameData.h"
#include "game/core/save/SaveValidation.h"

namespace {

// 5 flags, 2 values, a catalogue of 6 items.
const game::SaveLimits kLimits{5, 2, 6};

// Fits kLimits with three of 5 flags, both values, and items 2 and 5, where 5 is the last number
// in a catalogue of 6. Tests change one part of it, so a refusal can only come from that change.
game::GameData Good() { return game::GameData({true, false, true}, 4, 3, {0, 1}, {5, 0}, {2, 5}, {0, 12, 7}, false); }

}  // namespace

TEST(SaveValidation, AcceptsSavesThatFitTheLists) {
  // These sit on the edges of what is allowed: five flags for a limit of 5, item numbers 0 and 5,
  // empty lists, and look_dir and playTime longer than needed. Room 2 is not checked, as kLimits
  // has no room test.
  const std::vector<std::pair<const char*, game::GameData>> usable = {
      {"fewer flags and values than the lists", Good()},
      {"exactly as many", game::GameData(std::vector<bool>(5), 2, 0, {0, 0}, {1, 2}, {0, 5}, {0, 0, 0}, true)},
      {"no flags, values or items", game::GameData({}, 2, 0, {0, 0}, {}, {}, {0, 0, 0}, true)},
      {"longer look_dir and playTime", game::GameData({}, 2, 0, {0, 1, 9}, {}, {}, {1, 2, 3, 4}, true)},
      {"an entry side outside the enumeration", game::GameData({}, 2, 9, {0, 0}, {}, {}, {0, 0, 0}, true)},
  };
  for (const auto& [label, data] : usable) EXPECT_EQ(game::FindSaveProblem(data, kLimits), std::nullopt) << label;
}

TEST(SaveValidation, RefusesSavesThatWouldIndexPastTheLists) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* label;
    game::GameData data;
    const char* reason;
  };
  // Each call starts from a fresh Good(), so no change carries over into another case.
  auto with = [](auto change) {
    game::GameData d = Good();
    change(d);
    return d;
  };
  // Counts may equal their limit but item numbers may not: 5 flags fit and 6 do not, while item 6
  // is already one past the last number, 5. In {2, 6} the first item is fine, so the message must
  // name held item 1, counted from 0.
  const std::vector<Case> cases = {
      {"more flags", with([](auto& d) { d.events_done.assign(6, false); }), "6 progress flags but the game has 5"},
      {"more values", with([](auto& d) { d.events_value = {1, 2, 3}; }), "3 progress values but the game has 2"},
      {"item past the catalogue", with([](auto& d) { d.item_index = {2, 6}; }), "held item 1 has the number 6"},
      {"negative item", with([](auto& d) { d.item_index = {-1}; }), "held item 0 has the number -1"},
      {"look_dir of one entry", with([](auto& d) { d.look_dir = {1}; }), "look_dir needs 2 entries but has 1"},
      {"no look_dir", with([](auto& d) { d.look_dir.clear(); }), "look_dir needs 2 entries but has 0"},
      {"look_dir not a number", with([nan](auto& d) { d.look_dir = {nan, 0}; }), "not a finite direction"},
      {"look_dir infinite", with([inf](auto& d) { d.look_dir = {0, -inf}; }), "not a finite direction"},
      {"playTime of two entries", with([](auto& d) { d.playTime = {1, 2}; }), "playTime needs 3 entries but has 2"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = game::FindSaveProblem(c.data, kLimits);
    // Fatal, because the next line reads the optional, which must hold a value.
    ASSERT_TRUE(problem.has_value()) << c.label;
    EXPECT_NE(problem->find(c.reason), std::string::npos) << c.label << ": " << *problem;
  }
}

TEST(SaveValidation, UnsetLimitsCheckOnlyTheRecordItself) {
  game::GameData big = Good();
  // With no limits set there is no upper bound, so 1000 flags and item number 1000000 both pass.
  big.events_done.assign(1000, true);
  big.item_index = {1000000};
  EXPECT_EQ(game::FindSaveProblem(big, game::SaveLimits{}), std::nullopt);
  // A negative number can index no list of any size, so it is refused even without limits.
  big.item_index = {-3};
  EXPECT_EQ(game::FindSaveProblem(big, game::SaveLimits{}), "held item 0 has the number -3, which is not in the catalogue");
}

TEST(SaveValidation, RefusesARoomOutsideTheSceneListAndAPlayTimeTheClockCannotCount) {
  game::SaveLimits limits = kLimits;
  // Rooms are judged by this function instead of a count. Here 0 to 4 exist, so room 4 below is
  // the last that passes.
  limits.is_scene = [](std::int32_t index) { return index >= 0 && index <= 4; };
  // Sets room and time together, so each case can keep one valid while testing the other.
  auto with = [](std::int32_t room, std::vector<std::int32_t> time) {
    game::GameData d = Good();
    d.index_room = room;
    d.playTime = std::move(time);
    return d;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The highest values that still pass: 59 for minutes and seconds, and kMaxPlayHours itself,
  // which is included in the range.
  const std::vector<std::pair<const char*, game::GameData>> fine = {
      {"the last second of a minute and of an hour", with(4, {3, 59, 59})},
      {"as many hours as the clock may show", with(2, {game::kMaxPlayHours, 0, 0})},
  };
  for (const auto& [label, data] : fine) EXPECT_EQ(game::FindSaveProblem(data, limits), std::nullopt) << label;
  // Just outside each bound: 60 seconds or minutes, one hour over the maximum, and -1. The time
  // cases use room 4, which is valid, so the room cannot be what refuses them. The hour at the
  // integer limit must be printed in full, as 2147483647, with no overflow on the way.
  const std::vector<std::tuple<const char*, game::GameData, const char*>> refused = {
      {"a room of a later version", with(57, {0, 0, 0}), "its room, build index 57, is not in this game's scene list"},
      {"a negative room", with(-1, {0, 0, 0}), "build index -1, is not in this game's scene list"},
      // The counter rolls over at exactly 60: from 60 on it would count for ever.
      {"sixty seconds", with(4, {0, 0, 60}), "the play time 0 h 0 m 60 s"},
      {"sixty minutes", with(4, {0, 60, 0}), "the play time 0 h 60 m 0 s"},
      {"negative seconds", with(4, {0, 0, -1}), "the play time 0 h 0 m -1 s"},
      {"an hour at the integer limit", with(4, {kMax, 59, 59}), "the play time 2147483647 h 59 m 59 s"},
      {"one hour past the most the clock shows", with(4, {game::kMaxPlayHours + 1, 0, 0}), "is not a time the clock"},
      {"negative hours", with(4, {-5, 0, 0}), "the play time -5 h"},
  };
  for (const auto& [label, data, reason] : refused) {
    const std::optional<std::string> problem = game::FindSaveProblem(data, limits);
    ASSERT_TRUE(problem.has_value()) << label;
    // Looks for a part of the message, so a case can give just the words that matter to it.
    EXPECT_NE(problem->find(reason), std::string::npos) << label << ": " << *problem;
  }
}
