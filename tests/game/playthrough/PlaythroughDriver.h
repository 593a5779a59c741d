#pragma once
// The scripted playthrough's driver: the game played the way a player plays it, at 60 frames a second,
// through the input layer only. A segment holds axes and presses buttons through these helpers and reads
// state (flags, the save file, the scene, where she stands, what the text box shows) to check each step;
// it never calls the game's components.
//
// Writing a segment: one file per part of the house, `<part>_test.cpp` in this folder, with
// `TEST_F(Playthrough, ...)`. A segment starts in one of two ways:
//  - from a save, as a player who stopped there would: PlaceSave({...}) with the room, the side she came
//    in from, her facing and the flags, values and items earned before (exactly what the previous segment
//    leaves on file; that segment checks it with ExpectSaved), or PlaceSaveJson(file) with a file in the
//    format of `porcelain-save dump` / `porcelain-save write`; then ContinueFromMenu();
//  - or by playing on from where the previous segment ends, inside the same test, when what matters is
//    carried in memory only (a flag no save has written yet).
// Then walk (WalkTo, WalkThrough), act (Press), wait for what she is told (WaitForText, WaitUntilFree) and
// check the save (ExpectEntered, ExpectSaved, SavedFlag). Keep a segment to one room or two: each one runs
// as its own process and should take seconds.
//
// The steps of a segment (everything after its start) are static members of its fixture, and one free
// function per step in HouseSteps.h hands them to the whole game (whole_game_test.cpp), which plays them in
// the house's order from New game on the keyboard. So a step starts from where the step before it leaves her
// (the room, the side, what she holds), never from what only its placed save gives her.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"
#include "game/core/Progress.h"
#include "game/core/save/GameData.h"
#include "tests/game/GameTestBase.h"

namespace game {

class Player;
class UI_Level;

namespace playthrough {

constexpr int kMenu = 1, kVestibule = 2, kParlour = 3, kClock = 4, kCorridor = 5, kNursery = 7, kBoudoir = 8, kCredits = 22;

/// A saved game described by what differs from a new game.
struct SaveSpec {
  int room = kVestibule;
  InstanceDirPlayerPos side = InstanceDirPlayerPos::neutral;
  engine::Vector2 look = {};                     ///< her facing as saved
  std::vector<ProgressFlag> flags = {};                    ///< progress flags set
  std::vector<std::pair<ProgressValue, int>> values = {};  ///< progress values set
  std::vector<int> items = {};                   ///< catalogue numbers of the held items, in the order obtained
};

}  // namespace playthrough

class Playthrough : public GameTestBase {
 protected:
  // All of it static, so that a segment's steps, written once as static members of a class derived from this
  // one (<part>_steps.h), are played both by the segment's own test and by the whole game in turn.
  Playthrough() {
    harness_options.frame_seconds = engine::FrameLengths::k60;
    feet_reversed = false;
    keyboard = false;
    rooms_entered.clear();
  }
  void TearDown() override {
    LetGo();
    GameTestBase::TearDown();
  }

  // ---- starting
  /// Starts the game from its first scene and waits for the menu's first selection.
  static void BootToMenu();
  /// Boots to the menu and starts a new game (the selection starts on New game).
  static void NewGameFromMenu();
  /// Boots to the menu and continues the saved game; the saved room is loaded when it returns.
  static void ContinueFromMenu();
  /// Writes the save a player would have at this point (the game reads it at its next start).
  static void PlaceSave(const playthrough::SaveSpec& spec);
  /// Writes the save described by a JSON file in porcelain-save's format.
  static void PlaceSaveJson(const std::string& path);

  // ---- moving and acting
  /// Steers towards target until she stands within tol of it, full tilt while far, easing off near it;
  /// while something holds her still the stick is let go and the walk's clock waits. Fails the test
  /// with where she got stuck when time runs out.
  static bool WalkTo(engine::Vector2 target, const char* what, float tol = 0.1f);
  /// Walks towards target (a point past a passage) until next_scene is loaded, then lets go.
  static bool WalkThrough(engine::Vector2 target, int next_scene, const char* what);
  /// Set while she is in a room that reverses her feet: WalkTo and WalkThrough steer the other way round,
  /// as a player does once she has noticed. PushUntil takes the stick as given.
  static inline bool feet_reversed = false;
  /// How her hand reaches the game. Off (the segments): the input layer's stick and button injection, which
  /// can lean the stick part way. On (the whole game): the keys data/input.json binds, pressed and let go as
  /// SDL key events: a press is a key's down and up, and a key is full tilt or nothing, so a part lean is
  /// the arrow held on that share of the frames.
  static inline bool keyboard = false;
  /// Holds the stick at (h, v) until changed; on the keyboard, for this frame (call it every frame while
  /// leaning part way).
  static void Hold(float h, float v);
  /// Lets go of the stick, every key and every button.
  static void LetGo();
  /// Holds the stick at (h, v) until cond() holds (a door opens, a key is taken) or seconds pass.
  static bool PushUntil(float h, float v, const std::function<bool()>& cond, double seconds);
  /// One press of a button, and the frames a player's thumb takes to come up again.
  static void Press(const char* button = "AButton");
  /// Moves a menu's selection one step with the stick, as a controller does.
  static void Nudge(const char* axis, float v);
  /// Waits until the text box has typed this whole text; fails the test with what it shows otherwise.
  static bool WaitForText(const std::string& text, double seconds = 8.0);
  /// Waits until nothing holds her still (a narration, a text, a panel).
  static bool WaitUntilFree(double seconds);

  // ---- reading
  static int ActiveScene();
  static Player* Girl();
  static engine::Vector2 Where();
  static std::string Describe(engine::Vector2 v);
  /// An object of the active scene by its path of names from a root ("Walls/Top0").
  static engine::GameObject* Obj(const std::string& path);
  template <class T>
  static T* Get(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  /// The room's level interface.
  static UI_Level* Ui();
  static engine::GameObject* Selected();
  /// What the save file on disk says now.
  static GameData Saved();
  static bool SavedFlag(ProgressFlag f);
  /// Room entry: the room is recorded and saved with the side she came from.
  static void ExpectEntered(int room, InstanceDirPlayerPos side);
  /// The rooms ExpectEntered has seen her enter in this test.
  static inline std::set<int> rooms_entered;
  /// The file holds this room, side, facing, values and items, and these flags set and no others: the save
  /// the next segment places.
  static void ExpectSaved(const playthrough::SaveSpec& spec);
};

}  // namespace game
