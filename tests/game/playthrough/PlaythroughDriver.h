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
#include <gtest/gtest.h>

#include <functional>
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
  Playthrough() { harness_options.frame_seconds = engine::FrameLengths::k60; }

  // ---- starting
  /// Starts the game from its first scene and waits for the menu's first selection.
  void BootToMenu();
  /// Boots to the menu and starts a new game (the selection starts on New game).
  void NewGameFromMenu();
  /// Boots to the menu and continues the saved game; the saved room is loaded when it returns.
  void ContinueFromMenu();
  /// Writes the save a player would have at this point (the game reads it at its next start).
  void PlaceSave(const playthrough::SaveSpec& spec);
  /// Writes the save described by a JSON file in porcelain-save's format.
  void PlaceSaveJson(const std::string& path);

  // ---- moving and acting
  /// Steers towards target until she stands within tol of it, full tilt while far, easing off near it;
  /// while something holds her still the stick is let go and the walk's clock waits. Fails the test
  /// with where she got stuck when time runs out.
  bool WalkTo(engine::Vector2 target, const char* what, float tol = 0.1f);
  /// Walks towards target (a point past a passage) until next_scene is loaded, then lets go.
  bool WalkThrough(engine::Vector2 target, int next_scene, const char* what);
  /// Set while she is in a room that reverses her feet: WalkTo and WalkThrough steer the other way round,
  /// as a player does once she has noticed. PushUntil takes the stick as given.
  bool feet_reversed = false;
  /// Holds the stick at (h, v) until cond() holds (a door opens, a key is taken) or seconds pass.
  bool PushUntil(float h, float v, const std::function<bool()>& cond, double seconds);
  /// One press of a button, and the frames a player's thumb takes to come up again.
  static void Press(const char* button = "AButton");
  /// Moves a menu's selection one step with the stick, as a controller does.
  static void Nudge(const char* axis, float v);
  /// Waits until the text box has typed this whole text; fails the test with what it shows otherwise.
  bool WaitForText(const std::string& text, double seconds = 8.0);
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
  void ExpectEntered(int room, InstanceDirPlayerPos side);
  /// The file holds this room, side, facing, values and items, and these flags set and no others: the save
  /// the next segment places.
  void ExpectSaved(const playthrough::SaveSpec& spec);
};

}  // namespace game
