// The royal wing: the King's and the Queen's first talk plays their scene and its end gives the crown
// once (also after a reload from the save), later talks give their lines, the King's cards put away after
// his scene and a card that kills on touch; the hall's two crown stands placed in either order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "game/areas/AreaData.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/rooms/pickups/Area3Events.h"
#include "game/rooms/royal/King.h"
#include "game/rooms/royal/Queen.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;

constexpr int kKingCrown = 4, kQueenCrown = 5;  // catalogue numbers

class RoyalRoom : public RoomTest {
 protected:
  void Open(const char* file) {
    LoadRoom(file);
    if (HasFatalFailure()) return;
    StepFrames(1);  // her first physics step puts her in the area she appears in
  }
  UI_Level* Ui() const { return UI_Level::Current(); }
  bool BoxShown() const { return Ui()->t_box->activeSelf(); }
  const std::string& Typed() const { return Ui()->tmp_gui->text; }
  bool TypedFully(const std::string& line) const {
    return Harness::StepUntil([&] { return !Ui()->is_writing && Typed() == line; }, 5.0);
  }
  void PressAction() {
    Harness::PressButton("AButton");
    StepFrames(2);
  }
  /// Plays a one-page scene to its end with the action button, which presses its next button.
  void CloseScene(CinematicUi* scene) {
    ASSERT_TRUE(Harness::StepUntil([scene] { return !scene->is_writing && scene->current_index_cinematic_pic == 1; }, 3.0));
    PressAction();
    ASSERT_FALSE(scene->gameObject()->activeSelf()) << "the scene did not close";
  }
  /// Holds the stick until her x passes `x` (or a second runs out).
  bool WalkToX(float x) {
    const float from = Girl()->transform().position().x;
    const float dir = x > from ? 1.0f : -1.0f;
    const bool ok = Harness::StepUntil([&] {
      Harness::SetAxis("Horizontal", dir);
      return (Girl()->transform().position().x - x) * dir >= 0;
    }, 4.0);
    Harness::SetAxis("Horizontal", 0);
    StepFrames(3);
    return ok;
  }
  Player* Girl() const { return gm->current_player.get(); }
  bool Holds(int item) const {
    return std::any_of(gm->player_items.begin(), gm->player_items.end(), [item](const SO_Item* i) { return i->index == item; });
  }
  /// Saves, then starts the game again from the file, as a player who quit here would.
  void ReloadFromSave() {
    gm->SaveData();
    gm = MakeManagerOnly();
    ASSERT_NE(gm, nullptr);
    gm->StopAllRoutines();  // stay here: no menu a second later
    gm->plataforma = platform::windows;
  }
  engine::GameObject* NewestSparkle() const { return gm->current_area_data->pool_dictionary.at(0).Newest(); }
};

TEST_F(RoyalRoom, TheKingsFirstTalkPlaysHisSceneAndItsEndGivesTheCrownOnceEvenAfterAReload) {
  Open("royal_king_room.json");
  if (HasFatalFailure()) return;
  auto* scene = FindPath("KingScene")->GetComponent<CinematicUi>();
  engine::GameObject* cards = FindPath("Cards");
  engine::GameObject* crown = FindPath("Crown");
  ASSERT_TRUE(scene && cards && crown);
  EXPECT_FALSE(crown->activeSelf()) << "no crown before he has given it";
  SilenceEffects();

  // The first talk: his scene, no text of his own, his cards lose their edge at once.
  PressAction();
  EXPECT_TRUE(scene->gameObject()->activeSelf());
  EXPECT_FALSE(BoxShown());
  EXPECT_TRUE(gm->paused);
  for (const char* card : {"Cards/Card0", "Cards/Card1"}) {
    engine::GameObject* c = FindPath(card);
    ASSERT_NE(c, nullptr) << card;
    EXPECT_FALSE(c->GetComponent<engine::Collider2D>()->enabled()) << card << " still cuts during his scene";
  }
  EXPECT_TRUE(cards->activeSelf()) << "the cards are put away where she sees it, after the scene";
  EXPECT_FALSE(gm->Flag(ProgressFlag::king_gave_crown)) << "the crown comes at the scene's end, not before";

  // The scene's end: sound 12, his flag, the sparkle where the crown appears.
  CloseScene(scene);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(gm->Flag(ProgressFlag::king_gave_crown));
  EXPECT_TRUE(crown->activeSelf());
  EXPECT_TRUE(Playing(Sfx::solved));
  ASSERT_NE(NewestSparkle(), nullptr);
  EXPECT_TRUE(NewestSparkle()->activeSelf());
  EXPECT_EQ(NewestSparkle()->transform().position().xy(), crown->transform().position().xy());
  EXPECT_FALSE(BoxShown()) << "the press that closed the scene did not also open his line";
  EXPECT_FALSE(Girl()->alarm->activeSelf()) << "the scene leaves no prompt behind";

  // The cards shrink into his chair and are gone.
  StepSeconds(1.2);
  EXPECT_TRUE(cards->activeSelf());
  EXPECT_LT(cards->transform().localScale().x, 0.7f);
  EXPECT_GT(cards->transform().localScale().x, 0.3f);
  StepSeconds(1.5);
  EXPECT_FALSE(cards->activeSelf());

  // A second talk: his line, closed by the next press; no scene, no crown again.
  SilenceEffects();
  PressAction();
  EXPECT_FALSE(scene->gameObject()->activeSelf());
  EXPECT_TRUE(BoxShown());
  ASSERT_TRUE(TypedFully("La mia corona aspetta la sua, sul trono."));
  EXPECT_FALSE(Playing(Sfx::solved));
  PressAction();
  EXPECT_FALSE(BoxShown());

  // Reloaded from the save before the crown is taken: no cards, the crown by him, his line.
  ReloadFromSave();
  if (HasFatalFailure()) return;
  Open("royal_king_room.json");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(FindPath("Cards")->activeSelf());
  crown = FindPath("Crown");
  EXPECT_TRUE(crown->activeSelf());
  SilenceEffects();
  PressAction();
  EXPECT_FALSE(FindPath("KingScene")->GetComponent<CinematicUi>()->gameObject()->activeSelf());
  ASSERT_TRUE(TypedFully("La mia corona aspetta la sua, sul trono."));
  EXPECT_FALSE(Playing(Sfx::solved));
  PressAction();

  // Taken: the crown joins her items once, and no talk or reload brings it back.
  ASSERT_TRUE(WalkToX(-3.0f));
  PressAction();
  EXPECT_TRUE(gm->Flag(ProgressFlag::king_crown_taken));
  EXPECT_TRUE(Holds(kKingCrown));
  ReloadFromSave();
  if (HasFatalFailure()) return;
  Open("royal_king_room.json");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(FindPath("Crown")->activeSelf());
  EXPECT_FALSE(FindPath("Cards")->activeSelf());
  EXPECT_EQ(gm->player_items.size(), 1u);
}

TEST_F(RoyalRoom, ACardSpinsAndKillsHerTheMomentSheTouchesIt) {
  Open("royal_king_room.json");
  if (HasFatalFailure()) return;
  engine::GameObject* card = FindPath("Cards/Card0");
  ASSERT_NE(card, nullptr);
  const float before = card->transform().rotation();
  StepSeconds(0.5);
  EXPECT_NEAR(std::fmod(card->transform().rotation() - before + 360.0f, 360.0f), 45.0f, 2.0f) << "90 degrees a second";

  SilenceEffects();
  ASSERT_TRUE(Harness::StepUntil([this] {
    Harness::SetAxis("Horizontal", 1);
    return !Girl()->gameObject()->activeSelf();
  }, 3.0)) << "walking into the card did not kill her";
  Harness::SetAxis("Horizontal", 0);
  EXPECT_GT(Girl()->transform().position().x, 2.0f) << "killed before she reached the card";
  EXPECT_TRUE(Ui()->die_screen->activeSelf());
  EXPECT_TRUE(Playing(Sfx::death_shatter));
}

TEST_F(RoyalRoom, TheQueensFirstTalkPlaysHerSceneAndLaterTalksGiveHerLineWhichOnlyLeavingCloses) {
  Open("royal_queen_room.json");
  if (HasFatalFailure()) return;
  auto* scene = FindPath("QueenScene")->GetComponent<CinematicUi>();
  engine::GameObject* crown = FindPath("Crown");
  ASSERT_TRUE(scene && crown);
  EXPECT_FALSE(crown->activeSelf());
  SilenceEffects();

  PressAction();
  EXPECT_TRUE(scene->gameObject()->activeSelf());
  EXPECT_FALSE(BoxShown());
  CloseScene(scene);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(gm->Flag(ProgressFlag::queen_gave_crown));
  EXPECT_TRUE(crown->activeSelf());
  EXPECT_TRUE(Playing(Sfx::solved));
  EXPECT_EQ(NewestSparkle()->transform().position().xy(), crown->transform().position().xy());

  // Her line; a press does not close it (and does not type it again), stepping out of her area does.
  PressAction();
  ASSERT_TRUE(TypedFully("Vai. Io troverò la strada del ritorno."));
  PressAction();
  EXPECT_TRUE(BoxShown());
  EXPECT_FALSE(Ui()->is_writing);

  // The crown, taken: absent after a reload from the save, and her talk still gives only her line.
  SilenceEffects();
  ASSERT_TRUE(WalkToX(3.0f));
  EXPECT_FALSE(BoxShown()) << "leaving her area closes her line";
  PressAction();
  EXPECT_TRUE(gm->Flag(ProgressFlag::queen_crown_taken));
  EXPECT_TRUE(Holds(kQueenCrown));
  ReloadFromSave();
  if (HasFatalFailure()) return;
  Open("royal_queen_room.json");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(FindPath("Crown")->activeSelf());
  SilenceEffects();
  PressAction();
  EXPECT_FALSE(FindPath("QueenScene")->GetComponent<CinematicUi>()->gameObject()->activeSelf());
  ASSERT_TRUE(TypedFully("Vai. Io troverò la strada del ritorno."));
  EXPECT_FALSE(Playing(Sfx::solved));
  EXPECT_EQ(gm->player_items.size(), 1u);
}

// ---------------------------------------------------------------- the crown stands

struct StandOrder {
  const char* name;
  float first_x, second_x;  // where the stand placed first, then second, stands
  const char* first, *second;
};

class CrownStands : public RoyalRoom, public testing::WithParamInterface<StandOrder> {
 protected:
  void OpenWithBothCrowns() {
    gm->SetFlag(ProgressFlag::king_crown_taken, true);
    gm->SetFlag(ProgressFlag::queen_crown_taken, true);
    gm->player_items = {gm->all_items.at(kKingCrown), gm->all_items.at(kQueenCrown)};
    Open("royal_stands_room.json");
  }
  bool CrownShown(const char* stand) const {
    engine::GameObject* c = FindPath(std::string(stand) + "/Crown");
    return c && c->activeSelf();
  }
};

TEST_P(CrownStands, EachStandShowsItsCrownAndTheSecondReleasesTheKeyAndTakesBothCrowns) {
  const StandOrder& o = GetParam();
  OpenWithBothCrowns();
  if (HasFatalFailure()) return;
  engine::GameObject* key = FindPath("Key");
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->activeSelf());

  // The first crown alone: it shows with sound 43, and the key waits.
  ASSERT_TRUE(WalkToX(o.first_x));
  SilenceEffects();
  PressAction();
  EXPECT_TRUE(CrownShown(o.first));
  EXPECT_TRUE(Playing(Sfx::crown_placed));
  EXPECT_FALSE(key->activeSelf());
  EXPECT_FALSE(gm->Flag(ProgressFlag::both_crowns_placed));
  EXPECT_EQ(gm->player_items.size(), 2u) << "a crown placed alone stays in her inventory";

  // Leaving it there alone: on return the cushion is empty again, and pressing places it again.
  Open("royal_stands_room.json");
  if (HasFatalFailure()) return;
  key = FindPath("Key");
  EXPECT_FALSE(CrownShown(o.first));
  ASSERT_TRUE(WalkToX(o.first_x));
  SilenceEffects();
  PressAction();
  EXPECT_TRUE(CrownShown(o.first));
  EXPECT_TRUE(Playing(Sfx::crown_placed));
  StepSeconds(3.0);

  // The second: the key with its sparkle and sound 12, flag 46, both crowns gone from her inventory.
  ASSERT_TRUE(WalkToX(o.second_x));
  SilenceEffects();
  PressAction();
  EXPECT_TRUE(CrownShown(o.second));
  EXPECT_TRUE(key->activeSelf());
  EXPECT_TRUE(gm->Flag(ProgressFlag::both_crowns_placed));
  EXPECT_TRUE(gm->player_items.empty());
  EXPECT_TRUE(Playing(Sfx::solved));
  EXPECT_TRUE(Playing(Sfx::crown_placed));
  EXPECT_EQ(NewestSparkle()->transform().position().xy(), key->transform().position().xy());
  StepSeconds(3.0);

  // Pressing a stand again only says its line: no second key, no sound 12.
  SilenceEffects();
  PressAction();
  PressAction();
  EXPECT_FALSE(Playing(Sfx::solved));

  // Later visits: both crowns on their cushions, the key until it is taken.
  ReloadFromSave();
  if (HasFatalFailure()) return;
  Open("royal_stands_room.json");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(CrownShown("Velvet"));
  EXPECT_TRUE(CrownShown("Glass"));
  ASSERT_TRUE(FindPath("Key")->activeSelf());
  ASSERT_TRUE(Harness::StepUntil([this] {
    Harness::SetAxis("Vertical", 1);
    return gm->Flag(ProgressFlag::throne_key_taken);
  }, 3.0)) << "she could not walk onto the key";
  Harness::SetAxis("Vertical", 0);
  Open("royal_stands_room.json");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(FindPath("Key")->activeSelf());
  EXPECT_TRUE(CrownShown("Velvet"));
  EXPECT_TRUE(CrownShown("Glass"));
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, CrownStands,
                         testing::Values(StandOrder{"KingFirst", -3.0f, 3.0f, "Velvet", "Glass"},
                                         StandOrder{"QueenFirst", 3.0f, -3.0f, "Glass", "Velvet"}),
                         [](const testing::TestParamInfo<StandOrder>& i) { return std::string(i.param.name); });

TEST_F(RoyalRoom, AStandWithoutItsCrownSaysWhatItWaitsForAndAPressWhileTypingChangesNothing) {
  gm->SetFlag(ProgressFlag::king_crown_taken, true);  // the other crown: no use at the glass cushion
  gm->player_items = {gm->all_items.at(kKingCrown)};
  Open("royal_stands_room.json");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WalkToX(3.0f));
  SilenceEffects();
  const std::string waits = "Un cuscino di vetro: il posto della Regina.";
  Harness::PressButton("AButton");
  StepFrames(4);
  ASSERT_TRUE(Ui()->is_writing);
  const std::string partial = Typed();
  PressAction();
  EXPECT_TRUE(BoxShown()) << "a press while typing does not close the line";
  EXPECT_GT(Typed().size(), partial.size()) << "nor start it again";
  ASSERT_TRUE(TypedFully(waits));
  PressAction();
  EXPECT_FALSE(BoxShown());
  PressAction();
  EXPECT_TRUE(BoxShown());
  ASSERT_TRUE(TypedFully(waits));
  EXPECT_FALSE(FindPath("Glass/Crown")->activeSelf());
  EXPECT_FALSE(Playing(Sfx::crown_placed));
}

}  // namespace
}  // namespace game
