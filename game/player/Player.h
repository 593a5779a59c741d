#pragma once
/// The girl the player walks through the rooms: movement and facing every physics step, and the visible
/// state room events change (held item, doll clothing, companion soul, prompt icon, blood border, death).
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Progress.h"

namespace engine {
class Animator;
class Joystick;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class PlayerItemDoll;
struct SO_Item;

class Player : public engine::Component {
 public:
  /// Movement factor: velocity = input × speed × step length. Set in the player template.
  float speed = 1;
  engine::Ref<engine::Joystick> stick;
  engine::Ref<engine::Rigidbody2D> rb2d;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> alarm;
  engine::Ref<engine::GameObject> light_obj;
  engine::Ref<engine::SpriteRenderer> item_handler;
  const SO_Item* item_handler_data = nullptr;
  engine::Ref<engine::GameObject> shadow;
  engine::Ref<engine::GameObject> blood_particles_water;
  engine::Ref<engine::GameObject> blood_particles;  ///< a template (prefab) spawned on death
  engine::Ref<engine::SpriteRenderer> sprt;
  bool inverse_controls = false;
  bool have_soul = false;
  std::vector<const engine::Sprite*> soul_sprites;
  engine::Ref<engine::GameObject> soul;
  engine::Ref<engine::GameObject> doll_clothes;
  engine::Ref<PlayerItemDoll> front;
  engine::Ref<PlayerItemDoll> back;
  engine::Ref<PlayerItemDoll> right;
  engine::Ref<PlayerItemDoll> left;
  engine::Ref<engine::GameObject> mask_vela;
  int index_sound_steps = Index(Sfx::steps_wood);
  const engine::Sprite* xbox_controller = nullptr;
  const engine::Sprite* keyboard_control = nullptr;
  const engine::Sprite* phone_icon = nullptr;

  /// Registers as GameManager.current_player (the newest enabled player wins); needs a game manager.
  void OnEnable() override;
  /// Body settings by platform, the idle facing, the prompt icon's picture, the companion soul
  /// (ProgressFlag::soul_follows).
  void Start() override;
  /// The movement step: gate (no joystick or paused: stand still), input by platform, facing, footsteps.
  void FixedUpdate() override;

  /// Shows the item in her hand (a visual for room events, not the inventory). The item is not owned.
  void SetItem(const SO_Item* data);
  /// Empties her hand.
  void UnequipItem();
  /// Puts on the doll clothing; it is shown from the next movement step on.
  void InitClothing();
  /// Takes the doll clothing off.
  void EndClothing();
  /// Shows the one clothing view of the four-way facing, its pieces following the doll-item flags.
  void SetClothing();
  /// Shows or hides the companion soul from have_soul, in the look of ProgressValue::carried_soul (an index
  /// into soul_sprites; a bad one aborts the call).
  void InitLilSoul();
  /// Hides the prompt icon after 1 s of game time, whatever shows it meanwhile.
  void TurnOffAlarminDelay();
  /// Hides the prompt icon now.
  void D();
  /// The flooded-room look: no shadow, her sprite only inside masks, the water particles shown.
  void ActivateBloodBorder();
  /// Death: the three death sounds, the light left where she fell, two blood effects, the death screen, her
  /// object deactivated. Later calls do nothing.
  void Dead();

 private:
  bool dead_ = false;  ///< runtime only: a copy of the template starts alive
};

}  // namespace game
