#pragma once
/// The keys Alma carries, shown in the inventory panel. A key is not an item (it never enters the held
/// items, and the six slots are for items): it shows here from the moment it is taken until its door has
/// opened. The ring sits inside the panel and fills its icons, in the order of `keys`, each time the panel
/// opens; icons beyond the carried keys are hidden.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

/// One key of the house: the flag of its taking and the flag of its door's opening.
struct KeyOfTheHouse {
  int index_event = 0;       ///< the key's flag (Key.index_event)
  int index_event_door = 0;  ///< its door's flag (Door.index_event_door)
};

class KeyRing : public engine::Component {
 public:
  std::vector<KeyOfTheHouse> keys;
  std::vector<engine::Ref<engine::GameObject>> icons;

  /// The number of keys carried now.
  int Carried() const;

  void OnEnable() override;
};

}  // namespace game
