#pragma once
/// The clock of the clock room. Unsolved, it draws two rows of the combination table at every room load
/// and writes their numerals on the six statues: the first three add up to the hour, the last three to the
/// minute marker. The hands report the markers they enter; when both match, the clock is solved: the
/// hands' motors start, the key comes out with the room's pooled effect and two sounds, the ticking and
/// chime objects switch on and ProgressFlag::clock_solved is set (saved with the next save, e.g. taking the key).
/// A room entered solved shows the open case, the running hands and, until it is taken, the key.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/rooms/clock/TimerCombinations.h"

namespace engine {
class HingeJoint2D;
}

namespace game {

class NumPlacer;

class Area12_Puzzle : public engine::Component {
 public:
  std::vector<engine::Ref<NumPlacer>> number_estatues;  ///< six statues: hour 0-2, minute 3-5
  engine::Vector2Int time;           ///< the markers last entered: x by the hour hand, y by the minute hand
  engine::Vector2Int time_correct;   ///< the solution: (hour marker, minute marker)
  std::vector<TimerCombinations> combinations;
  engine::Ref<engine::GameObject> key_given;
  engine::Ref<engine::HingeJoint2D> h;  ///< the hour hand's hinge; its motor runs once solved
  engine::Ref<engine::HingeJoint2D> m;  ///< the minute hand's hinge
  engine::Ref<engine::GameObject> key;  ///< the room's key (it carries a Key); inactive in the data
  engine::Ref<engine::GameObject> key_given_after;
  engine::Ref<engine::GameObject> sound1;
  engine::Ref<engine::GameObject> sound2;

  void Awake() override;

  /// Replaces combinations with the fixed table of 36 rows.
  void SetTime();
  /// "I" to "XII" for 1 to 12, "ERROR" for any other value.
  static std::string TurnRomanNumber(int v);
  /// Solves the clock when time equals time_correct; otherwise does nothing.
  void Check();

 private:
  void StartMotors();
  /// Draws the hour row and the minute row from the table, as the statues show them.
  void DrawRows(TimerCombinations& hour, TimerCombinations& minute);
  void WriteStatues(const TimerCombinations& hour, const TimerCombinations& minute);
};

}  // namespace game
