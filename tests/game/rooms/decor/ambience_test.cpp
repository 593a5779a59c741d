// What a room does on its own: cues that come now and then at uneven intervals of game time (held by the
// pause, ended by their flag), and a doll whose head follows her without twitching.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/Player.h"
#include "game/rooms/decor/AmbientCue.h"
#include "game/rooms/decor/WatchesHer.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

class AmbienceRoom : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    LoadRoom("ambience_room.json");
    StepFrames(1);  // her first frame
  }
  /// Game-time moments at which the source started playing, over the next `seconds` of game time.
  std::vector<double> Plays(engine::AudioSource* source, double seconds) {
    std::vector<double> at;
    bool was = source->isPlaying();
    const double until = engine::Time::time() + seconds;
    while (engine::Time::time() < until) {
      StepFrames(1);
      const bool now = source->isPlaying();
      if (now && !was) at.push_back(engine::Time::time());
      was = now;
      source->Stop();  // each cue counted once, however long its clip
      was = false;
    }
    return at;
  }
};

TEST_F(AmbienceRoom, ACueComesAtUnevenIntervalsNeverEarlyHeldByThePauseAndEndedByItsFlag) {
  auto* rustle = FindComponent<engine::AudioSource>("Draught");
  auto* curtain = FindComponent<engine::Animator>("Curtain");
  ASSERT_TRUE(rustle && curtain);
  const double entered = engine::Time::time();
  const std::vector<double> at = Plays(rustle, 30);
  ASSERT_GE(at.size(), 6u) << "a cue every 2 to 4 seconds came too seldom";
  EXPECT_GE(at.front() - entered, 2.0 - 0.05) << "the first cue came before its shortest wait";
  std::set<int> gaps;
  for (size_t i = 1; i < at.size(); ++i) {
    const double gap = at[i] - at[i - 1];
    EXPECT_GE(gap, 2.0 - 0.05);
    EXPECT_LE(gap, 4.0 + 0.05);
    gaps.insert(static_cast<int>(gap * 10));
  }
  EXPECT_GT(gaps.size(), 2u) << "the cue keeps time like a metronome";

  // The cue moves the curtain with its sound.
  while (!curtain->IsInState("gust") && engine::Time::time() < entered + 40) StepFrames(1);
  EXPECT_TRUE(curtain->IsInState("gust")) << "the draught never moved the curtain";

  // Under the pause (time scale 0) nothing comes, however long she waits.
  engine::Time::SetTimeScale(0);
  rustle->Stop();
  StepSeconds(10);
  EXPECT_FALSE(rustle->isPlaying()) << "a cue came while time stood still";
  engine::Time::SetTimeScale(1);

  // The missing tick ends once the clock runs.
  auto* tick = FindComponent<engine::AudioSource>("Tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_FALSE(Plays(tick, 4).empty());
  gm->SetFlag(ProgressFlag::clock_solved, true);
  EXPECT_TRUE(Plays(tick, 6).empty()) << "the missing tick went on after the clock was solved";
}

TEST_F(AmbienceRoom, TheDollsHeadFollowsHerWithAClickAndDoesNotTwitchOnABoundary) {
  auto* doll = FindComponent<WatchesHer>("Head");
  auto* head = FindComponent<engine::SpriteRenderer>("Head");
  auto* click = FindComponent<engine::AudioSource>("Head");
  ASSERT_TRUE(doll && head && click);
  const engine::Sprite* front = head->sprite;
  const auto stand = [&](float x) {
    gm->current_player->rb2d->SetPosition({x, 0});
    StepFrames(2);
  };
  struct Step {
    float x;
    int looks;      // 0 left, 1 front, 2 right
    bool clicks;
  };
  const Step steps[] = {
      {0, 1, false},    {-1.2f, 1, false},  // past the front band but not by the hysteresis: still in front
      {-1.5f, 0, true}, {-1.0f, 0, false},  // turned left; back on the boundary, it keeps looking left
      {-0.6f, 1, true}, {1.6f, 2, true},   {1.1f, 2, false}, {0.5f, 1, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    click->Stop();
    stand(s.x);
    EXPECT_EQ(doll->Looking(), s.looks);
    EXPECT_EQ(head->sprite, doll->looks.at(static_cast<size_t>(s.looks)));
    EXPECT_EQ(click->isPlaying(), s.clicks);
  }

  // With the decorative animations off, the head stays as the room has it.
  gm->SetFlag(ProgressFlag::animations_option, false);
  LoadRoom("ambience_room.json");
  StepFrames(1);
  doll = FindComponent<WatchesHer>("Head");
  head = FindComponent<engine::SpriteRenderer>("Head");
  ASSERT_TRUE(doll && head);
  stand(-3);
  EXPECT_EQ(head->sprite, front);
}

}  // namespace
}  // namespace game
