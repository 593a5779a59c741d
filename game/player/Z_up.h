#pragma once
/// Puts an object (and its listed sprites and particles) in front of or behind the player by comparing
/// heights on screen, every frame.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
class ParticleSystem2D;
}  // namespace engine

namespace game {

class Player;

class Z_up : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> sprt;
  engine::Ref<Player> pl;
  std::string under = "Objs_UnderPlayer";
  std::string above = "Objs_AbovePlayer";
  std::vector<engine::Ref<engine::SpriteRenderer>> sprite_son;
  bool look_children = false;
  bool use_particles = false;
  std::vector<engine::Ref<engine::ParticleSystem2D>> particles;

  void Start() override;
  void Update() override;
};

}  // namespace game
