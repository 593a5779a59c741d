#pragma once
/// A spot where a painting of the gallery leans, to be carried in her hands (a held item, never the
/// inventory): with empty hands she takes the painting lying here; holding one at an empty spot she puts it
/// down. Anything else does nothing.
#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

struct SO_Item;

class Area5Event_3 : public AreaEvent {
 public:
  const SO_Item* item_cuadro = nullptr;     ///< the painting lying here; not owned
  engine::Ref<engine::SpriteRenderer> sprt;  ///< its picture, found on the spot's own object on creation
  bool taken = false;                        ///< she has taken it: the spot is empty

  void Awake() override;
  /// While activable: take (empty hands, painting here) or put down (hands full, spot empty), sound 26.
  void GrabCuadro();
};

}  // namespace game
