#pragma once
/// The spot where she lays the soul she carries to rest (its SoulPlacer on the same object decides when the
/// spot is there). The press there, while a soul follows her, shows `soul_ref` (the soul at rest, which then
/// stays in the room on its own), lets the companion go (ProgressFlag::soul_follows cleared), marks the
/// spot done and saves. The spot does not ask which soul she carries: only its own soul can be following
/// her while it is there.
#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace game {

class SoulPlacer;

class Area8_Event2 : public AreaEvent {
 public:
  engine::Ref<SoulPlacer> sp;                 ///< the placer beside it, found on the first frame
  engine::Ref<engine::GameObject> soul_ref;  ///< the soul at rest, a child of the spot, inactive until placed

  void Start() override;

  /// A soul placed on an earlier visit: it shows, apart from the spot, and the spot goes.
  void Init();
  /// The action press (see the class comment); nothing without a soul following her.
  void PlaceSoul();

 private:
  void Release();
};

}  // namespace game
