#pragma once
/// A floor switch: while the girl's feet (a collider tagged "Feet") stand on it, it shows its pressed
/// picture; each step on and off runs EnterTrigger and ExitTrigger, which switches of their own override.
#include "engine/core/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Interruptor : public engine::Component {
 public:
  const engine::Sprite* pressed = nullptr;      ///< shown while stepped on
  engine::Ref<engine::SpriteRenderer> sprt;     ///< its picture, found on the first frame
  const engine::Sprite* init = nullptr;         ///< the picture it had on the first frame

  void Start() override { Init(); }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  /// Finds its sprite renderer and keeps its resting picture.
  virtual void Init();
  /// A foot came onto the switch (after the pressed picture is shown).
  virtual void EnterTrigger() {}
  /// The foot left (after the resting picture is back).
  virtual void ExitTrigger() {}

 private:
  void Show(const engine::Sprite* picture);
};

}  // namespace game
