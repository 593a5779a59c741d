#pragma once
/// An empty frame of the second puzzle (I or II): a painting carried to it goes in, and can be taken out
/// again with empty hands, until the puzzle is solved; then the frames keep what they hold.
#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Area5Puzzle;
struct SO_Item;

class Area5Event_4 : public AreaEvent {
 public:
  const SO_Item* it = nullptr;               ///< the painting in the frame now, or none; not owned
  bool placed = false;                       ///< it holds a painting
  engine::Ref<engine::SpriteRenderer> sprt;  ///< the frame's picture, found on its own object on creation
  const engine::Sprite* def_sprt = nullptr;  ///< the empty frame's picture, kept on creation
  engine::Ref<Area5Puzzle> puzzle;

  void Awake() override;
  /// While activable and unsolved: put the held painting in an empty frame (then the puzzle's check), or take
  /// the painting out of a full one into empty hands; sound 26 either way.
  void PlacedCuadro();
};

}  // namespace game
