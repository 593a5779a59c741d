#pragma once
/// What a knife knows of a stuffed bear: its team colour, the team it turns on when it holds a knife, and
/// the effect left where a blade cuts it. The bear puzzle's `Bear` builds on it; a knife never harms a
/// bear of its own holder's colour.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace game {

enum class TypeBear { pink = 0, blue = 1 };

class BearTeam : public engine::Component {
 public:
  using Team = std::vector<engine::Ref<BearTeam>>;

  TypeBear type_bear = TypeBear::pink;
  engine::Ref<engine::GameObject> bear_particles;  ///< a template copied where the bear is cut
  /// The enemy team, one list shared by every bear of a team; set at run time by the room's puzzle, and
  /// empty (null) until it does. Entries read as null once their bear is destroyed.
  std::shared_ptr<const Team> bad_bears;
};

}  // namespace game
