// What counts as a played game, the one New game must ask before replacing: any trace of play, never the
// settings a fresh installation already has.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/GameManager.h"
#include "game/core/PlayedGame.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

// Each case makes a single change to a freshly reset manager and asks HasProgress for its verdict,
// so a failure names the one field that was misjudged. The cases share one manager, which makes
// the reset at the top of the loop part of every case.
class PlayedGameTest : public GameTestBase {};

TEST_F(PlayedGameTest, AnyTraceOfPlayCountsAndTheSettingsFlagsDoNot) {
  struct Case {
    const char* what;
    std::function<void(GameManager&)> change;
    bool played;
  };
  const Case cases[] = {
      {"a fresh reset", [](GameManager&) {}, false},
      {"the animations option", [](GameManager& gm) { gm.SetFlag(ProgressFlag::animations_option, true); }, false},
      {"the camera zoomed in", [](GameManager& gm) { gm.SetFlag(ProgressFlag::camera_zoomed_in, true); }, false},
      {"a second of play", [](GameManager& gm) { gm.seg = 1; }, true},
      {"an hour of play", [](GameManager& gm) { gm.hour = 1; }, true},
      {"a later room", [](GameManager& gm) { gm.last_scene = 3; }, true},
      {"the introduction seen", [](GameManager& gm) { gm.SetFlag(ProgressFlag::introduction_seen, true); }, true},
      {"an ending reached", [](GameManager& gm) { gm.SetFlag(ProgressFlag::good_ending_reached, true); }, true},
      {"a progress value", [](GameManager& gm) { gm.SetValue(ProgressValue::bear_puzzle_state, 1); }, true},
      {"an item held", [](GameManager& gm) { gm.player_items = {gm.all_items.at(3)}; }, true},
  };
  GameManager* gm = MakeManagerOnly();
  ASSERT_NE(gm, nullptr);
  for (const Case& c : cases) {
    // Undoes the case before; otherwise the one second of play would linger and every later row
    // would pass because of it.
    gm->ResetData();
    // A reset on a desktop turns this option on, so it is cleared here: the first row then has no
    // flag set, and the second really switches one.
    gm->SetFlag(ProgressFlag::animations_option, false);
    c.change(*gm);
    EXPECT_EQ(HasProgress(*gm), c.played) << c.what;
  }
}

}  // namespace
}  // namespace game
