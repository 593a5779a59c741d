// The clock room: the clockkeeper's lines, the statues read and the hands wound to their sums, the key,
// the north door and the passage to the Corridor of Masks; then a fresh start of the game on that save,
// Continue, and back south into the clock room as she left it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/rooms/clock/Area12_Puzzle.h"
#include "game/rooms/clock/ClockWinder.h"
#include "game/rooms/clock/NumPlacer.h"
#include "game/ui/UI_Level.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using namespace playthrough;

int FromRoman(const std::string& s) {
  for (int v = 1; v <= 12; ++v)
    if (Area12_Puzzle::TurnRomanNumber(v) == s) return v;
  return 0;
}

const std::vector<ProgressFlag> kEarned = {ProgressFlag::lamps_solved,  ProgressFlag::introduction_seen,
                                           ProgressFlag::clock_key_taken, ProgressFlag::clock_door_open,
                                           ProgressFlag::went_through_clock_door, ProgressFlag::lipstick,
                                           ProgressFlag::bow, ProgressFlag::animations_option,
                                           ProgressFlag::narration_parlour, ProgressFlag::clock_solved};

struct ClockRoom : Playthrough {
  static void ToTheCorridor();
};

TEST_F(Playthrough, TheClockRoomsHandsSetToTheStatuesSumsGiveTheKeyAndTheNorthDoorThenContinueComesBack) {
  // As the Parlour's segment leaves the file.
  PlaceSave({.room = kClock,
             .side = InstanceDirPlayerPos::left,
             .look = {1, 0},
             .flags = {ProgressFlag::lamps_solved, ProgressFlag::introduction_seen, ProgressFlag::lipstick,
                       ProgressFlag::bow, ProgressFlag::animations_option, ProgressFlag::narration_parlour},
             .items = {3, 0}});  // the bow and the lipstick
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kClock, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  EXPECT_EQ(GM().player_dir_look.x, 1);
  EXPECT_EQ(GM().player_dir_look.y, 0);
  ClockRoom::ToTheCorridor();
  if (HasFatalFailure()) return;

  // A fresh start of the game on the same save folder: Continue brings her back to the last room entered,
  // at the side she entered it from.
  BootHarness(harness_options);
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  EXPECT_EQ(GM().last_scene, kCorridor);
  for (ProgressFlag f : kEarned) EXPECT_TRUE(GM().Flag(f)) << Label(f) << " was not read back from the save";
  ExpectEntered(kCorridor, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  const engine::Vector3 spawn = Obj("SpawnDown")->transform().position();
  EXPECT_NEAR(Where().x, spawn.x, 0.01);
  EXPECT_NEAR(Where().y, spawn.y, 0.01);

  // Back south through the doorway: the clock room is as she left it, the clock running, the key gone and
  // the door with it; she comes in at the north door.
  ASSERT_TRUE(WalkThrough({0, -4.0f}, kClock, "the corridor's south doorway"));
  ExpectEntered(kClock, InstanceDirPlayerPos::up);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Obj("Key")->activeSelf());
  EXPECT_TRUE(Obj("PendulumCaseOpen")->activeSelf());
  EXPECT_FALSE(Obj("NorthDoor")->activeSelf());
}

void ClockRoom::ToTheCorridor() {
  // The clockkeeper by the west wall explains the statues and which way a post turns its hand, one line per
  // press in his brass colours; the press after the last closes the box.
  UI_Level* ui = Ui();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(WalkTo({-6.4f, 2.1f}, "the clockkeeper"));
  for (const char* line : {"Tic. Le tre sorelle a sinistra fanno l'ora: porta lì la lancetta corta. Tac.",
                           "Tic. I tre fratelli a destra fanno i minuti: la lancetta lunga sul loro numero. Tac.",
                           "Tic. Dalla sinistra di un perno la lancetta torna indietro; da davanti o da destra, avanza. Tac."}) {
    Press();
    ASSERT_TRUE(WaitForText(line)) << "the clockkeeper did not answer the action button";
    EXPECT_GT(ui->tmp_gui->color.r, ui->tmp_gui->color.b) << "not typed in brass";
  }
  Press();
  EXPECT_FALSE(ui->t_box->activeSelf());
  ASSERT_TRUE(WaitUntilFree(2.0));

  // The statues, read as a player reads them: the sisters' numerals add up to the hour, the brothers' to
  // the minute marker.
  int hour = 0, minute = 0;
  for (int i = 0; i < 3; ++i) {
    NumPlacer* sister = Get<NumPlacer>("Sister" + std::to_string(i));
    NumPlacer* brother = Get<NumPlacer>("Brother" + std::to_string(i));
    ASSERT_TRUE(sister && brother && sister->text_num && brother->text_num);
    const int s = FromRoman(sister->text_num->text), b = FromRoman(brother->text_num->text);
    EXPECT_GT(s, 0) << "sister " << i << " shows \"" << sister->text_num->text << "\"";
    EXPECT_GT(b, 0) << "brother " << i << " shows \"" << brother->text_num->text << "\"";
    hour += s;
    minute += b;
  }
  ASSERT_TRUE(hour >= 3 && hour <= 12 && minute >= 3 && minute <= 12) << hour << ":" << minute;
  Area12_Puzzle* clock = Get<Area12_Puzzle>("Clock");
  ASSERT_NE(clock, nullptr);

  // Each press at a winding post turns its hand on to the next marker: back when she stands at the post's
  // left, on from in front of it. She looks at where the hand points, takes the shorter way, and stops
  // pressing when the hand shows the statues' number.
  const auto set_hand = [&](const char* post_name, engine::Vector2 front, int wanted, bool is_hour) {
    ClockWinder* post = Get<ClockWinder>(post_name);
    ASSERT_TRUE(post && post->hand);
    float points = std::fmod(-post->hand->rotation(), 360.0f);  // degrees clockwise from 12
    if (points < 0) points += 360;
    const float on = std::fmod(wanted * 30.0f - points + 720.0f, 360.0f);
    const bool back = 360.0f - on < on;
    const engine::Vector2 stand = back ? engine::Vector2{front.x - 0.4f, front.y + 0.1f} : front;
    ASSERT_TRUE(WalkTo(stand, post_name, 0.05f));
    ASSERT_EQ(post->WindsBack(), back) << post_name << ": she does not stand where she means to";
    const auto reading = [&] { return is_hour ? clock->time.x : clock->time.y; };
    for (int presses = 0; reading() != wanted; ++presses) {
      ASSERT_LT(presses, 7) << post_name << " never brought its hand to " << wanted << "; it reads " << reading();
      Press();
      ASSERT_TRUE(Harness::StepUntil([post] { return !post->IsTurning(); }, 2.0)) << post_name << " kept turning";
      Harness::StepFrames(1);
      if (GM().Flag(ProgressFlag::clock_solved)) break;  // the second hand's last marker solved the clock
    }
  };
  set_hand("HourPost", {-1.5f, 1.25f}, hour, true);
  if (HasFatalFailure()) return;
  EXPECT_EQ(clock->time.x, hour);
  EXPECT_FALSE(GM().Flag(ProgressFlag::clock_solved)) << "the hour alone solved the clock";
  set_hand("MinutePost", {1.5f, 1.25f}, minute, false);
  if (HasFatalFailure()) return;
  EXPECT_EQ(clock->time.y, minute);
  ASSERT_TRUE(GM().Flag(ProgressFlag::clock_solved)) << "both hands set (" << hour << ":" << minute << ") and the clock did not start";
  engine::GameObject* key = Obj("Key");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->activeSelf()) << "the key did not come out";
  EXPECT_TRUE(Obj("PendulumCaseOpening")->activeSelf());
  EXPECT_TRUE(Obj("Ticking")->activeSelf());
  EXPECT_TRUE(Obj("Chime")->activeSelf());

  // The key on the case's ledge: taken on walking onto it, the taken key saved along with the solved clock.
  ASSERT_TRUE(WalkTo({0, 2.2f}, "the front of the clock"));
  ASSERT_TRUE(PushUntil(0, 0.6f, [] { return GM().Flag(ProgressFlag::clock_key_taken); }, 3.0))
      << "she could not reach the key; she is at " << Describe(Where());
  EXPECT_FALSE(key->activeSelf());
  EXPECT_TRUE(SavedFlag(ProgressFlag::clock_key_taken));
  EXPECT_TRUE(SavedFlag(ProgressFlag::clock_solved));
  EXPECT_FALSE(SavedFlag(ProgressFlag::clock_door_open));
  // She says what it is like as she takes it, and the inventory shows it by its title.
  ASSERT_TRUE(WaitForText("Una chiave d'ottone, ancora tiepida, come se qualcuno l'avesse appena lasciata andare."));
  ASSERT_TRUE(Harness::StepUntil([ui] { return !ui->t_box->activeSelf(); }, 3.0)) << "the key's line stays";
  Press("YButton");
  ASSERT_TRUE(ui->inventario->activeSelf()) << "the inventory did not open";
  engine::GameObject* key_icon = Obj("LevelUI/Inventory/Keys/Key0");
  ASSERT_NE(key_icon, nullptr);
  EXPECT_TRUE(key_icon->activeSelf()) << "the inventory does not show the key";
  Press("YButton");
  ASSERT_FALSE(ui->inventario->activeSelf());

  // The north door opens at her touch now that the key is found, and saves; the passage behind it leads
  // to the Corridor of Masks and records that she went through.
  // Round the minute hand's post, below its peg.
  ASSERT_TRUE(WalkTo({0.9f, 1.3f}, "the foot of the clock"));
  ASSERT_TRUE(WalkTo({2.4f, 1.3f}, "past the minute post"));
  ASSERT_TRUE(WalkTo({2.4f, 2.4f}, "past the clock"));
  ASSERT_TRUE(WalkTo({5.6f, 4.4f}, "the north door"));
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().Flag(ProgressFlag::clock_door_open); }, 3.0))
      << "the north door did not open at her touch; she is at " << Describe(Where());
  EXPECT_TRUE(SavedFlag(ProgressFlag::clock_door_open));
  EXPECT_FALSE(GM().Flag(ProgressFlag::went_through_clock_door));
  ASSERT_TRUE(WalkThrough({5.6f, 7.5f}, kCorridor, "the north door"));

  // The Corridor of Masks: she comes in at its south doorway, and the corridor's entry saves the passage's
  // flag with the rest (the save the lower floor's segment places).
  ExpectEntered(kCorridor, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ExpectSaved({.room = kCorridor, .side = InstanceDirPlayerPos::down, .look = {0, 1}, .flags = kEarned,
               .items = {3, 0}});  // the bow and the lipstick
}

}  // namespace

namespace playthrough {
void ClockRoomToTheCorridor() { ClockRoom::ToTheCorridor(); }
}  // namespace playthrough
}  // namespace game
