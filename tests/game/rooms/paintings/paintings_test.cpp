// The gallery's two puzzles and its easel, played with the action button at each object: a portrait turns a
// quarter per press and shows its light only straight; the six fall showing their numbers only when all six
// hang straight; a painting is carried in her hands (never the inventory) from spot to frame; only the girl
// with a candle in frame I and the boy with a kite in frame II change the room, for good; the pale square
// takes Teo's drawing once the story allows it; the easel steps round its drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/rooms/paintings/Area5Event.h"
#include "game/rooms/paintings/Area5Event_3.h"
#include "game/rooms/paintings/Area5Event_4.h"
#include "game/rooms/paintings/Area5Puzzle.h"
#include "game/rooms/paintings/Cuadros.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Harness;

constexpr const char* kGirlCandle = "portrait_girl_candle";
constexpr const char* kBoyKite = "portrait_boy_kite";
constexpr const char* kCrownedDoll = "portrait_crowned_doll";
constexpr const char* kLadyBlack = "portrait_lady_black";

class PaintingsRoom : public RoomTest {
 protected:
  void Open() {
    LoadRoom("paintings_room.json");
    if (HasFatalFailure()) return;
    StepFrames(1);
    girl = gm->current_player.get();
    ASSERT_NE(girl, nullptr);
  }

  /// She steps into the object's area and presses the action button once.
  void ActAt(const std::string& name) {
    GameObject* go = engine::World::Get().Find(name.c_str());
    ASSERT_NE(go, nullptr) << name;
    girl->rb2d->SetPosition(go->transform().position().xy());
    StepFrames(2);
    Harness::PressButton("AButton");
    StepFrames(1);
  }
  void Turn(int portrait, int presses = 1) {
    for (int i = 0; i < presses; ++i) ActAt("Portrait" + std::to_string(portrait));
  }
  static Area5Event* Portrait(int i) { return FindComponent<Area5Event>(("Portrait" + std::to_string(i)).c_str()); }
  static float Angle(int i) { return Portrait(i)->Image_Square->transform().localRotation(); }
  static bool LightOn(int i) { return Portrait(i)->correct_light->activeSelf(); }
  static const SO_Item* Item(const char* key) {
    std::string error;
    return ItemCatalogue::Find(key, error);
  }
  const SO_Item* Held() const { return girl->item_handler_data; }
  /// Walks the painting from its spot into a frame.
  void Carry(const char* painting, const char* frame) {
    ActAt(std::string("Spot") + painting);
    ASSERT_EQ(Held(), Item(painting)) << "she did not take " << painting;
    ActAt(frame);
    ASSERT_EQ(Held(), nullptr) << painting << " did not go into " << frame;
  }
  /// Takes the painting out of a frame and back to its own spot.
  void TakeBack(const char* frame, const char* painting) {
    ActAt(frame);
    ASSERT_EQ(Held(), Item(painting)) << frame << " did not give back " << painting;
    ActAt(std::string("Spot") + painting);
    ASSERT_EQ(Held(), nullptr);
  }
  static bool Shown(const char* name) {
    GameObject* go = engine::World::Get().Find(name);
    return go && go->activeInHierarchy();
  }

  Player* girl = nullptr;
};

TEST_F(PaintingsRoom, APortraitTurnsAQuarterPerPressAndIsStraightOnlyAtZero) {
  Open();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(LightOn(0)) << "a crooked portrait starts dark";
  EXPECT_TRUE(LightOn(3)) << "a portrait hung straight starts lit";
  EXPECT_TRUE(Portrait(3)->correct_placed);

  // From 90: 180, 270, straight at 0 (lit), then 90 again: four presses bring it back where it was.
  const float start = Angle(0);
  const std::vector<std::pair<float, bool>> expected = {{180, false}, {270, false}, {0, true}, {90, false}};
  for (const auto& [angle, straight] : expected) {
    SilenceEffects();
    Turn(0);
    EXPECT_FLOAT_EQ(Angle(0), angle);
    EXPECT_EQ(LightOn(0), straight) << "at " << angle;
    EXPECT_EQ(Portrait(0)->correct_placed, straight) << "at " << angle;
    EXPECT_TRUE(Playing(Sfx::painting_turn));
  }
  EXPECT_FLOAT_EQ(Angle(0), start);

  // Turning a straight portrait away puts its light out and takes it from the count.
  Turn(3);
  EXPECT_FALSE(LightOn(3));
  EXPECT_FALSE(Portrait(3)->correct_placed);

  // Only the portrait she stands at turns; without her at it, a press turns nothing.
  EXPECT_FLOAT_EQ(Angle(1), 180);
  girl->rb2d->SetPosition({0, -12});
  StepFrames(2);
  Harness::PressButton("AButton");
  StepFrames(1);
  EXPECT_FLOAT_EQ(Angle(1), 180);
}

TEST_F(PaintingsRoom, AnglesReadBackAsWholeDegreesInTheTurn) {
  // Straight only below one degree of the read-back angle; a hair under a full turn is 359, not straight.
  const std::vector<std::pair<float, int>> cases = {{0, 0}, {0.9f, 0}, {1.0f, 1}, {360, 0}, {450, 90}, {-90, 270},
                                                    {359.99f, 359}, {-0.0001f, 359}};
  for (const auto& [degrees, read] : cases) EXPECT_EQ(Area5Event::ReadBackAngle(degrees), read) << degrees;
}

TEST_F(PaintingsRoom, ThePortraitsFallShowingTheirNumbersOnlyWhenAllSixHangStraight) {
  Open();
  if (HasFatalFailure()) return;
  // Five straight and the sixth one quarter off: nothing falls, however she turns the others.
  Turn(0, 3);
  Turn(1, 1);  // 180 -> 270: still crooked
  EXPECT_FALSE(Shown("Flowers"));
  Turn(1, 1);
  EXPECT_FALSE(Shown("Flowers"));
  Turn(3);     // a straight one turned away and...
  Turn(3, 3);  // ...back: five again, not six
  EXPECT_FALSE(Shown("Flowers"));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Portrait(i)->gameObject()->activeSelf()) << "portrait " << i << " fell early";

  // The sixth comes straight: flowers, the solved sound, and every portrait falls.
  SilenceEffects();
  std::vector<Area5Event*> portraits;
  std::vector<GameObject*> pictures;
  std::vector<float> hung_at;
  for (int i = 0; i < 6; ++i) {
    portraits.push_back(Portrait(i));
    pictures.push_back(portraits.back()->Image_Square.get());
    hung_at.push_back(pictures.back()->transform().position().y);
  }
  Turn(2);  // 270 -> 0
  EXPECT_TRUE(Shown("Flowers"));
  EXPECT_TRUE(Playing(Sfx::solved));
  for (int i = 0; i < 6; ++i) {
    GameObject* pic = pictures[static_cast<size_t>(i)];
    SCOPED_TRACE("portrait " + std::to_string(i));
    const Area5Event* portrait = portraits[static_cast<size_t>(i)];
    EXPECT_FALSE(portrait->gameObject()->activeSelf()) << "the portrait can still be turned";
    EXPECT_EQ(pic->transform().parent(), nullptr) << "the picture is still on its portrait";
    ASSERT_NE(portrait->number, nullptr);
    EXPECT_EQ(pic->GetComponent<engine::SpriteRenderer>()->sprite, portrait->number) << "it does not show its number";
    EXPECT_FALSE(pic->GetComponent<engine::Rigidbody2D>()->isKinematic());
    EXPECT_TRUE(pic->GetComponent<engine::CircleCollider2D>()->enabled());
    ASSERT_NE(pic->transform().childCount(), 0) << "the light did not go with the picture";
    EXPECT_TRUE(pic->transform().GetChild(0)->gameObject()->activeSelf());
  }
  // A star at each portrait (they stand at y -1), turned as the template is.
  int stars = 0;
  for (const auto& go : engine::World::Get().allObjects())
    if (go->name() == "Star" && std::abs(go->transform().position().y + 1) < 0.01f &&
        std::abs(go->transform().rotation() - 30) < 0.01f)
      ++stars;
  EXPECT_EQ(stars, 6);

  // They come down the wall and rest on its foot (top at y 0.7; each lands on its lower edge, 0.4 under it).
  StepSeconds(2.0);
  for (int i = 0; i < 6; ++i) {
    const float y = pictures[static_cast<size_t>(i)]->transform().position().y;
    EXPECT_LT(y, hung_at[static_cast<size_t>(i)] - 0.3f) << "portrait " << i << " did not fall";
    EXPECT_NEAR(y, 0.7f + 0.4f, 0.05f) << "portrait " << i << " did not land on the wall's foot";
  }
}

TEST_F(PaintingsRoom, PaintingsAreCarriedInHerHandsNeverInTheInventory) {
  Open();
  if (HasFatalFailure()) return;
  // Empty hands at a full spot: she takes it, and the spot shows nothing.
  SilenceEffects();
  ActAt("Spotportrait_crowned_doll");
  EXPECT_EQ(Held(), Item(kCrownedDoll));
  EXPECT_TRUE(girl->item_handler->gameObject()->activeSelf());
  EXPECT_FALSE(FindComponent<engine::SpriteRenderer>("Spotportrait_crowned_doll")->enabled());
  EXPECT_TRUE(Playing(Sfx::painting_take));
  EXPECT_TRUE(gm->player_items.empty()) << "a painting went into the inventory";

  // Full hands at a full spot: nothing, not even a sound.
  SilenceEffects();
  ActAt("Spotportrait_lady_black");
  EXPECT_EQ(Held(), Item(kCrownedDoll));
  EXPECT_FALSE(Playing(Sfx::painting_take));
  EXPECT_TRUE(FindComponent<Area5Event_3>("Spotportrait_lady_black")->activable);

  // Full hands at an empty spot, another painting's: whatever she carries is put down there and shows.
  ActAt("Spotportrait_crowned_doll");  // the doll back where it came from
  ASSERT_EQ(Held(), nullptr);
  ActAt("Spotportrait_lady_black");
  ASSERT_EQ(Held(), Item(kLadyBlack));
  ActAt("FrameI");  // the lady into the empty frame
  ASSERT_EQ(Held(), nullptr);
  ActAt("Spotportrait_girl_candle");
  ASSERT_EQ(Held(), Item(kGirlCandle));
  ActAt("Spotportrait_lady_black");  // and the girl laid where the lady leaned
  EXPECT_EQ(Held(), nullptr);
  auto* spot = FindComponent<Area5Event_3>("Spotportrait_lady_black");
  EXPECT_EQ(spot->item_cuadro, Item(kGirlCandle));
  EXPECT_EQ(spot->sprt->sprite, Item(kGirlCandle)->image);
  EXPECT_TRUE(spot->sprt->enabled());
  EXPECT_TRUE(gm->player_items.empty());
}

TEST_F(PaintingsRoom, EveryWrongPairOfFramesLeavesThePuzzleOpen) {
  Open();
  if (HasFatalFailure()) return;
  auto* frame1 = FindComponent<Area5Event_4>("FrameI");
  auto* frame2 = FindComponent<Area5Event_4>("FrameII");
  auto* puzzle = FindComponent<Area5Puzzle>("Puzzle");
  const engine::Sprite* empty_frame = frame1->def_sprt;
  ASSERT_NE(empty_frame, nullptr);
  const std::vector<const char*> all = {kGirlCandle, kBoyKite, kCrownedDoll, kLadyBlack};
  for (const char* one : all) {
    for (const char* two : all) {
      if (one == two || (one == kGirlCandle && two == kBoyKite)) continue;
      SCOPED_TRACE(std::string("frame I ") + one + ", frame II " + two);
      Carry(one, "FrameI");
      if (HasFatalFailure()) return;
      EXPECT_EQ(frame1->sprt->sprite, Item(one)->image) << "the frame does not show what it holds";
      EXPECT_TRUE(frame1->placed);
      Carry(two, "FrameII");
      if (HasFatalFailure()) return;
      EXPECT_FALSE(puzzle->puzzle_completed);
      EXPECT_FALSE(gm->Flag(ProgressFlag::gallery_second_puzzle));
      // Out again: the frames are empty and the paintings lean where they were.
      TakeBack("FrameI", one);
      TakeBack("FrameII", two);
      if (HasFatalFailure()) return;
      EXPECT_EQ(frame1->sprt->sprite, empty_frame);
      EXPECT_FALSE(frame1->placed);
      EXPECT_EQ(frame2->it, nullptr);
    }
  }
  EXPECT_TRUE(Shown("FirstScenario"));
  EXPECT_FALSE(Shown("SecondScenario"));
}

TEST_F(PaintingsRoom, TheRightPairChangesTheRoomForGoodAndTheSecondSceneryNeverShowsBefore) {
  Open();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shown("FirstScenario"));
  EXPECT_FALSE(Shown("SecondScenario")) << "the second scenery shows before its flag";
  EXPECT_FALSE(Shown("Dust"));
  auto* frame1 = FindComponent<Area5Event_4>("FrameI");
  ASSERT_NE(frame1, nullptr);

  Carry(kGirlCandle, "FrameI");
  SilenceEffects();
  Carry(kBoyKite, "FrameII");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(gm->Flag(ProgressFlag::gallery_second_puzzle));
  EXPECT_FALSE(SavedFlag(ProgressFlag::gallery_second_puzzle)) << "the change is saved by the next save, not here";
  EXPECT_TRUE(Playing(Sfx::solved));
  EXPECT_TRUE(Playing(Sfx::death_drone));
  EXPECT_TRUE(Shown("Dust"));
  EXPECT_TRUE(Shown("FirstScenario")) << "the room changed before the dust hid it";
  StepSeconds(0.9);
  EXPECT_FALSE(Shown("FirstScenario"));
  EXPECT_TRUE(Shown("SecondScenario"));

  // Solved, the frames keep their paintings: empty hands take nothing out. (The frames are in the first
  // scenery, put away now, so the press is given to the frame as its trigger would.)
  frame1->activable = true;
  frame1->PlacedCuadro();
  EXPECT_EQ(frame1->it, Item(kGirlCandle));
  EXPECT_EQ(Held(), nullptr);

  // Saved and entered again: the second scenery from the first frame, the first never shown.
  gm->SaveData();
  Open();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("FirstScenario"));
  EXPECT_TRUE(Shown("SecondScenario"));
  GameManager* fresh = MakeManagerOnly();
  ASSERT_NE(fresh, nullptr);
  gm = fresh;
  Open();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(gm->Flag(ProgressFlag::gallery_second_puzzle)) << "the save did not keep the change";
  EXPECT_FALSE(Shown("FirstScenario"));
  EXPECT_TRUE(Shown("SecondScenario"));
}

TEST_F(PaintingsRoom, ThePaleSquareTakesTeosDrawingOnlyOnceTheStoryAllowsIt) {
  Open();
  if (HasFatalFailure()) return;
  const SO_Item* drawing = Item("teo_drawing");
  gm->player_items = {Item("bow"), drawing};
  SilenceEffects();
  ActAt("PaleSquare");
  EXPECT_FALSE(Shown("Drawing")) << "hung before the drawing was found";
  EXPECT_FALSE(gm->Flag(ProgressFlag::drawing_hung));
  EXPECT_FALSE(Playing(Sfx::item));

  gm->SetFlag(ProgressFlag::drawing_taken, true);
  ActAt("PaleSquare");
  EXPECT_TRUE(Shown("Drawing"));
  EXPECT_FALSE(Shown("PaleSquare"));
  EXPECT_TRUE(Playing(Sfx::item));
  EXPECT_TRUE(gm->Flag(ProgressFlag::drawing_hung));
  EXPECT_EQ(gm->player_items, (std::vector<const SO_Item*>{Item("bow")}));

  // On the next visit it hangs there from the start, and the inventory stays as it is.
  Open();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shown("Drawing"));
  EXPECT_FALSE(Shown("PaleSquare"));
  EXPECT_EQ(gm->player_items.size(), 1u);
}

TEST_F(PaintingsRoom, TheEaselStepsRoundItsDrawingsAndNeverOpensOnTheLast) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random::Seed(seed);
    Open();
    if (HasFatalFailure()) return;
    EXPECT_LT(FindComponent<Cuadros>("Easel")->index, 4) << "seed " << seed << " opened on the last drawing";
  }
  auto* easel = FindComponent<Cuadros>("Easel");
  ASSERT_NE(easel, nullptr);
  engine::Text* caption = easel->nombre_artista.get();
  engine::SpriteRenderer* picture = easel->img.get();
  ASSERT_TRUE(caption && picture);
  const std::vector<std::string> names = {"Nico", "Lia", "Bruno", "Teo", "Alma"};
  EXPECT_EQ(caption->text, "De " + names[static_cast<size_t>(easel->index)]);

  // Left from the first is the last; right from the last is the first. Each step sounds.
  easel->index = 0;
  SilenceEffects();
  easel->MoveLeft();
  EXPECT_TRUE(Playing(Sfx::panel));
  EXPECT_EQ(easel->index, 4);
  EXPECT_EQ(caption->text, "De Alma");
  EXPECT_EQ(picture->sprite, easel->cuadros[4].fanart);
  easel->MoveRigt();
  EXPECT_EQ(easel->index, 0);
  EXPECT_EQ(caption->text, "De Nico");
  easel->MoveRigt();
  EXPECT_EQ(caption->text, "De Lia");
}

}  // namespace
}  // namespace game
