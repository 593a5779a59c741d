// The Portrait Gallery and the Wax Corridor, from a save placed as the garden leaves her (Teo's goodbye said,
// his key and his drawing taken): she hangs the drawing on the pale square, turns the six crooked portraits
// straight until they fall showing I and II, carries the girl with a candle to frame I and the boy with a
// kite to frame II, and the gallery changes for good; the wax door will not give without a flame; she takes
// the candle from under frame I and the door opens. In the Wax Corridor her own light is out and the candle
// in her hand shows a small circle; the words on the wall show as she comes close; a hole she never saw
// kills her, the retry puts her back at the doorway with the candle lit, and she weaves between the holes
// to the Night Ward's door and through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;
using namespace playthrough;

constexpr int kGarden = 13, kGallery = 14, kWaxCorridor = 15, kNightWard = 16;
constexpr int kTeosDrawing = 6, kCandle = 7;  // catalogue numbers
constexpr float kWall = 4.3f;                 // where she stands to work what hangs on the north wall
constexpr float kPortraitX[6] = {-10, -8, -6, 6, 8, 10};

// What the garden's segment leaves on file as she comes through its north gate: the house up to Teo's
// goodbye, his key and his drawing.
const std::vector<ProgressFlag> kAfterTheGarden = {
    ProgressFlag::lamps_solved,        ProgressFlag::introduction_seen,   ProgressFlag::clock_key_taken,
    ProgressFlag::bear_key_taken,      ProgressFlag::clock_door_open,     ProgressFlag::bear_puzzle_solved,
    ProgressFlag::drawing_taken,       ProgressFlag::boudoir_door_open,   ProgressFlag::went_through_clock_door,
    ProgressFlag::throne_door_open,    ProgressFlag::king_gave_crown,     ProgressFlag::lipstick,
    ProgressFlag::face_powder,         ProgressFlag::gloves,              ProgressFlag::bow,
    ProgressFlag::king_crown_taken,    ProgressFlag::queen_gave_crown,    ProgressFlag::queen_crown_taken,
    ProgressFlag::garden_gate_open,    ProgressFlag::teo_key_taken,       ProgressFlag::animations_option,
    ProgressFlag::narration_parlour,   ProgressFlag::narration_tea_salon, ProgressFlag::teo_episode_over,
    ProgressFlag::narration_bear_nursery, ProgressFlag::dolls_accepted_alma, ProgressFlag::narration_boudoir,
    ProgressFlag::narration_mill_garden, ProgressFlag::narration_thrones, ProgressFlag::narration_garden,
    ProgressFlag::both_crowns_placed,  ProgressFlag::throne_key_taken,    ProgressFlag::clock_solved};

std::vector<ProgressFlag> With(std::vector<ProgressFlag> flags, std::initializer_list<ProgressFlag> more) {
  flags.insert(flags.end(), more);
  std::sort(flags.begin(), flags.end());
  return flags;
}

const std::vector<ProgressFlag> kIntoTheCorridor =
    With(kAfterTheGarden, {ProgressFlag::gallery_second_puzzle, ProgressFlag::wax_door_open, ProgressFlag::drawing_hung,
                           ProgressFlag::candle_is_almas, ProgressFlag::narration_gallery});
const SaveSpec kCorridorSave = {.room = kWaxCorridor, .side = InstanceDirPlayerPos::left, .look = {1, 0},
                                .flags = kIntoTheCorridor, .values = {{ProgressValue::bear_puzzle_state, 2}},
                                .items = {kCandle}};

class Gallery : public Playthrough {
 public:
  static void ToTheWaxCorridor();
  static void WaxCorridorToTheWard();

 protected:
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go && go->activeInHierarchy();
  }
  static std::string HeldKey() {
    const SO_Item* held = Girl() ? Girl()->item_handler_data : nullptr;
    return held ? held->key : std::string();
  }
  static float PictureY(int portrait) {
    // Fallen, a picture is a root of the scene of its own.
    for (engine::GameObject* root : engine::World::Get().activeScene().roots)
      if (root->name() == "Picture" && std::abs(root->transform().position().x - kPortraitX[portrait]) < 0.01f)
        return root->transform().position().y;
    return NAN;
  }
  /// Walks a route of points in turn.
  static bool Route(std::initializer_list<Vector2> points, const char* what) {
    for (const Vector2& p : points)
      if (!WalkTo(p, what, 0.06f)) return false;
    return true;
  }
  /// Presses the action button at what she stands before, n times, each once the last one is answered.
  static void PressTimes(int n) {
    for (int i = 0; i < n; ++i) {
      Press();
      Harness::StepSeconds(0.1);
    }
  }
};

TEST_F(Gallery, BothPuzzlesChangeTheGalleryForGoodAndTheCandleOpensTheWaxDoor) {
  PlaceSave({.room = kGallery, .side = InstanceDirPlayerPos::down, .look = {0, 1}, .flags = kAfterTheGarden,
             .values = {{ProgressValue::bear_puzzle_state, 2}}, .items = {kTeosDrawing}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kGallery, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ToTheWaxCorridor();
}

void Gallery::ToTheWaxCorridor() {
  EXPECT_TRUE(Shown("FirstScenario"));
  EXPECT_FALSE(Shown("SecondScenario")) << "the gallery shows its second scenery before its flag";

  // A few steps in, the gallery's narration (14a).
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().paused; }, 2.0)) << "no narration a few steps in";
  ASSERT_TRUE(WaitForText("Ritratti storti, due cornici vuote, I e II, e un segno chiaro dove c'era un quadro."));
  ASSERT_TRUE(WaitUntilFree(8.0));

  // Teo's drawing on the pale square (she wonders about it no more: she has the drawing).
  ASSERT_TRUE(WalkTo({0, kWall}, "the pale square"));
  Press();
  EXPECT_TRUE(Shown("HungDrawing")) << "the drawing is not on the wall";
  EXPECT_TRUE(GM().Flag(ProgressFlag::drawing_hung));
  EXPECT_TRUE(GM().player_items.empty()) << "the drawing is still in the inventory";

  // The easel: standing before it the two arrows show, and the action button brings the next drawing.
  ASSERT_TRUE(Route({{0, 0.05f}, {-3.4f, 0.05f}}, "the easel"));
  EXPECT_TRUE(Shown("EaselArrows")) << "no arrows at the easel";
  const std::string caption = Obj("Easel/Caption/Text")->GetComponent<engine::Text>()->text;
  EXPECT_EQ(caption.rfind("De ", 0), 0u) << caption;
  Press();
  EXPECT_NE(Obj("Easel/Caption/Text")->GetComponent<engine::Text>()->text, caption) << "the easel kept its drawing";
  ASSERT_TRUE(WalkTo({-1.0f, 0.05f}, "away from the easel"));
  EXPECT_FALSE(Shown("EaselArrows")) << "the arrows stay after she leaves the easel";

  // The six crooked portraits, each turned straight in quarter turns, its light coming on; nothing falls
  // until the sixth hangs straight.
  const int presses_to_straighten[6] = {3, 2, 1, 1, 3, 2};  // from 90, 180, 270, 270, 90, 180 degrees
  for (size_t i = 0; i < 6; ++i) {
    const float x = kPortraitX[i];
    const int presses = presses_to_straighten[i];
    const std::string name = "FirstScenario/Portrait" + std::to_string(i);
    ASSERT_TRUE(WalkTo({x, kWall}, name.c_str()));
    EXPECT_FALSE(Shown(name + "/Light")) << name << " is lit while crooked";
    PressTimes(presses);
    if (i + 1 < 6) {
      EXPECT_TRUE(Shown(name + "/Light")) << name << " shows no light hanging straight";
      EXPECT_FALSE(Shown("FirstScenario/Flowers")) << "the portraits fell before all six hung straight";
    }
  }
  EXPECT_TRUE(Shown("FirstScenario/Flowers")) << "no flowers from the bare nails";
  Harness::StepSeconds(1.5);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(PictureY(i), 5.65f, 0.08f) << "portrait " << i << " is not lying at the wall's foot";

  // The girl with a candle from the east stand to frame I; the boy with a kite from the west one to frame II.
  ASSERT_TRUE(Route({{10.2f, 0}, {10.2f, -2.7f}, {9, -2.7f}}, "the east stand"));
  Press();
  EXPECT_EQ(HeldKey(), "portrait_girl_candle");
  EXPECT_TRUE(GM().player_items.empty()) << "a painting went into the inventory";
  ASSERT_TRUE(Route({{10.2f, -2.7f}, {10.2f, 0}, {-2.6f, 0}, {-2.6f, kWall}}, "frame I"));
  Press();
  EXPECT_EQ(HeldKey(), "");
  ASSERT_TRUE(Route({{-2.6f, 0}, {-6.2f, 0}, {-6.2f, -3.9f}, {-5, -3.9f}}, "the west stand"));
  Press();
  EXPECT_EQ(HeldKey(), "portrait_boy_kite");
  ASSERT_TRUE(Route({{-6.2f, -3.9f}, {-6.2f, 0}, {2.6f, 0}, {2.6f, kWall}}, "frame II"));
  Press();
  EXPECT_TRUE(GM().Flag(ProgressFlag::gallery_second_puzzle));
  EXPECT_TRUE(Shown("Dust"));
  Harness::StepSeconds(1.0);
  EXPECT_FALSE(Shown("FirstScenario"));
  EXPECT_TRUE(Shown("SecondScenario")) << "the gallery did not change";

  // The wax door, without a flame: it gives a little and she says what it wants; nothing opens.
  ASSERT_TRUE(Route({{2.6f, 0}, {10.9f, 0}}, "the wax door"));
  ASSERT_TRUE(PushUntil(1, 0, [] { return GM().paused || Ui()->t_box->activeSelf(); }, 2.0)) << "the wax door said nothing";
  ASSERT_TRUE(WaitForText("Cera nera, morbida e tiepida, chiude il buco nel muro. Cede un poco sotto la mano. Ci vuole una fiamma."));
  EXPECT_FALSE(GM().Flag(ProgressFlag::wax_door_open));
  ASSERT_TRUE(WaitUntilFree(4.0));

  // The candle under frame I, lit: hers (14b).
  ASSERT_TRUE(Route({{10.9f, 0}, {-2.6f, 0}, {-2.6f, kWall}}, "the candle"));
  Press();
  ASSERT_TRUE(WaitForText("La candela del ritratto. La fiamma non trema, nemmeno se ci soffio."));
  EXPECT_TRUE(GM().Flag(ProgressFlag::candle_is_almas));
  ASSERT_TRUE(WaitUntilFree(4.0));

  // With it the wax gives way, and saves; through it, the Wax Corridor.
  ASSERT_TRUE(Route({{-2.6f, 0}, {10.9f, 0}}, "the wax door"));
  ASSERT_TRUE(PushUntil(1, 0, [] { return GM().Flag(ProgressFlag::wax_door_open); }, 3.0))
      << "the wax door did not open; she is at " << Describe(Where());
  EXPECT_TRUE(SavedFlag(ProgressFlag::wax_door_open));
  ASSERT_TRUE(WalkThrough({13.5f, 0}, kWaxCorridor, "the wax door"));
  ExpectEntered(kWaxCorridor, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  ExpectSaved(kCorridorSave);
}

TEST_F(Gallery, TheWaxCorridorShowsOnlyTheCandlesCircleAndAHoleInTheDarkKills) {
  PlaceSave(kCorridorSave);
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kWaxCorridor, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  WaxCorridorToTheWard();
}

void Gallery::WaxCorridorToTheWard() {
  // Her own light is out; the candle is in her hand, lit, its mask with it.
  ASSERT_NE(Girl(), nullptr);
  EXPECT_FALSE(Girl()->light_obj->activeSelf()) << "her own light shines in the wax corridor";
  EXPECT_EQ(HeldKey(), "candle");
  EXPECT_TRUE(Girl()->mask_vela->activeSelf()) << "the candle is not lit";
  EXPECT_FALSE(Shown("NicoSpot")) << "the candle holder waits for a soul she has not met";

  // A step in, the corridor's narration (15a).
  ASSERT_TRUE(PushUntil(1, 0, [] { return GM().paused; }, 2.0)) << "no narration a step in";
  ASSERT_TRUE(WaitForText("La candela illumina un piccolo cerchio. Oltre, il pavimento potrebbe essere tutto... o niente."));
  ASSERT_TRUE(WaitUntilFree(8.0));

  // The first words on the wall show only as she comes close.
  EXPECT_FALSE(Shown("Writing0")) << "the words show from across the corridor";
  ASSERT_TRUE(WalkTo({-6.6f, -2.1f}, "the wall"));
  ASSERT_TRUE(Shown("Writing0")) << "the words do not show at the wall";
  EXPECT_EQ(Obj("Writing0/Words")->GetComponent<engine::Text>()->text, "Nico è stato qui");

  // Along the wall to the next words: a hole under it, unseen beyond the candle's circle, and she falls.
  ASSERT_TRUE(PushUntil(1, 0, [] { return !Girl() || !Girl()->gameObject()->activeSelf(); }, 3.0))
      << "she walked over the hole; she is at " << Describe(Where());
  LetGo();
  ASSERT_NE(Ui(), nullptr);
  EXPECT_TRUE(Ui()->die_screen->activeSelf());

  // The retry: back at the doorway, the candle lit again.
  Nudge("Vertical", 1);
  ASSERT_EQ(Selected(), Obj("LevelUI/DieScreen/TryAgain")) << "the death screen's retry is not where the stick goes";
  Press();
  ASSERT_TRUE(Harness::StepUntil([] { return Girl() && Girl()->gameObject()->activeSelf(); }, 3.0));
  ExpectEntered(kWaxCorridor, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  EXPECT_EQ(HeldKey(), "candle");
  EXPECT_TRUE(Girl()->mask_vela->activeSelf());

  // The way between the holes: south of the first, north of the second, south of the third, then up the
  // short leg west of the fourth and east of the fifth, to the Night Ward's door.
  ASSERT_TRUE(Route({{-6.0f, -4.2f}, {-3.6f, -4.2f}, {-3.6f, -2.6f}, {-1.4f, -2.6f}, {-1.4f, -4.2f}, {3.4f, -4.2f},
                     {3.4f, 1.0f}, {4.9f, 1.0f}, {4.9f, 4.4f}, {4.3f, 5.2f}},
                    "the way through"));
  ASSERT_TRUE(Girl()->gameObject()->activeSelf()) << "she fell on the safe way";
  EXPECT_TRUE(Shown("Writing3")) << "no words by the ward door";
  EXPECT_EQ(Obj("Writing3/Words")->GetComponent<engine::Text>()->text, "DI' DI NO");
  ASSERT_TRUE(WalkThrough({4.2f, 7.0f}, kNightWard, "the ward door"));
  ExpectEntered(kNightWard, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  SaveSpec heard = {.room = kNightWard, .side = InstanceDirPlayerPos::down, .look = {0, 1},
                    .flags = With(kCorridorSave.flags, {ProgressFlag::narration_wax_corridor}),
                    .values = kCorridorSave.values, .items = kCorridorSave.items};
  ExpectSaved(heard);
}

// Later in the house: Nico, who was afraid of the dark, follows her back from the Night Ward (flags 22 and
// 24, his green look), and the empty holder takes him: his flame stays in it, and so does the flag.
TEST_F(Gallery, TheEmptyCandleHolderTakesNicosFlame) {
  SaveSpec with_nico = kCorridorSave;
  with_nico.flags = With(with_nico.flags, {ProgressFlag::narration_wax_corridor, ProgressFlag::nico_joined, ProgressFlag::soul_follows});
  with_nico.values = {{ProgressValue::bear_puzzle_state, 2}, {ProgressValue::carried_soul, 0}};
  PlaceSave(with_nico);
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Shown("NicoSpot")) << "no place for Nico in the holder";
  ASSERT_TRUE(Route({{-6.0f, -4.2f}, {-3.6f, -4.2f}, {-3.6f, -2.6f}, {-0.6f, -2.6f}, {-0.6f, -2.1f}}, "the candle holder"));
  Press();
  EXPECT_TRUE(GM().Flag(ProgressFlag::nico_at_rest));
  EXPECT_FALSE(GM().Flag(ProgressFlag::soul_follows)) << "Nico still follows her";
  EXPECT_TRUE(SavedFlag(ProgressFlag::nico_at_rest));
  EXPECT_TRUE(Shown("Rest")) << "no green flame in the holder";
  EXPECT_FALSE(Shown("NicoSpot"));
}

// The south doorway leads back down into the garden, where she comes out at its north gate.
TEST_F(Gallery, TheSouthDoorwayLeadsBackToTheGarden) {
  PlaceSave({.room = kGallery, .side = InstanceDirPlayerPos::down, .look = {0, 1},
             .flags = With(kAfterTheGarden, {ProgressFlag::narration_gallery}),
             .values = {{ProgressValue::bear_puzzle_state, 2}}, .items = {kTeosDrawing}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WalkThrough({0, -7.0f}, kGarden, "the south doorway"));
  ExpectEntered(kGarden, InstanceDirPlayerPos::up);
}

}  // namespace

namespace playthrough {
void GalleryToTheWaxCorridor() { Gallery::ToTheWaxCorridor(); }
void WaxCorridorToTheWard() { Gallery::WaxCorridorToTheWard(); }
}  // namespace playthrough
}  // namespace game
