#pragma once
/// A hanging spot for a painting from the inventory: the pale square where a picture was taken down. Once
/// the story allows it (ProgressFlag::drawing_taken), the action hangs the picture for good (its own flag,
/// index_event) and takes the item from the inventory.
#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace game {

struct SO_Item;

class Area5Event_2 : public AreaEvent {
 public:
  engine::Ref<engine::GameObject> Image_Square;  ///< the hung picture, hidden until it is hung
  int index_event = 0;                            ///< progress flag: hung
  const SO_Item* item_needed = nullptr;           ///< the inventory item it takes; not owned

  /// Hung before: the picture shows, the spot goes and the item leaves the inventory (if still there).
  void Awake() override;
  /// While activable and hanging is allowed: the picture shows, the spot goes, sound 13, the flag is set and
  /// the item leaves the inventory. Whether she holds it is not asked: the story gives it before the flag.
  void PlaceActivateCuadro();

 private:
  void Hang();
};

}  // namespace game
