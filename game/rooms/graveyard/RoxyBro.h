#pragma once
/// Teo's hand-over at the end of his farewell: his key appears where he stood (its trigger covers his talk
/// area, so she takes it at once), his white flowers wither from round his grave and uncover his drawing,
/// and the hand-over object is gone for good.
#include "engine/core/Component.h"

namespace game {

class RoxyBro : public engine::Component {
 public:
  engine::Ref<engine::GameObject> key;          ///< the room's key (a Key), inactive until handed over
  engine::Ref<engine::GameObject> flower_wall;  ///< the flowers round his grave; a child of this object

  /// Episode over: the hand-over is gone. A key the farewell showed but she never took (the game closed in
  /// between) is put back at his spot, so the garden's gate can always be opened.
  void Awake() override;
  /// The key shows, the flowers go, sound 12 and pool 3's burst at the key, and this object is gone.
  void AddKey();
};

}  // namespace game
