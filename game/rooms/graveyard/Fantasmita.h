#pragma once
/// One little ghost of the garden's minigame, taken from a room pool (1: the white ones, 2: the grey ones)
/// and armed by the puzzle: it flies from its spawn point to the lit stump, takes an apple if one is left
/// and flies back with it; a grey ghost's apple is an error. Each frame it covers a fixed share
/// (`speed` × frame time) of what is left of its way, so it comes in fast and slows as it nears. Her touch
/// makes it vanish, white or grey alike.
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

class Area10_1Puzzle;
class Tronco;

enum class TypeFantasmita { bueno = 0, malo = 1 };

class Fantasmita : public engine::Component {
 public:
  TypeFantasmita tipo = TypeFantasmita::bueno;  ///< from the template: its pool says which
  float speed = 1;                              ///< share of the remaining way per second
  engine::Ref<engine::GameObject> target;       ///< where it flies now: the stump, then its spawn point
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> init;         ///< the spawn point it came from
  bool first_road = false;                      ///< it has been at the stump and is on its way back
  bool dis = false;                             ///< touched: vanishing
  engine::Ref<Tronco> target_tronco;
  engine::Ref<engine::GameObject> apple;        ///< the apple it shows once it has taken one
  engine::Ref<Area10_1Puzzle> puzzle;
  /// The room pool of the wisp left where it vanishes at her touch; -1 leaves none.
  int vanish_particles = -1;

  /// Taken from the pool: on its first way, not vanishing, no apple, facing right, its animation from the start.
  void OnEnable() override;
  /// Arms a ghost just taken from the pool; it faces the stump and sounds its arrival.
  void SetFantasmita(engine::GameObject* new_target, engine::GameObject* new_init, Tronco* t, Area10_1Puzzle* p);
  /// The flight, after every frame (see the class comment).
  void LateUpdate() override;
  /// Her body vanishes it.
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// Vanishes: "desv", sound 37, the wisp, the ghost deactivated.
  void Disappear();
  /// Deactivates the ghost.
  void boolEnabled();

 private:
  void ArriveAtStump();
  void FlyTowards(const engine::GameObject& to, float dt);
};

}  // namespace game
