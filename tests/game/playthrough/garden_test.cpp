// The Garden of Small Stones, from a save in the garden as the royal wing leaves it (both crowns placed, the
// hall's key taken and its north door open; she comes up through it): the narration, Teo's three pages and
// "Help Teo?" answered yes; his ghost game played to the twentieth apple by a player with a person's
// reaction time, through the stick alone; his farewell read page by page, his key hers at her feet the
// moment it closes, the fence gone; then round to his grave, where his flowers have withered, for the
// drawing, after the game was started again and found the garden quiet; then his key opens the north gate,
// and she goes through it into the Portrait Gallery.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/rooms/graveyard/Area10_1Event.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/playthrough/GhostGameBot.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;
using namespace playthrough;

constexpr int kGarden = 13, kGallery = 14;
constexpr int kDrawing = 6;  // catalogue number of Teo's drawing

// What the royal wing leaves on file as she comes up from the Hall of Two Thrones.
const std::vector<ProgressFlag> kAfterTheRoyalWing = {
    ProgressFlag::lamps_solved, ProgressFlag::introduction_seen, ProgressFlag::clock_key_taken,
    ProgressFlag::bear_key_taken, ProgressFlag::clock_door_open, ProgressFlag::bear_puzzle_solved,
    ProgressFlag::boudoir_door_open, ProgressFlag::went_through_clock_door, ProgressFlag::throne_door_open,
    ProgressFlag::king_gave_crown, ProgressFlag::lipstick, ProgressFlag::face_powder, ProgressFlag::gloves,
    ProgressFlag::bow, ProgressFlag::king_crown_taken, ProgressFlag::queen_gave_crown,
    ProgressFlag::queen_crown_taken, ProgressFlag::animations_option, ProgressFlag::narration_parlour,
    ProgressFlag::narration_tea_salon, ProgressFlag::narration_bear_nursery, ProgressFlag::dolls_accepted_alma,
    ProgressFlag::narration_boudoir, ProgressFlag::narration_mill_garden, ProgressFlag::narration_thrones,
    ProgressFlag::both_crowns_placed, ProgressFlag::throne_key_taken, ProgressFlag::clock_solved};

std::vector<ProgressFlag> With(std::vector<ProgressFlag> flags, std::initializer_list<ProgressFlag> more) {
  flags.insert(flags.end(), more);
  std::sort(flags.begin(), flags.end());
  return flags;
}

class Garden : public Playthrough {
 public:
  static void TeoHelpedAndHisKey();
  static void TeosDrawingToTheGallery();

 protected:
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go && go->activeInHierarchy();
  }
  static bool Holds(int item) {
    const auto& held = GM().player_items;
    return std::any_of(held.begin(), held.end(), [item](const SO_Item* i) { return i && i->index == item; });
  }

  /// Plays Teo's game to its end as a person would: sees with a reaction time, pushes the stick towards where
  /// a grey ghost will be, once every tenth of a second. Returns whether it was won before she died.
  static bool PlayTheGhostGame(GhostGameBot& bot, double seconds) {
    auto* teo = Get<Area10_1Event>("Teo");
    const bool won = Harness::StepUntil(
        [&] {
          bot.See();
          const Vector2 want = bot.Want();
          Hold(want.x, want.y);
          return teo->roxy_state == RoxyState::after_minigame || !Girl()->gameObject()->activeSelf();
        },
        seconds);
    LetGo();
    return won && Girl()->gameObject()->activeSelf();
  }
};

TEST_F(Garden, TeoIsHelpedHisGhostsFedHisFarewellReadHisKeyAndDrawingTaken) {
  PlaceSave({.room = kGarden, .side = InstanceDirPlayerPos::down, .look = {0, 1}, .flags = kAfterTheRoyalWing,
             .values = {{ProgressValue::bear_puzzle_state, 2}}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kGarden, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  TeoHelpedAndHisKey();
  if (HasFatalFailure()) return;

  // The game started again from its save (as if she had stopped there): the garden without him, his apples
  // or his flowers.
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kGarden, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("Teo")) << "Teo is back";
  EXPECT_FALSE(Shown("HandOver"));
  EXPECT_FALSE(Shown("Stump0/Apple0"));
  EXPECT_FALSE(Shown("TeoKey"));
  EXPECT_FALSE(Shown("Narration")) << "the garden is told only once";
  TeosDrawingToTheGallery();
}

void Garden::TeoHelpedAndHisKey() {
  // She comes in at the south doorway, and the garden is told.
  ASSERT_TRUE(WaitForText("Piccole pietre, piccoli nomi. E tra i ceppi di melo un bambino in pigiama... Teo?"));
  ASSERT_TRUE(WaitUntilFree(6.0));
  EXPECT_TRUE(GM().Flag(ProgressFlag::narration_garden));

  // Up the safe way, over its pale flowers, to Teo.
  EXPECT_TRUE(Shown("Flower2"));
  ASSERT_TRUE(WalkTo({0, -2.6f}, "the orchard's way in"));
  EXPECT_FALSE(Shown("Flower2")) << "her feet use up the flowers on the way";
  ASSERT_TRUE(WalkTo({0, 0.55f}, "Teo"));
  auto* teo = Get<Area10_1Event>("Teo");
  ASSERT_NE(teo, nullptr);
  const engine::Sprite* worried = teo->sprt->sprite;
  for (const std::string& page : teo->phrase_ita) {
    Press();
    ASSERT_TRUE(WaitForText(page));
  }
  Press();
  ASSERT_TRUE(Shown("GardenUI/Options")) << "no \"Help Teo?\" after his pages";
  EXPECT_EQ(Get<engine::Text>("GardenUI/Options/Panel/Question")->text, "Aiutare Teo?");
  Harness::StepSeconds(0.6);
  Press("AButton");
  EXPECT_FALSE(Shown("GardenUI/Options"));
  EXPECT_NE(teo->sprt->sprite, worried) << "his worried face smiles";
  EXPECT_TRUE(Shown("Fence"));
  EXPECT_TRUE(Shown("GardenUI/AppleMarks"));

  // His game, to the twentieth apple.
  GhostGameBot bot;
  ASSERT_TRUE(PlayTheGhostGame(bot, 240.0)) << "the game was lost: " << Get<Area10_1Puzzle>("Puzzle")->error_num
                                            << " errors, " << Get<Area10_1Puzzle>("Puzzle")->apple_count << " apples left";
  const auto* puzzle = Get<Area10_1Puzzle>("Puzzle");
  EXPECT_EQ(puzzle->apple_count, 0);
  EXPECT_LT(puzzle->error_num, 5);
  EXPECT_GT(bot.GreyTouched(), 0);
  EXPECT_FALSE(Shown("GardenUI/AppleMarks"));
  EXPECT_TRUE(Shown("Fence")) << "the fence stays up until his farewell";

  // His farewell: he is gone with it; each page turned once it is typed.
  ASSERT_TRUE(WalkTo({0, 0.55f}, "Teo, after his game"));
  Press();
  auto* farewell = Get<CinematicUi>("TeoFarewell");
  ASSERT_TRUE(farewell && farewell->gameObject()->activeSelf()) << "no farewell";
  EXPECT_FALSE(Shown("Teo"));
  for (const std::string& page : farewell->phrase_it) {
    ASSERT_TRUE(Harness::StepUntil([&] { return !farewell->is_writing && farewell->text->text == page; }, 10.0))
        << "the farewell shows \"" << farewell->text->text << "\"";
    Press();
  }
  ASSERT_TRUE(Harness::StepUntil([] { return GM().Flag(ProgressFlag::teo_key_taken); }, 0.5))
      << "his key did not come to her at once";
  ASSERT_TRUE(WaitForText("La chiave di Teo. È ancora tiepida della sua mano."));
  EXPECT_TRUE(SavedFlag(ProgressFlag::teo_key_taken));
  EXPECT_TRUE(SavedFlag(ProgressFlag::teo_episode_over));
  EXPECT_FALSE(Shown("Fence"));
  EXPECT_FALSE(Shown("HandOver/Flowers")) << "his flowers are still there";
}

void Garden::TeosDrawingToTheGallery() {
  ASSERT_TRUE(Harness::StepUntil([] { return !Ui()->t_box->activeSelf(); }, 5.0)) << "a remark stays up";
  // Up to his grave, where the withered stems are all that is left: the drawing.
  ASSERT_TRUE(WalkTo({0, -2.6f}, "the orchard's way in"));
  ASSERT_TRUE(WalkTo({-1.0f, 1.0f}, "beside his grave"));
  ASSERT_TRUE(WalkTo({-1.7f, 2.1f}, "the foot of his grave", 0.06f));
  Press();
  ASSERT_TRUE(WaitForText("La nostra casa sotto un cielo viola. Teo dipingeva sempre il cielo viola."));
  EXPECT_TRUE(Holds(kDrawing));
  EXPECT_TRUE(GM().Flag(ProgressFlag::drawing_taken));

  // His key opens the north gate, and beyond it lies the Portrait Gallery.
  ASSERT_TRUE(Harness::StepUntil([] { return !Ui()->t_box->activeSelf(); }, 5.0));
  ASSERT_TRUE(WalkTo({-0.7f, 2.0f}, "past the grave"));
  ASSERT_TRUE(WalkTo({0, 4.4f}, "the north gate"));
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().Flag(ProgressFlag::garden_gate_open); }, 3.0)) << "the gate did not open";
  EXPECT_TRUE(SavedFlag(ProgressFlag::garden_gate_open));
  ASSERT_TRUE(WalkThrough({0, 7.2f}, kGallery, "the north gate"));
  ExpectEntered(kGallery, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ExpectSaved({.room = kGallery,
               .side = InstanceDirPlayerPos::down,
               .look = {0, 1},
               .flags = With(kAfterTheRoyalWing, {ProgressFlag::drawing_taken, ProgressFlag::garden_gate_open,
                                                  ProgressFlag::teo_key_taken, ProgressFlag::teo_episode_over,
                                                  ProgressFlag::narration_garden}),
               .values = {{ProgressValue::bear_puzzle_state, 2}},
               .items = {kDrawing}});
}

}  // namespace

namespace playthrough {
void TeoHelpedAndHisKey() { Garden::TeoHelpedAndHisKey(); }
void TeosDrawingToTheGallery() { Garden::TeosDrawingToTheGallery(); }
}  // namespace playthrough
}  // namespace game
