#pragma once
// A player for Teo's ghost game with a person's limits: it sees the garden as it was a reaction time ago,
// makes up its mind a few times a second, and walks at Alma's pace round what is solid (and round the open
// graves). It wants one thing: to be where a grey ghost will be before that ghost reaches the lit stump, and
// otherwise to wait by that stump, out of the white ghosts' way. It only reads what the screen shows (where
// the ghosts, the light and she are, which ghosts are grey and which fly home) and answers with a direction
// to push the stick; the test feeds that to a device (keys, a pad's stick, a finger on the touch joystick).
//
// It also keeps what a person would remember of the game: how long each grey ghost was in sight before it
// reached its stump, and how many of each kind it touched.
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

class Fantasmita;

namespace playthrough {

struct BotLimits {
  double reaction = 0.25;      ///< seconds between something showing and her seeing it
  double decide_every = 0.1;   ///< seconds between two changes of mind
  float walk_speed = 3.0f;     ///< world units a second at full tilt (the player template's speed)
};

class GhostGameBot {
 public:
  explicit GhostGameBot(BotLimits limits = {}) : limits_(limits) {}

  /// Takes in this frame's picture; call once per frame, after it has run.
  void See();
  /// Where she wants to go, as a stick direction of length 0 to 1, decided from what she saw.
  engine::Vector2 Want();

  /// A stick direction that walks her feet to goal round what is solid and round the open graves.
  engine::Vector2 Towards(engine::Vector2 goal);

  /// Seconds each grey ghost was on screen before it reached its stump (ghosts she put out first excluded).
  const std::vector<double>& GreySightings() const { return grey_in_sight_; }
  int GreyTouched() const { return grey_touched_; }
  int WhiteTouched() const { return white_touched_; }

 private:
  struct Ghost {
    const Fantasmita* id;
    engine::Vector2 at;
    bool grey;
    bool going_home;
    engine::Vector2 stump;
  };
  struct Picture {
    double time;
    std::vector<Ghost> ghosts;
    bool light_on;
    engine::Vector2 light;
  };
  struct Tracked {
    const Fantasmita* id;
    double in_sight = 0;
    bool grey = false;
    bool was_going_home = false;
    bool gone = false;
  };

  const Picture* Seen() const;
  engine::Vector2 Decide(const Picture& p) const;
  engine::Vector2 Steer(engine::Vector2 feet, engine::Vector2 goal);
  void BuildGrid();
  bool Blocked(int cx, int cy) const;

  BotLimits limits_;
  std::deque<Picture> pictures_;
  std::vector<Tracked> tracked_;
  std::vector<double> grey_in_sight_;
  int grey_touched_ = 0, white_touched_ = 0;
  double decided_at_ = -1;
  engine::Vector2 goal_{};
  engine::Vector2 want_{};
  std::vector<unsigned char> blocked_;
  double grid_at_ = -1;
};

}  // namespace playthrough
}  // namespace game
