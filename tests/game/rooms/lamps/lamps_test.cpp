// The coloured-lamps parlour: lamps stood up and switched, the beam's mix polled every frame, the solution
// (blue and red only) with its effects, sound and save, and the room entered again once solved.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/render/SpriteRenderer.h"
#include "game/areas/AreaData.h"
#include "game/player/Player.h"
#include "game/rooms/lamps/Area2Events.h"
#include "game/rooms/lamps/Area2Puzzle.h"
#include "game/rooms/lamps/Lamp.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

const engine::Color kPurple{0.5f, 0, 0.5f, 1}, kBrown{0.4f, 0.25f, 0.1f, 1}, kYellow{1, 1, 0, 1};

class LampRoom : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    EnterRoom();
  }

  void EnterRoom() {
    LoadRoom("lamps_room.json");
    if (HasFatalFailure()) return;
    puzzle = FindComponent<Area2Puzzle>("Beam");
    beam = Find("Line");
    capsule = Find("Capsule");
    blue = FindComponent<Lamp>("BlueLamp");
    red = FindComponent<Lamp>("RedLamp");
    yellow = FindComponent<Lamp>("YellowLamp");
    blue_events = FindComponent<Area2Events>("BlueTrigger");
    red_events = FindComponent<Area2Events>("RedTrigger");
    yellow_events = FindComponent<Area2Events>("YellowTrigger");
    ASSERT_TRUE(puzzle && beam && capsule && blue && red && yellow && blue_events && red_events && yellow_events);
    StepFrames(1);  // the first frame: set-up, the girl enters the blue lamp's area
    for (Area2Events* e : {blue_events, red_events, yellow_events}) e->activable = true;
    SilenceEffects();
  }

  // One press on a lamp, between frames, as the interaction trigger delivers it.
  void Press(Area2Events* events, Lamp* lamp) { events->TurnOnLights(lamp->gameObject()); }

  engine::Color Beam() const { return beam->GetComponent<engine::SpriteRenderer>()->color; }
  static bool Lit(const Lamp* l) { return l->IsLit(); }
  int ActiveSparkles() const {
    int n = 0;
    for (const auto& ref : gm->current_area_data->pool_dictionary.at(0)) n += ref->activeSelf() ? 1 : 0;
    return n;
  }

  // The whole solution from the room as it starts: stand blue, light it, light red, put yellow out.
  void Solve() {
    Press(blue_events, blue);
    Press(blue_events, blue);
    Press(red_events, red);
    Press(yellow_events, yellow);
    StepFrames(1);
    ASSERT_TRUE(puzzle->completed);
  }

  Area2Puzzle* puzzle = nullptr;
  engine::GameObject* beam = nullptr;
  engine::GameObject* capsule = nullptr;
  Lamp *blue = nullptr, *red = nullptr, *yellow = nullptr;
  Area2Events *blue_events = nullptr, *red_events = nullptr, *yellow_events = nullptr;
};

TEST_F(LampRoom, AFallenLampStartsDarkEvenWithItsLightOnInTheData) {
  EXPECT_FALSE(Lit(blue));
  EXPECT_FALSE(Lit(red));
  EXPECT_TRUE(Lit(yellow));
  EXPECT_EQ(Beam(), kYellow);
  EXPECT_FALSE(puzzle->completed);
}

TEST_F(LampRoom, TheBeamShowsTheMixOfTheLitLamps) {
  struct Case {
    bool b, r, y;
    engine::Color Area2Puzzle::*colour;
  };
  const Case cases[] = {
      {true, true, true, &Area2Puzzle::brown},  {false, true, true, &Area2Puzzle::orange},
      {false, false, true, &Area2Puzzle::yellow}, {true, false, true, &Area2Puzzle::green},
      {true, false, false, &Area2Puzzle::blue},  {false, false, false, &Area2Puzzle::null_col},
      {false, true, false, &Area2Puzzle::red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blue " << c.b << " red " << c.r << " yellow " << c.y);
    blue->light_obj->SetActive(c.b);
    red->light_obj->SetActive(c.r);
    yellow->light_obj->SetActive(c.y);
    StepFrames(1);
    EXPECT_EQ(Beam(), puzzle->*c.colour);
    EXPECT_FALSE(puzzle->completed);
  }
  EXPECT_FALSE(gm->Flag(ProgressFlag::lamps_solved));
}

TEST_F(LampRoom, AFallenLampIsStoodUpDarkThenSwitched) {
  const engine::Vector3 spot = blue->transform().parent()->position();
  Press(blue_events, blue);
  EXPECT_TRUE(blue->stand);
  EXPECT_TRUE(Playing(Sfx::lamp_stand));
  EXPECT_FALSE(Playing(Sfx::lamp_switch));
  EXPECT_EQ(blue->transform().localPosition(), engine::Vector3(-1, -1.5f, 0));
  EXPECT_EQ(blue->transform().position(), spot + engine::Vector3(-1, -1.5f, 0));
  EXPECT_EQ(blue->transform().rotation(), 0);
  EXPECT_FALSE(Lit(blue));

  Press(blue_events, blue);
  EXPECT_TRUE(Lit(blue));
  EXPECT_TRUE(Playing(Sfx::lamp_switch));
  Press(blue_events, blue);
  EXPECT_FALSE(Lit(blue));
  EXPECT_EQ(blue->transform().localPosition(), engine::Vector3(-1, -1.5f, 0));  // it never falls again
}

TEST_F(LampRoom, AllThreeLitIsBrownAndPuttingYellowOutSolvesAtOnce) {
  ForgetSave();
  Press(blue_events, blue);
  Press(blue_events, blue);
  Press(red_events, red);
  StepFrames(1);
  EXPECT_EQ(Beam(), kBrown);
  EXPECT_FALSE(puzzle->completed);
  SilenceEffects();

  Press(yellow_events, yellow);
  EXPECT_FALSE(puzzle->completed);  // found by the beam's own look, in the coming frame
  StepFrames(1);
  EXPECT_TRUE(puzzle->completed);
  EXPECT_EQ(Beam(), kPurple);
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_FALSE(capsule->activeSelf());
  EXPECT_TRUE(Playing(Sfx::solved));
  EXPECT_TRUE(gm->Flag(ProgressFlag::lamps_solved));
  EXPECT_TRUE(SaveWritten());
  EXPECT_TRUE(SavedFlag(ProgressFlag::lamps_solved));
  // One sparkle where the beam was and one where the capsule was.
  const auto& pool = gm->current_area_data->pool_dictionary.at(0);
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_TRUE(pool[0]->activeSelf());
  EXPECT_TRUE(pool[1]->activeSelf());
  EXPECT_EQ(pool[0]->transform().position(), engine::Vector3(1, 3, 0));
  EXPECT_EQ(pool[1]->transform().position(), engine::Vector3(6, 2, 0));
}

TEST_F(LampRoom, SolvedInTheFrameTheSecondOfThePairLightsWhicheverItIs) {
  // Red last, then (from a fresh room) blue last.
  for (const bool red_last : {true, false}) {
    SCOPED_TRACE(red_last ? "red last" : "blue last");
    if (!red_last) {
      EnterRoom();
      ASSERT_FALSE(HasFatalFailure());
    }
    Press(yellow_events, yellow);
    Press(blue_events, blue);  // stands it
    StepFrames(1);
    if (red_last) {
      Press(blue_events, blue);
      StepFrames(3);
      EXPECT_FALSE(puzzle->completed);
      EXPECT_EQ(Beam(), puzzle->blue);
      Press(red_events, red);
    } else {
      Press(red_events, red);
      StepFrames(3);
      EXPECT_FALSE(puzzle->completed);
      EXPECT_EQ(Beam(), puzzle->red);
      Press(blue_events, blue);
    }
    EXPECT_FALSE(puzzle->completed);
    StepFrames(1);
    EXPECT_TRUE(puzzle->completed);
    EXPECT_TRUE(gm->Flag(ProgressFlag::lamps_solved));
    gm->SetFlag(ProgressFlag::lamps_solved, false);  // the next room starts unsolved
  }
}

TEST_F(LampRoom, AfterSolvingTheLampsStillStandAndSwitchButNothingElseChanges) {
  Solve();
  ASSERT_FALSE(HasFatalFailure());
  SilenceEffects();
  ForgetSave();

  Press(red_events, red);
  EXPECT_TRUE(Playing(Sfx::lamp_switch));
  EXPECT_FALSE(Lit(red));
  Press(yellow_events, yellow);
  EXPECT_TRUE(Lit(yellow));
  // A lamp knocked over since (only a test can) is stood up with its sound.
  red->stand = false;
  red->transform().SetRotation(90);
  Press(red_events, red);
  EXPECT_TRUE(red->stand);
  EXPECT_TRUE(Playing(Sfx::lamp_stand));
  StepFrames(3);
  EXPECT_TRUE(puzzle->completed);
  EXPECT_EQ(Beam(), kPurple);  // the last colour stays
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_FALSE(capsule->activeSelf());
  EXPECT_FALSE(Playing(Sfx::solved));
  EXPECT_FALSE(SaveWritten());
  EXPECT_TRUE(gm->Flag(ProgressFlag::lamps_solved));
}

TEST_F(LampRoom, ASolvedRoomEnteredAgainStartsSolvedSilentlyAndWithoutSaving) {
  Solve();
  ASSERT_FALSE(HasFatalFailure());
  SilenceEffects();

  LoadRoom("lamps_room.json");
  ForgetSave();  // the room set-up's own save on entry is not the beam's
  puzzle = FindComponent<Area2Puzzle>("Beam");
  beam = Find("Line");
  capsule = Find("Capsule");
  StepFrames(1);
  EXPECT_TRUE(puzzle->completed);
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_FALSE(capsule->activeSelf());
  EXPECT_EQ(ActiveSparkles(), 0);
  EXPECT_FALSE(Playing(Sfx::solved));
  StepFrames(5);
  EXPECT_FALSE(SaveWritten());
  EXPECT_FALSE(Playing(Sfx::solved));
}

TEST_F(LampRoom, NotActivableALampPressDoesNothingNotEvenASound) {
  struct Case {
    Area2Events* events;
    Lamp* lamp;
  };
  for (const Case& c : {Case{blue_events, blue}, Case{red_events, red}, Case{yellow_events, yellow}}) {
    SCOPED_TRACE(c.lamp->gameObject()->name());
    c.events->activable = false;
    const bool stood = c.lamp->stand, lit = c.lamp->IsLit();
    const engine::Vector3 at = c.lamp->transform().localPosition();
    const float turned = c.lamp->transform().rotation();
    Press(c.events, c.lamp);
    EXPECT_EQ(c.lamp->stand, stood);
    EXPECT_EQ(c.lamp->IsLit(), lit);
    EXPECT_EQ(c.lamp->transform().localPosition(), at);
    EXPECT_EQ(c.lamp->transform().rotation(), turned);
    EXPECT_FALSE(Playing(Sfx::lamp_stand));
    EXPECT_FALSE(Playing(Sfx::lamp_switch));
  }
  // An object that is no lamp is refused too, without a sound.
  blue_events->activable = true;
  blue_events->TurnOnLights(capsule);
  blue_events->TurnOnLights(nullptr);
  EXPECT_FALSE(Playing(Sfx::lamp_stand));
  EXPECT_FALSE(Playing(Sfx::lamp_switch));
}

TEST_F(LampRoom, TheActionButtonReachesTheLampThroughItsTrigger) {
  // The girl stands in the blue lamp's area: "AButton" on windows, the on-screen button on phones.
  blue_events->activable = false;
  StepFrames(1);
  engine::Harness::PressButton("AButton");
  StepFrames(2);
  EXPECT_FALSE(blue->stand);  // the trigger drives activable only on entering; she entered before

  // Walk out and in again, so the trigger marks the lamp activable itself.
  gm->current_player->transform().SetPosition({-8, 0, 0});
  StepFrames(2);
  gm->current_player->transform().SetPosition({-3, 0, 0});
  StepFrames(2);
  EXPECT_TRUE(blue_events->activable);
  engine::Harness::PressButton("AButton");
  StepFrames(2);
  EXPECT_TRUE(blue->stand);
  EXPECT_TRUE(Playing(Sfx::lamp_stand));
}

}  // namespace
}  // namespace game
