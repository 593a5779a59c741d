// The first slice of the game played the way a player plays it, through the input layer only: the start
// scene, the menu's New game, the Vestibule's sign, the Parlour's lamps, the clock room's hands, key and
// door, the credits and back to the menu; then a fresh start of the game reading the save, and Continue.
// Nothing is called on the game's components: the test only holds axes and presses buttons, and reads
// state (flags, the save file, the scene, where she stands, the statues' numerals) to check each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/areas/AreaData.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/core/save/SaveValidation.h"
#include "game/player/Player.h"
#include "game/rooms/clock/Area12_Puzzle.h"
#include "game/rooms/clock/ClockWinder.h"
#include "game/rooms/clock/NumPlacer.h"
#include "game/rooms/lamps/Lamp.h"
#include "game/ui/UI_Level.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;

constexpr int kVestibule = 2, kParlour = 3, kClock = 4, kCredits = 22, kMenu = 1;

int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

/// An object of the active scene by its path of names from a root ("Walls/Top0").
engine::GameObject* Obj(const std::string& path) {
  engine::Transform* t = nullptr;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (!t) {
      for (engine::GameObject* root : engine::World::Get().activeScene().roots)
        if (root->name() == part) t = &root->transform();
    } else {
      t = t->Find(part.c_str());
    }
    if (!t) return nullptr;
  }
  return t ? t->gameObject() : nullptr;
}

template <class T>
T* Get(const std::string& path) {
  engine::GameObject* go = Obj(path);
  return go ? go->GetComponent<T>() : nullptr;
}

int FromRoman(const std::string& s) {
  for (int v = 1; v <= 12; ++v)
    if (Area12_Puzzle::TurnRomanNumber(v) == s) return v;
  return 0;
}

class PlaythroughTest : public GameTestBase {
 protected:
  static Player* Girl() { return GM().current_player.get(); }
  static Vector2 Where() {
    Player* p = Girl();
    if (!p) return {NAN, NAN};
    const engine::Vector3 w = p->transform().position();
    return {w.x, w.y};
  }
  static std::string Describe(Vector2 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
  }

  /// What the save file on disk says now.
  static GameData Saved() {
    const GameManager& gm = GM();
    SaveLimits limits;
    limits.flag_count = gm.events.size();
    limits.value_count = gm.events_int.size();
    limits.item_count = gm.all_items.size();
    const LoadResult r = SaveSystem::LoadData(limits);
    EXPECT_EQ(r.status, LoadStatus::Loaded);
    return r.data ? *r.data : GameData{};
  }
  static bool SavedFlag(ProgressFlag f) {
    const GameData d = Saved();
    const size_t i = static_cast<size_t>(Index(f));
    return i < d.events_done.size() && d.events_done[i];
  }

  /// Holds the stick towards target until she stands within tol of it, the way a player steers: full
  /// tilt while far, easing off in the last steps. While a text holds her still the stick is let go and
  /// the clock of the walk waits. Fails the test with where she got stuck when time runs out.
  bool WalkTo(Vector2 target, const char* what, float tol = 0.1f) {
    const double budget = 3.0 + std::hypot(target.x - Where().x, target.y - Where().y) / 2.0;
    double walked = 0;
    const int scene = ActiveScene();
    while (true) {
      const Vector2 at = Where();
      const float dx = target.x - at.x, dy = target.y - at.y;
      if (std::abs(dx) <= tol && std::abs(dy) <= tol) break;
      if (walked > budget || ActiveScene() != scene || !Girl()) {
        Harness::ReleaseAll();
        ADD_FAILURE() << "walking to " << what << " " << Describe(target) << ": stuck at " << Describe(at)
                      << " after " << walked << " s in scene " << ActiveScene();
        return false;
      }
      if (GM().paused) {
        Harness::SetAxis("Horizontal", 0);
        Harness::SetAxis("Vertical", 0);
      } else {
        Harness::SetAxis("Horizontal", Stick(dx, tol));
        Harness::SetAxis("Vertical", Stick(dy, tol));
        walked += Harness::frameSeconds();
      }
      Harness::StepFrames(1);
    }
    Harness::SetAxis("Horizontal", 0);
    Harness::SetAxis("Vertical", 0);
    Harness::StepFrames(2);  // she stops
    return true;
  }

  /// Walks towards target (a point past a passage) until the next scene is loaded; lets go of the stick
  /// the frame it is, so the next room's girl does not walk off.
  bool WalkThrough(Vector2 target, int next_scene, const char* what) {
    const double end = 12.0;
    double t = 0;
    while (ActiveScene() != next_scene) {
      if (t > end) {
        Harness::ReleaseAll();
        ADD_FAILURE() << "walking through " << what << " to scene " << next_scene << ": still in scene "
                      << ActiveScene() << " at " << Describe(Where());
        return false;
      }
      if (Girl()) {
        const Vector2 at = Where();
        Harness::SetAxis("Horizontal", Stick(target.x - at.x, 0.05f));
        Harness::SetAxis("Vertical", Stick(target.y - at.y, 0.05f));
      }
      Harness::StepFrames(1);
      t += Harness::frameSeconds();
    }
    Harness::ReleaseAll();
    Harness::StepFrames(1);  // the new room's first frame
    return true;
  }

  static float Stick(float d, float tol) {
    if (std::abs(d) <= tol) return 0;
    const float v = std::clamp(d * 3.0f, -1.0f, 1.0f);
    return std::abs(v) < 0.35f ? std::copysign(0.35f, v) : v;
  }

  /// One press of the action button, and the frames a player's thumb takes to come up again.
  static void Press(const char* button = "AButton") {
    Harness::PressButton(button);
    Harness::StepFrames(2);
  }

  /// Waits until she can walk again (a narration or a text box holding her).
  static bool WaitUntilFree(double seconds) {
    return Harness::StepUntil([] { return !GM().paused; }, seconds);
  }

  /// Moves the menu's selection one step with the stick, as a controller does.
  static void Nudge(const char* axis, float v) {
    Harness::SetAxis(axis, v);
    Harness::StepFrames(1);
    Harness::SetAxis(axis, 0);
    Harness::StepFrames(1);
  }

  static engine::GameObject* Selected() {
    engine::EventSystem* es = engine::EventSystem::current();
    return es ? es->currentSelectedGameObject() : nullptr;
  }

  /// Starts the game from its first scene and waits for the menu.
  void BootToMenu() {
    GameManager::instance = nullptr;
    ASSERT_TRUE(Harness::LoadBuildIndex(0));
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_EQ(ActiveScene(), 0);
    ASSERT_TRUE(Harness::StepUntil([] { return ActiveScene() == kMenu; }, 2.0)) << "the start scene never opened the menu";
    Harness::StepFrames(2);  // the menu's first frame picks its first selection
  }

  /// Room entry: the room is recorded and saved with the side she came from.
  void ExpectEntered(int room, InstanceDirPlayerPos side) {
    EXPECT_EQ(ActiveScene(), room);
    EXPECT_EQ(GM().last_scene, room);
    EXPECT_EQ(GM().instance_pos, side);
    ASSERT_NE(Girl(), nullptr) << "no girl in room " << room;
    const GameData d = Saved();
    EXPECT_EQ(d.index_room, room);
    EXPECT_EQ(d.pos, static_cast<int>(side));
  }
};

TEST_F(PlaythroughTest, NewGameThroughTheFirstThreeRoomsToTheCreditsThenContinueFromTheSave) {
  const std::string save_folder = engine::Paths::PersistentDataPath();

  // ---- the start scene, then the menu a second later; New game is where the selection starts
  BootToMenu();
  engine::GameObject* new_game = Obj("MenuCanvas/Front/Buttons/NewGame");
  ASSERT_NE(new_game, nullptr);
  EXPECT_EQ(Selected(), new_game);
  Nudge("Vertical", -1);
  EXPECT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/Continue"));
  Nudge("Vertical", 1);
  ASSERT_EQ(Selected(), new_game);
  Press();

  // ---- room 2, the Vestibule: a new game puts her on the room set-up, just inside the front door
  ASSERT_EQ(ActiveScene(), kVestibule);
  ExpectEntered(kVestibule, InstanceDirPlayerPos::neutral);
  if (HasFatalFailure()) return;
  {
    const Vector2 start = Where();
    const engine::Vector3 area = Obj("Area")->transform().position();
    EXPECT_NEAR(start.x, area.x, 0.01);
    EXPECT_NEAR(start.y, area.y, 0.01);
    for (ProgressFlag f : {ProgressFlag::lamps_solved, ProgressFlag::introduction_seen, ProgressFlag::clock_key_taken,
                           ProgressFlag::clock_door_open, ProgressFlag::went_through_clock_door,
                           ProgressFlag::narration_parlour, ProgressFlag::clock_solved})
      EXPECT_FALSE(GM().Flag(f)) << Label(f) << " after a new game";
    EXPECT_TRUE(GM().Flag(ProgressFlag::animations_option)) << "a desktop new game runs the decorative animations";
  }

  // The speaking sign: a press shows its line typed in pale pink, the next one closes the box.
  UI_Level* ui = Get<UI_Level>("LevelUI");
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(WalkTo({-1.9f, -2.9f}, "the sign"));
  EXPECT_FALSE(ui->t_box->activeSelf());
  Press();
  EXPECT_TRUE(ui->t_box->activeSelf()) << "the sign did not answer the action button";
  ASSERT_TRUE(Harness::StepUntil([ui] { return !ui->is_writing; }, 6.0)) << "the sign's line never finished typing";
  EXPECT_EQ(ui->tmp_gui->text,
            "BENVENUTA, BAMBOLINA. Pulisciti i piedi. Non correre. Vietato agli umani: gli umani rompono tutto.");
  EXPECT_NEAR(ui->tmp_gui->color.r, 0.96, 0.01);
  EXPECT_NEAR(ui->tmp_gui->color.g, 0.78, 0.01);
  Press();
  EXPECT_FALSE(ui->t_box->activeSelf()) << "the second press did not close the sign's box";
  ASSERT_TRUE(WaitUntilFree(2.0));

  // Up the stairs, the way north.
  ASSERT_TRUE(WalkTo({0, -1.5f}, "the trodden path"));
  ASSERT_TRUE(WalkTo({0, 3.6f}, "the foot of the stairs"));
  ASSERT_TRUE(WalkThrough({0, 7.0f}, kParlour, "the stairs"));

  // ---- room 3, the Parlour: she comes in at the south doorway
  ExpectEntered(kParlour, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ui = Get<UI_Level>("LevelUI");
  ASSERT_NE(ui, nullptr);
  {
    const engine::Vector3 spawn = Obj("SpawnDown")->transform().position();
    EXPECT_NEAR(Where().x, spawn.x, 0.01);
    EXPECT_NEAR(Where().y, spawn.y, 0.01);
  }
  // A few steps in, the narration: heard once per saved game, she stands still while it plays.
  ASSERT_TRUE(Harness::StepUntil(
      [] {
        Harness::SetAxis("Vertical", 1);
        return GM().paused;
      },
      3.0))
      << "no narration on walking into the Parlour; she is at " << Describe(Where());
  Harness::SetAxis("Vertical", 0);
  EXPECT_TRUE(GM().Flag(ProgressFlag::narration_parlour));
  EXPECT_TRUE(ui->t_box->activeSelf());
  ASSERT_TRUE(WaitUntilFree(10.0)) << "the narration never let her go";
  EXPECT_EQ(ui->tmp_gui->text,
            "Il bozzolo di vetro è viola. Teo dipingeva così ogni cielo: blu e rosso, mescolati con le dita.");
  EXPECT_FALSE(ui->t_box->activeSelf());

  Lamp* blue = Get<Lamp>("BlueSpot/BlueLamp");
  ASSERT_NE(blue, nullptr);
  engine::GameObject* blue_light = Obj("BlueSpot/BlueLamp/Light");
  engine::GameObject* red_light = Obj("RedSpot/RedLamp/Light");
  engine::GameObject* yellow_light = Obj("YellowSpot/YellowLamp/Light");
  engine::GameObject* cocoon = Obj("Cocoon");
  engine::GameObject* column = Obj("Column/Line");
  ASSERT_TRUE(blue_light && red_light && yellow_light && cocoon && column);
  EXPECT_FALSE(blue->stand);
  EXPECT_FALSE(blue_light->activeInHierarchy()) << "a fallen lamp is dark";
  EXPECT_FALSE(red_light->activeInHierarchy());
  EXPECT_TRUE(yellow_light->activeInHierarchy());

  // The fallen blue lamp: the first press stands it up (its standing picture replaces the lying one), the
  // second lights it.
  ASSERT_TRUE(WalkTo({-3.0f, -0.6f}, "the fallen blue lamp"));
  Press();
  EXPECT_TRUE(blue->stand) << "the blue lamp did not stand up";
  EXPECT_TRUE(Obj("BlueSpot/BlueLamp/Standing")->activeSelf());
  EXPECT_FALSE(Obj("BlueSpot/BlueLamp/Fallen")->activeSelf());
  EXPECT_FALSE(blue_light->activeInHierarchy());
  Press();
  EXPECT_TRUE(blue_light->activeInHierarchy()) << "the stood lamp did not light";

  // Red on: all three lit make brown, not the cocoon's violet.
  ASSERT_TRUE(WalkTo({0, 1.7f}, "the red lamp"));
  Press();
  EXPECT_TRUE(red_light->activeInHierarchy()) << "the red lamp did not light";
  Harness::StepFrames(2);
  EXPECT_TRUE(cocoon->activeSelf());
  EXPECT_FALSE(GM().Flag(ProgressFlag::lamps_solved));

  // Yellow off: blue and red alone, violet; the column and the cocoon vanish, flag 0 is saved.
  ASSERT_TRUE(WalkTo({3.0f, -0.6f}, "the yellow lamp"));
  Press();
  EXPECT_FALSE(yellow_light->activeInHierarchy()) << "the yellow lamp did not go out";
  Harness::StepFrames(2);
  EXPECT_TRUE(GM().Flag(ProgressFlag::lamps_solved)) << "blue and red lit did not solve the Parlour";
  EXPECT_FALSE(cocoon->activeSelf());
  EXPECT_FALSE(column->activeInHierarchy());
  EXPECT_TRUE(SavedFlag(ProgressFlag::lamps_solved));
  EXPECT_TRUE(SavedFlag(ProgressFlag::narration_parlour));

  // Through the east doorway the cocoon sealed.
  ASSERT_TRUE(WalkTo({6.5f, 0.6f}, "the east doorway"));
  ASSERT_TRUE(WalkThrough({9.5f, 0.6f}, kClock, "the east doorway"));

  // ---- room 4, the clock room: she comes in at the west doorway, facing into the room
  ExpectEntered(kClock, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  EXPECT_EQ(GM().player_dir_look.x, 1);
  EXPECT_EQ(GM().player_dir_look.y, 0);

  // The clockkeeper by the west wall explains the statues, one line per press in his brass colours; the
  // press after the last closes the box.
  ui = Get<UI_Level>("LevelUI");
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(WalkTo({-6.4f, 2.1f}, "the clockkeeper"));
  for (const char* line : {"Tic. Le tre sorelle a sinistra fanno l'ora: porta lì la lancetta corta. Tac.",
                           "Tic. I tre fratelli a destra fanno i minuti: la lancetta lunga sul loro numero. Tac."}) {
    Press();
    EXPECT_TRUE(ui->t_box->activeSelf()) << "the clockkeeper did not answer the action button";
    ASSERT_TRUE(Harness::StepUntil([ui] { return !ui->is_writing; }, 6.0));
    EXPECT_EQ(ui->tmp_gui->text, line);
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

  // Each press at a winding post turns its hand on to the next marker; she stops pressing when the hand
  // shows the statues' number.
  const auto set_hand = [&](const char* post_name, Vector2 stand, int wanted, bool is_hour) {
    ClockWinder* post = Get<ClockWinder>(post_name);
    ASSERT_NE(post, nullptr);
    ASSERT_TRUE(WalkTo(stand, post_name));
    const auto reading = [&] { return is_hour ? clock->time.x : clock->time.y; };
    for (int presses = 0; reading() != wanted; ++presses) {
      ASSERT_LT(presses, 13) << post_name << " never brought its hand to " << wanted << "; it reads " << reading();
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
  ASSERT_TRUE(GM().Flag(ProgressFlag::clock_solved))
      << "both hands set (" << hour << ":" << minute << ") and the clock did not start";
  engine::GameObject* key = Obj("Key");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->activeSelf()) << "the key did not come out";
  EXPECT_TRUE(Obj("PendulumCaseOpening")->activeSelf());
  EXPECT_TRUE(Obj("Ticking")->activeSelf());
  EXPECT_TRUE(Obj("Chime")->activeSelf());

  // The key on the case's ledge: taken on walking onto it, flag 2 saved along with the solved clock.
  ASSERT_TRUE(WalkTo({0, 2.2f}, "the front of the clock"));
  ASSERT_TRUE(Harness::StepUntil(
      [] {
        Harness::SetAxis("Vertical", 0.6f);
        return GM().Flag(ProgressFlag::clock_key_taken);
      },
      3.0))
      << "she could not reach the key; she is at " << Describe(Where());
  Harness::SetAxis("Vertical", 0);
  Harness::StepFrames(2);
  EXPECT_FALSE(key->activeSelf());
  EXPECT_TRUE(SavedFlag(ProgressFlag::clock_key_taken));
  EXPECT_TRUE(SavedFlag(ProgressFlag::clock_solved));
  EXPECT_FALSE(SavedFlag(ProgressFlag::clock_door_open));

  // The north door opens at her touch now that the key is found, and saves; the passage behind it leads
  // to the credits in this slice and records that she went through (flag 9).
  ASSERT_TRUE(WalkTo({2.4f, 2.4f}, "past the clock"));
  ASSERT_TRUE(WalkTo({5.6f, 4.4f}, "the north door"));
  ASSERT_TRUE(Harness::StepUntil(
      [] {
        Harness::SetAxis("Vertical", 1);
        return GM().Flag(ProgressFlag::clock_door_open);
      },
      3.0))
      << "the north door did not open at her touch; she is at " << Describe(Where());
  EXPECT_TRUE(SavedFlag(ProgressFlag::clock_door_open));
  EXPECT_FALSE(GM().Flag(ProgressFlag::went_through_clock_door));
  ASSERT_TRUE(WalkThrough({5.6f, 7.5f}, kCredits, "the north door"));

  // ---- the credits: the passage's flag is kept in memory (no room entry saved it), the room on file is
  // still the clock room. A skip press after the first second goes back to the menu.
  EXPECT_TRUE(GM().Flag(ProgressFlag::went_through_clock_door));
  EXPECT_EQ(GM().instance_pos, InstanceDirPlayerPos::down);
  EXPECT_EQ(Saved().index_room, kClock);
  Harness::StepSeconds(1.2);
  Press("XButton");
  ASSERT_TRUE(Harness::StepUntil([] { return ActiveScene() == kMenu; }, 2.0)) << "the credits did not return to the menu";

  // ---- a fresh start of the game on the same save folder: the menu's Continue brings her back to the
  // last room entered, at the side she entered it from.
  engine::HarnessOptions again;
  again.persistent_dir = save_folder;
  Harness::Boot(again);
  SaveSystem::SetFolder(engine::Paths::PersistentDataPath());
  BootToMenu();
  EXPECT_EQ(GM().last_scene, kClock);
  for (ProgressFlag f : {ProgressFlag::lamps_solved, ProgressFlag::clock_key_taken, ProgressFlag::clock_door_open,
                         ProgressFlag::narration_parlour, ProgressFlag::clock_solved})
    EXPECT_TRUE(GM().Flag(f)) << Label(f) << " was not read back from the save";
  EXPECT_FALSE(GM().Flag(ProgressFlag::went_through_clock_door))
      << "the passage's flag reached the file without a room entry saving it";
  Nudge("Vertical", -1);
  ASSERT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/Continue"));
  Press();
  ASSERT_EQ(ActiveScene(), kClock);
  ExpectEntered(kClock, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  const engine::Vector3 spawn = Obj("SpawnLeft")->transform().position();
  EXPECT_NEAR(Where().x, spawn.x, 0.01);
  EXPECT_NEAR(Where().y, spawn.y, 0.01);
  // The room as it was left: the clock runs, the key is gone, the door with it.
  EXPECT_FALSE(Obj("Key")->activeSelf());
  EXPECT_TRUE(Obj("PendulumCaseOpen")->activeSelf());
  EXPECT_EQ(Obj("NorthDoor")->activeSelf(), false);
}

}  // namespace
}  // namespace game
