#pragma once
/// Teo's ghost game in the Garden of Small Stones. Each cycle a light hops over the stumps that still hold
/// apples and settles on one; a wave of little ghosts, drawn at random from `oleadas`, then comes out of
/// the spawn points one after the other and flies to that stump. Every ghost that reaches it takes an apple
/// (apple_count counts them down); a grey ghost's apple is an error, marked on screen, and the fifth error
/// kills her. When apple_count reaches 0 the game is won: Teo celebrates and the next talk is his farewell.
///
/// The room must give at least one wave, one spawn point, five error marks, room pools 1 (white) and 2
/// (grey) of ghosts that carry Fantasmita, and as many apples on the stumps as apple_count.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/rooms/graveyard/Fantasmita.h"

namespace engine {
class Animator;
class Image;
class Sprite;
}  // namespace engine

namespace game {

class Area10_1Event;
class Tronco;

/// One wave: the kind of each of its ghosts, in the order they come out.
struct WaveFantasmita {
  std::vector<TypeFantasmita> tipo;
};

class Area10_1Puzzle : public engine::Component {
 public:
  std::vector<engine::Ref<Tronco>> troncos;  ///< the stumps that still hold apples
  engine::Ref<engine::GameObject> Light;     ///< marks the stump of the cycle
  engine::Ref<Tronco> current_tronco;
  std::vector<engine::Ref<engine::GameObject>> instancer_points;  ///< where ghosts come from and go back to
  std::vector<WaveFantasmita> oleadas;
  float time_between_ghosts = 1;            ///< seconds of game time between two ghosts of a wave
  int error_num = 0;
  std::vector<engine::Ref<engine::Image>> images;  ///< the error marks, in order
  const engine::Sprite* error_im = nullptr;         ///< the picture a mark takes; not owned
  bool still_game = true;
  int apple_count = 20;                             ///< apples still to be taken before the win
  engine::Ref<engine::Animator> roxy_bro;           ///< Teo's animation: "celebrate" at the win
  engine::Ref<Area10_1Event> roxy_puzzle;
  engine::Ref<engine::GameObject> apple_marks;      ///< the on-screen marks, shown while the game runs

  /// Starts the game's routine, unless it runs already.
  void StartMinigame();
  /// The game: music 4, cycles until the win, the celebration, then music 10 and Teo's farewell waiting.
  engine::Routine SelectTronco();
  /// One error: the next mark shows it; the fifth kills her and ends the game there.
  void BadPoint();
  /// Ends the game when no apple is left to take.
  void CheckAppleCOunt();
  /// True while the game's routine runs.
  bool Running() const { return routine_.IsRunning(); }

 private:
  void PutLight(const Tronco& stump);
  engine::RoutineHandle routine_;
};

}  // namespace game
