// The Night Ward's souls in a small fixture ward: a lost soul's one line before the register is read and its
// story and question after; declining and accepting; asking while she already carries a soul; the companion
// that follows her through a room change, a death and retry, and a save and reload; the nurse before and
// after the last of her five flags; a placement spot; the trolleys that keep coming and kill; the answer
// panels' controls on each kind of machine. In Italian.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/rooms/hospital/Area8Event.h"
#include "game/rooms/hospital/Area8Puzzle.h"
#include "game/rooms/hospital/UI_Hospital.h"
#include "game/rooms/signs/Area1Events.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;
using SoulState = Area8Event::SoulState;

// Where she stands to talk to each of them (the fixture's map), and below the register.
constexpr Vector2 kAtNico{-3, 0.45f}, kAtLia{3, 0.45f}, kAtInes{0, 3.0f}, kBelowRegister{0, -3.1f}, kAtHolder{6, -2};
constexpr Vector2 kInTheLane{2, -4.4f};
// What each soul's look is in the player's soul_sprites.
constexpr int kGreen = 0, kLightBlue = 1;

class Ward : public RoomTest {
 protected:
  /// Sets flags (and the carried soul's value) as an earlier visit left them, then enters the ward.
  void Enter(const std::vector<ProgressFlag>& flags = {}, int carried = -1) {
    for (const ProgressFlag f : flags) gm->SetFlag(f, true);
    if (carried >= 0) gm->SetValue(ProgressValue::carried_soul, carried);
    LoadRoom("hospital_room.json");
    if (HasFatalFailure()) return;
    StepFrames(1);
    Bind();
  }
  void Bind() {
    nico = FindComponent<Area8Event>("Nico");
    lia = FindComponent<Area8Event>("Lia");
    ines = FindComponent<Area8Event>("Ines");
    panels = FindComponent<UI_Hospital>("WardUI");
    ui = UI_Level::Current();
    ASSERT_TRUE(nico && lia && ines && panels && ui && gm->current_player);
  }
  Player* Girl() const { return gm->current_player.get(); }

  void Stand(Vector2 at) {
    Girl()->rb2d->SetPosition(at);
    StepFrames(2);
  }
  void Press(const char* button = "AButton") {
    Harness::PressButton(button);
    StepFrames(2);
  }
  void FinishTyping() { ASSERT_TRUE(Harness::StepUntil([this] { return !ui->is_writing; }, 6.0)); }
  bool BoxShown() const { return ui->t_box->activeSelf(); }
  std::string Shows() const { return ui->tmp_gui->text; }
  bool ChoiceShown() const { return panels->options->activeSelf(); }
  bool RefusalShown() const { return panels->not_result->activeSelf(); }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = FindPath(path);
    return go && go->activeInHierarchy();
  }
  bool CompanionShown() const { return Girl()->soul->activeSelf(); }
  const engine::Sprite* CompanionLook() const { return Girl()->soul->GetComponent<engine::SpriteRenderer>()->sprite; }

  /// Every page of the soul, one press each after the last is typed, and the press after the last page.
  void HearStory(Area8Event& soul) {
    for (const std::string& page : soul.phrase_italian) {
      Press();
      FinishTyping();
      ASSERT_TRUE(BoxShown());
      ASSERT_EQ(Shows(), page);
    }
    Press();
  }
  /// Answers the choice panel a moment after it opened, as a player does: AButton yes, XButton no.
  void Answer(const char* button) {
    StepSeconds(0.6);
    Press(button);
  }

  Area8Event* nico = nullptr;
  Area8Event* lia = nullptr;
  Area8Event* ines = nullptr;
  UI_Hospital* panels = nullptr;
  UI_Level* ui = nullptr;
};

TEST_F(Ward, ALostSoulSaysOneLineUntilTheRegisterIsReadThenItsStoryAndTheQuestion) {
  Enter();
  if (HasFatalFailure()) return;
  Stand(kAtNico);
  const std::string line = nico->phrase_italian.front();
  for (int talk = 0; talk < 2; ++talk) {
    Press();
    ASSERT_TRUE(BoxShown());
    Press();  // while it types: neither restarted nor closed
    EXPECT_TRUE(BoxShown());
    FinishTyping();
    EXPECT_EQ(Shows(), line);
    EXPECT_EQ(ui->tmp_gui->color, nico->col_list.front()) << "its one line is typed in its colour";
    Press();
    EXPECT_FALSE(BoxShown()) << "the press after its line closes it";
    EXPECT_FALSE(ChoiceShown());
  }
  EXPECT_EQ(nico->soul_state, SoulState::first_talk);

  // Reading the register: walking up to it, facing it, opens the second talk for every soul and saves it.
  Stand(kBelowRegister);
  ForgetSave();
  ASSERT_TRUE(Harness::StepUntil([this] {
    Harness::SetAxis("Vertical", 1);
    return gm->Flag(ProgressFlag::souls_second_talk);
  }, 2.0)) << "walking up to the register did not open the second talk";
  Harness::SetAxis("Vertical", 0);
  EXPECT_TRUE(SavedFlag(ProgressFlag::souls_second_talk));
  EXPECT_EQ(nico->soul_state, SoulState::choice_appear);
  EXPECT_EQ(lia->soul_state, SoulState::choice_appear);
  EXPECT_EQ(ines->soul_state, SoulState::first_talk) << "the nurse waits for her own flags";
  Press();
  FinishTyping();
  EXPECT_EQ(Shows(), FindComponent<Area1Events>("Register")->phrase_italian);

  Stand(kAtNico);
  HearStory(*nico);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(BoxShown());
  EXPECT_TRUE(ChoiceShown()) << "no question after its last page";
  EXPECT_EQ(FindPath("WardUI/Options/Panel/Question")->GetComponent<engine::Text>()->text, "Portare con te quest'anima?");
  EXPECT_TRUE(gm->paused) << "she waits for her answer";
  EXPECT_TRUE(nico->waiting_for_answer);
  Press();  // too soon for the panel, and the soul does not answer a press while it asks
  EXPECT_TRUE(ChoiceShown());
  EXPECT_FALSE(BoxShown());
}

TEST_F(Ward, DecliningLeavesTheSoulToTellItAgainAndAcceptingMakesItFollowHerInItsColour) {
  Enter({ProgressFlag::souls_second_talk});
  if (HasFatalFailure()) return;
  Stand(kAtNico);
  HearStory(*nico);
  if (HasFatalFailure()) return;
  SilenceEffects();
  Answer("XButton");
  EXPECT_FALSE(ChoiceShown());
  EXPECT_FALSE(gm->paused);
  EXPECT_TRUE(Playing(Sfx::panel));
  EXPECT_FALSE(gm->Flag(ProgressFlag::nico_joined));
  EXPECT_TRUE(Shown("Nico/Figure"));

  // Talking again tells the story from its first page and asks again.
  HearStory(*nico);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ChoiceShown());
  SilenceEffects();
  Answer("AButton");
  EXPECT_FALSE(ChoiceShown());
  EXPECT_FALSE(gm->paused);
  EXPECT_TRUE(gm->Flag(ProgressFlag::nico_joined));
  EXPECT_TRUE(gm->Flag(ProgressFlag::soul_follows));
  EXPECT_TRUE(Playing(Sfx::panel));
  EXPECT_TRUE(Playing(Sfx::item));
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(ui->tmp_gui->color, nico->col_list.front()) << "its joining sentence is in its colour";
  EXPECT_FALSE(CompanionShown()) << "the companion comes a moment later";

  StepSeconds(0.12);
  EXPECT_TRUE(CompanionShown());
  EXPECT_EQ(CompanionLook(), Girl()->soul_sprites.at(kGreen));
  EXPECT_EQ(gm->Value(ProgressValue::carried_soul), static_cast<int>(Area8Event::TypeSoul::green));
  EXPECT_FALSE(Shown("Nico/Figure")) << "the soul left its bed";
  ASSERT_TRUE(Harness::StepUntil([this] { return Shows() == nico->last_phrase_ita; }, 3.0));
  ASSERT_TRUE(Harness::StepUntil([this] { return !BoxShown(); }, 4.0)) << "the joining sentence never closed the box";
  EXPECT_FALSE(Girl()->alarm->activeSelf()) << "nothing is left there to act on";

  // Its bed stays empty on the next visit; she still carries it.
  Enter();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("Nico/Figure"));
  EXPECT_TRUE(CompanionShown());
  EXPECT_EQ(CompanionLook(), Girl()->soul_sprites.at(kGreen));
}

TEST_F(Ward, AskedWhileSheCarriesASoulAnotherSoulSaysSoAndLetsHerGo) {
  Enter({ProgressFlag::souls_second_talk, ProgressFlag::nico_joined, ProgressFlag::soul_follows}, kGreen);
  if (HasFatalFailure()) return;
  Stand(kAtLia);
  HearStory(*lia);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(RefusalShown());
  EXPECT_FALSE(ChoiceShown());
  EXPECT_EQ(FindPath("WardUI/NotResult/Panel/Question")->GetComponent<engine::Text>()->text, "Porti già un'anima.");
  EXPECT_TRUE(gm->paused);
  Answer("AButton");
  EXPECT_FALSE(RefusalShown());
  EXPECT_FALSE(gm->paused);
  EXPECT_FALSE(lia->waiting_for_answer);
  EXPECT_FALSE(gm->Flag(ProgressFlag::lia_joined));
  EXPECT_EQ(CompanionLook(), Girl()->soul_sprites.at(kGreen)) << "she still carries the soul she had";

  Press();  // at once: Lia talks again
  FinishTyping();
  EXPECT_EQ(Shows(), lia->phrase_italian.front());
}

// The nurse's five flags, one missing at a time: she keeps to her one line.
TEST_F(Ward, TheNurseKeepsToHerOneLineWhileAnyOfHerFiveFlagsIsMissing) {
  const std::vector<ProgressFlag> five = {ProgressFlag::teo_key_taken, ProgressFlag::drawing_hung, ProgressFlag::nico_at_rest,
                                          ProgressFlag::lia_at_rest, ProgressFlag::bruno_call_made};
  for (const ProgressFlag missing : five) {
    SCOPED_TRACE(std::string(Label(missing)));
    for (const ProgressFlag f : five) gm->SetFlag(f, f != missing);
    Enter({ProgressFlag::souls_second_talk});
    if (HasFatalFailure()) return;
    EXPECT_EQ(ines->soul_state, SoulState::first_talk);
    Stand(kAtInes);
    for (int talk = 0; talk < 2; ++talk) {
      Press();
      FinishTyping();
      EXPECT_EQ(Shows(), ines->phrase_italian.front());
      Press();
      EXPECT_FALSE(BoxShown());
    }
    EXPECT_FALSE(gm->Flag(ProgressFlag::ines_gave_key));
    EXPECT_FALSE(Shown("InesKey"));
  }
}

TEST_F(Ward, WithAllFiveFlagsTheNurseTellsHerPagesAndHerKeyIsTakenAtHerFeet) {
  const std::vector<ProgressFlag> five = {ProgressFlag::teo_key_taken, ProgressFlag::drawing_hung, ProgressFlag::nico_at_rest,
                                          ProgressFlag::lia_at_rest, ProgressFlag::bruno_call_made};
  Enter(five);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ines->soul_state, SoulState::choice_appear);
  Stand(kAtInes);
  ForgetSave();
  SilenceEffects();
  HearStory(*ines);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(ChoiceShown()) << "the nurse asks nothing";
  EXPECT_TRUE(gm->Flag(ProgressFlag::ines_gave_key));
  EXPECT_TRUE(Playing(Sfx::solved));
  EXPECT_FALSE(Shown("Ines/Figure")) << "her work is done";
  EXPECT_TRUE(Harness::StepUntil([this] { return gm->Flag(ProgressFlag::workshop_key_taken); }, 0.5))
      << "the key at her feet was not taken the moment it appeared";
  EXPECT_TRUE(SavedFlag(ProgressFlag::workshop_key_taken));
  EXPECT_FALSE(Shown("InesKey"));
  StepSeconds(1.1);
  EXPECT_FALSE(Girl()->alarm->activeSelf());

  Enter();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("Ines/Figure"));
  EXPECT_FALSE(Shown("InesKey"));
}

TEST_F(Ward, TheNurseWithAllFiveFlagsStillRefusesWhileASoulFollowsHer) {
  Enter({ProgressFlag::teo_key_taken, ProgressFlag::drawing_hung, ProgressFlag::nico_at_rest, ProgressFlag::lia_at_rest,
         ProgressFlag::bruno_call_made, ProgressFlag::soul_follows});
  if (HasFatalFailure()) return;
  Stand(kAtInes);
  HearStory(*ines);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(RefusalShown());
  EXPECT_FALSE(gm->Flag(ProgressFlag::ines_gave_key));
  EXPECT_FALSE(Shown("InesKey"));
}

TEST_F(Ward, AKeyGivenButNotTakenLiesAtHerSpotOnTheNextVisit) {
  Enter({ProgressFlag::ines_gave_key});
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("Ines/Figure"));
  EXPECT_TRUE(Shown("InesKey"));
}

TEST_F(Ward, APlacementSpotWaitsForItsSoulAndKeepsItOnceLaidToRest) {
  Enter();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("Holder")) << "no spot before its soul has joined her";

  Enter({ProgressFlag::nico_joined, ProgressFlag::soul_follows}, kGreen);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Shown("Holder"));
  EXPECT_TRUE(Shown("Holder/Beckon"));
  EXPECT_FALSE(Shown("Holder/Rest"));
  Stand(kAtHolder);
  ForgetSave();
  SilenceEffects();
  Press();
  EXPECT_TRUE(Playing(Sfx::solved));
  EXPECT_FALSE(Shown("Holder"));
  engine::GameObject* rest = FindPath("Rest");
  ASSERT_NE(rest, nullptr) << "the soul at rest stays in the room on its own";
  EXPECT_TRUE(rest->activeInHierarchy());
  EXPECT_NEAR(rest->transform().position().x, 6.0f, 1e-4f);
  EXPECT_FALSE(gm->Flag(ProgressFlag::soul_follows));
  EXPECT_TRUE(gm->Flag(ProgressFlag::nico_at_rest));
  EXPECT_FALSE(CompanionShown());
  EXPECT_FALSE(Girl()->alarm->activeSelf()) << "the spot is gone, and its prompt with it";
  EXPECT_TRUE(SavedFlag(ProgressFlag::nico_at_rest));
  EXPECT_FALSE(SavedFlag(ProgressFlag::soul_follows));

  Enter();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("Holder"));
  EXPECT_TRUE(Shown("Rest")) << "the soul placed on an earlier visit shows again";
}

TEST_F(Ward, APressAtTheSpotWithNoSoulFollowingHerDoesNothing) {
  Enter({ProgressFlag::nico_joined});
  if (HasFatalFailure()) return;
  Stand(kAtHolder);
  SilenceEffects();
  Press();
  EXPECT_TRUE(Shown("Holder"));
  EXPECT_FALSE(Shown("Holder/Rest"));
  EXPECT_FALSE(gm->Flag(ProgressFlag::nico_at_rest));
  EXPECT_FALSE(Playing(Sfx::solved));
}

TEST_F(Ward, TheCompanionFollowsHerThroughARoomChangeADeathAndASaveAndReload) {
  Enter({ProgressFlag::souls_second_talk, ProgressFlag::lia_joined, ProgressFlag::soul_follows}, kLightBlue);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(CompanionShown());
  EXPECT_EQ(CompanionLook(), Girl()->soul_sprites.at(kLightBlue));

  // Another room: she comes in with it.
  auto list = engine::World::Get().buildList();
  list.push_back({kFixtureRoomIndex + 1, PORCELAIN_FIXTURES_DIR "/game/rooms/telephone_room.json", "telephone"});
  engine::World::Get().SetBuildList(list);
  gm->ChangeScene(kFixtureRoomIndex + 1);
  StepFrames(2);
  ASSERT_NE(Girl(), nullptr);
  EXPECT_TRUE(CompanionShown());
  EXPECT_EQ(CompanionLook(), Girl()->soul_sprites.at(kLightBlue));

  // Back in the ward, a trolley kills her; the retry brings her back with it.
  gm->ChangeScene(kFixtureRoomIndex);
  StepFrames(2);
  Bind();
  if (HasFatalFailure()) return;
  Stand(kInTheLane);
  ASSERT_TRUE(Harness::StepUntil([this] { return !Girl()->gameObject()->activeSelf(); }, 12.0)) << "no trolley ran into her";
  EXPECT_TRUE(ui->die_screen->activeSelf());
  gm->RestartLevel();
  StepFrames(2);
  Bind();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(CompanionShown());
  EXPECT_EQ(CompanionLook(), Girl()->soul_sprites.at(kLightBlue));

  // Saved on entry, and read back by a game that starts again.
  gm->SaveData();
  gm->SetFlag(ProgressFlag::soul_follows, false);
  gm->SetValue(ProgressValue::carried_soul, kGreen);
  gm->LoadData();
  EXPECT_TRUE(gm->Flag(ProgressFlag::soul_follows));
  EXPECT_EQ(gm->Value(ProgressValue::carried_soul), kLightBlue);
  Enter();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(CompanionShown());
  EXPECT_EQ(CompanionLook(), Girl()->soul_sprites.at(kLightBlue));
}

// The answer panels show the controls of the machine she plays on: touch buttons on a phone; on a desktop
// the pad's glyphs while a controller is connected, else the keys (onKeyboard), and no touch button.
struct PanelControls {
  const char* what;
  platform on;
  std::vector<std::string> controllers;
  bool touch, pad, keys;
};

TEST_F(Ward, TheAnswerPanelsShowTheControlsOfTheMachineSheUses) {
  const PanelControls cases[] = {
      {"a phone", platform::android, {}, true, false, false},
      {"a tablet", platform::ios, {}, true, false, false},
      {"a desktop with a controller", platform::windows, {"Pad"}, false, true, false},
      {"a desktop with none", platform::windows, {}, false, false, true},
      {"a mac with none", platform::mac, {}, false, false, true},
  };
  for (const PanelControls& c : cases) {
    SCOPED_TRACE(c.what);
    gm->plataforma = c.on;
    gm->controllers = c.controllers;
    gm->paused = true;
    LoadRoom("hospital_room.json");
    if (HasFatalFailure()) return;
    StepFrames(1);
    EXPECT_FALSE(gm->paused) << "the panels leave her held";
    for (const char* path : {"WardUI/Options/Panel/Yes", "WardUI/Options/Panel/No", "WardUI/NotResult/Panel/Ok"})
      EXPECT_EQ(FindPath(path)->activeSelf(), c.touch) << path;
    for (const char* path : {"WardUI/Options/Panel/Pad", "WardUI/NotResult/Panel/Pad"})
      EXPECT_EQ(FindPath(path)->activeSelf(), c.pad) << path;
    for (const char* path : {"WardUI/Options/Panel/Keys", "WardUI/NotResult/Panel/Keys"})
      EXPECT_EQ(FindPath(path)->activeSelf(), c.keys) << path;
  }
}

// With time 10 the spawner puts a trolley out on its first frame and then, counting after every frame, one
// every 11 frames; each rolls east and is gone at its limit.
TEST_F(Ward, TrolleysComeEveryTimePlusOneFramesRollEastAndAreGoneAtTheirLimit) {
  const auto trolleys = [] {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : engine::World::Get().activeScene().roots)
      if (root->name() == "Trolley" && root->activeSelf()) out.push_back(root);
    return out;
  };
  LoadRoom("hospital_room.json");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(trolleys().empty());
  StepFrames(1);
  ASSERT_EQ(trolleys().size(), 1u) << "one on the first frame";
  EXPECT_EQ(trolleys().front()->transform().rotation(), 0.0f);
  // The first frame's own count already went by: the next comes 10 frames on, and then one every 11.
  StepFrames(9);
  EXPECT_EQ(trolleys().size(), 1u);
  StepFrames(1);
  EXPECT_EQ(trolleys().size(), 2u);
  StepFrames(10);
  EXPECT_EQ(trolleys().size(), 2u);
  StepFrames(1);
  EXPECT_EQ(trolleys().size(), 3u);
  const float x0 = trolleys().front()->transform().position().x;
  StepFrames(10);
  EXPECT_GT(trolleys().front()->transform().position().x, x0);
  // A trolley crosses 17.4 units at 1.5 a second, some 11.6 s: from then on as many go into the east wall as
  // come out of the west one.
  StepSeconds(20);
  const size_t steady = trolleys().size();
  EXPECT_LE(steady, 11.6 * 60 / 11 + 2);
  for (engine::GameObject* t : trolleys()) EXPECT_LT(t->transform().position().x, 8.9f);
  StepSeconds(5);
  EXPECT_LE(trolleys().size(), steady + 1);
}

}  // namespace
}  // namespace game
