// The credits: the roll climbs, returns to the menu on its last frame, can be skipped, and leaves the
// ending's music playing.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

class CreditsTest : public MenuTest {
 protected:
  /// From the menu to the credits, as the good ending does, with its music already playing.
  void OpenCredits() {
    BootToMenu(platform::windows);
    Audio()->PlayBack(Music::morning);
    engine::Log::ClearCaptured();
    GM().ChangeScene(22);
    StepFrames(1);
    ASSERT_EQ(ActiveBuildIndex(), 22);
    StepFrames(1);
  }
  static float RollTop() { return Get<engine::RectLayout>("CreditsCanvas/Roll")->ScreenRect().y; }
};

TEST_F(CreditsTest, LoadsCleanlyKeepsTheEndingMusicAndRollsUp) {
  OpenCredits();
  EXPECT_EQ(Complaints(), "");
  EXPECT_EQ(Audio()->GetAudioSource()->clip, Audio()->background_sounds.at(16).clip);
  EXPECT_TRUE(Audio()->GetAudioSource()->isPlaying());
  EXPECT_EQ(Get<engine::Text>("CreditsCanvas/Roll/Thanks")->text, "Grazie per aver giocato");

  const float top = RollTop();
  EXPECT_LT(top, 1080) << "the first line shows at once";
  StepSeconds(2.0);
  EXPECT_LT(RollTop(), top - 60) << "the roll climbs";
  EXPECT_EQ(ActiveBuildIndex(), 22);
}

TEST_F(CreditsTest, TheRollEndsWithThanksInTheMiddleAndReturnsToTheMenuOnItsLastFrame) {
  OpenCredits();
  auto* roll = Get<engine::Animator>("CreditsCanvas/Roll");
  roll->Play("roll", 0.97f);  // near the end of the roll, in its closing hold
  StepFrames(1);
  const engine::Rect thanks = Get<engine::RectLayout>("CreditsCanvas/Roll/Thanks")->ScreenRect();
  EXPECT_NEAR(thanks.y + thanks.h / 2, 540, 1);
  EXPECT_EQ(ActiveBuildIndex(), 22);
  // The rest of the hold is 3 % of the 52 s clip: about 1.6 s.
  EXPECT_FALSE(engine::Harness::StepUntil([] { return ActiveBuildIndex() != 22; }, 1.4));
  EXPECT_TRUE(engine::Harness::StepUntil([] { return ActiveBuildIndex() != 22; }, 0.4));
  EXPECT_EQ(ActiveBuildIndex(), 1);
}

TEST_F(CreditsTest, SkipButtonAndButtonsReturnToTheMenu) {
  for (const char* how : {"click", "AButton", "XButton"}) {
    SCOPED_TRACE(how);
    Restart();
    OpenCredits();
    if (std::string(how) == "click") {
      const engine::Rect skip = Get<engine::RectLayout>("CreditsCanvas/Skip")->ScreenRect();
      Click(skip.x + skip.w / 2, skip.y + skip.h / 2);
    } else {
      engine::Harness::PressButton(how);
      EXPECT_EQ(ActiveBuildIndex(), 22) << "a press in the first second, meant for the ending, is ignored";
      StepSeconds(1.0);
      engine::Harness::PressButton(how);
      StepFrames(1);
    }
    EXPECT_EQ(ActiveBuildIndex(), 1);
  }
}

}  // namespace
}  // namespace game
