/*
 * Runs the girl from the moment she is enabled until she dies. OnEnable registers her with the
 * game manager, Start fetches her components and fits them to the platform, and each FixedUpdate
 * turns the input into one pair, h and v, that drives the animator, the footsteps and the body.
 * The facing is kept in the game manager, not here, so it outlives her object; SetClothing reads
 * the manager's four-way form of it to choose a doll view. Room events call the other methods, and
 * Dead finishes by deactivating her object, which also ends the movement steps.
 */
#include "game/player/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelInterface.h"
#include "game/core/SO_Item.h"
#include "game/player/PlayerItemDoll.h"
#include "game/player/StickDeadZone.h"

namespace game {

PORCELAIN_COMPONENT(Player) {
  t.Field("speed", &Player::speed,
          "walking speed: velocity = the stick or the axes × speed × the step length");
  t.Field("stick", &Player::stick, "the on-screen joystick that steers her on a phone or a tablet");
  t.Field("rb2d", &Player::rb2d, "her body, moved each physics step");
  t.Field("anim", &Player::anim,
          "her walk and idle animations (walk, DirX, DirY, LookHorizontal, LookVertical)");
  t.Field("alarm", &Player::alarm, "the prompt icon over her head (keyboard, controller or phone picture)");
  t.Field("light_obj", &Player::light_obj, "her light; left lit where she falls when she dies");
  t.Field("item_handler", &Player::item_handler,
          "the picture of the item she holds, hidden while her hands are empty");
  t.Field("item_handler_data", &Player::item_handler_data, "the item she holds at start, or null");
  t.Field("shadow", &Player::shadow, "her shadow, hidden in the flooded room");
  t.Field("blood_particles_water", &Player::blood_particles_water,
          "the particles shown round her in the flooded room");
  t.Field("blood_particles", &Player::blood_particles, "the template spawned twice where she dies");
  t.Field("sprt", &Player::sprt, "her own picture (the flooded room shows it only inside the water's masks)");
  t.Field("inverse_controls", &Player::inverse_controls,
          "pushing right walks her left and pushing up walks her down (the looking-glass room)");
  t.Field("have_soul", &Player::have_soul, "a soul follows her; set from the progress at start");
  t.Field("soul_sprites", &Player::soul_sprites, "the companion soul's looks, by the carried-soul value");
  t.Field("soul", &Player::soul, "the companion soul that follows her");
  t.Field("doll_clothes", &Player::doll_clothes, "the dress-up doll shown while she tries the clothes on");
  t.Field("front", &Player::front, "the doll view shown while she faces down");
  t.Field("back", &Player::back, "the doll view shown while she faces up");
  t.Field("right", &Player::right, "the doll view shown while she faces right");
  t.Field("left", &Player::left, "the doll view shown while she faces left");
  t.Field("mask_vela", &Player::mask_vela, "the lit candle in her hand once the gallery's candle is hers");
  t.Field("index_sound_steps", &Player::index_sound_steps, "the footsteps sound, looped while she walks")
      .Index("sound");
  t.Field("xbox_controller", &Player::xbox_controller, "the prompt picture while a controller is in use");
  t.Field("keyboard_control", &Player::keyboard_control, "the prompt picture while the keyboard is in use");
  t.Field("phone_icon", &Player::phone_icon, "the prompt picture on a phone or a tablet");
  t.Method("UnequipItem", &Player::UnequipItem);
  t.Method("InitClothing", &Player::InitClothing);
  t.Method("EndClothing", &Player::EndClothing);
  t.Method("SetClothing", &Player::SetClothing);
  t.Method("InitLilSoul", &Player::InitLilSoul);
  t.Method("TurnOffAlarminDelay", &Player::TurnOffAlarminDelay);
  t.Method("D", &Player::D);
  t.Method("ActivateBloodBorder", &Player::ActivateBloodBorder);
  t.Method("Dead", &Player::Dead);
}

namespace {

// A reference that gives null is skipped, so a template may leave any part shown through this
// helper unset.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

void ShowView(const engine::Ref<PlayerItemDoll>& view, bool shown) {
  if (PlayerItemDoll* v = view.get()) v->gameObject()->SetActive(shown);
}

}  // namespace

void Player::OnEnable() {
  sprt = GetComponent<engine::SpriteRenderer>();
  GM().current_player = this;
  // A restart or a room change can leave the flying knives or the death drone sounding.
  if (Audio_manager* audio = Audio()) {
    audio->Stop(Sfx::knife_fly);
    audio->Stop(Sfx::death_drone);
  }
}

void Player::Start() {
  GameManager& gm = GM();
  // Both lookups overwrite the registered anim and rb2d fields, so a value the template puts there
  // does not last past Start.
  anim = GetComponent<engine::Animator>();
  rb2d = GetComponent<engine::Rigidbody2D>();
  if (!anim || !rb2d) engine::Log::Error("the player template has no Animator or no Rigidbody2D on its root");

  if (engine::Rigidbody2D* body = rb2d.get()) {
    // Only android gets discrete collision and a body that starts asleep; every other platform,
    // ios included, gets continuous collision and a body that never sleeps.
    const bool phone = gm.plataforma == platform::android;
    body->collision_detection_mode =
        phone ? engine::CollisionDetectionMode2D::Discrete : engine::CollisionDetectionMode2D::Continuous;
    body->sleep_mode = phone ? engine::RigidbodySleepMode2D::StartAsleep : engine::RigidbodySleepMode2D::NeverSleep;
  }

  // The idle pose faces the side she came in from (or the saved facing) before she takes a step.
  if (engine::Animator* a = anim.get()) {
    a->SetFloat("LookHorizontal", gm.player_dir_look.x);
    a->SetFloat("LookVertical", gm.player_dir_look.y);
  }
  gm.SetActualDir();

  engine::SpriteRenderer* icon = alarm ? alarm->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!icon) {
    engine::Log::Error("the player template's prompt icon (alarm) has no SpriteRenderer");
  } else if (IsDesktop(gm.plataforma)) {
    // The picture is chosen once, here, so a controller connected later does not change it by
    // itself.
    icon->sprite = gm.controllers.empty() ? keyboard_control : xbox_controller;
  } else if (gm.plataforma == platform::android) {
    // A platform that is neither desktop nor android keeps the picture from the template.
    icon->sprite = phone_icon;
  }

  // This must come before InitLilSoul, which decides from have_soul alone. It also replaces the
  // template's value for the field.
  have_soul = gm.Flag(ProgressFlag::soul_follows);
  InitLilSoul();
}

void Player::FixedUpdate() {
  GameManager& gm = GM();
  engine::Animator* a = anim.get();
  engine::Rigidbody2D* body = rb2d.get();
  const engine::Joystick* joystick = stick.get();

  // Without the room's joystick she stands still on every platform, even those that never read it.
  if (!joystick || gm.paused) {
    if (a) a->SetBool("walk", false);
    // A body keeps its velocity between steps, so returning without this would let her slide on
    // through a pause.
    if (body) body->SetVelocity({0, 0});
    return;
  }

  // Both start at 0, so a platform that no case below matches counts as no input and she stands
  // still.
  float h = 0, v = 0;
  switch (gm.plataforma) {
    case platform::android:
    case platform::ios:
      // Each axis is cut on its own: a stick at (0.9, 0.3) gives (0.9, 0), a straight walk to the
      // right.
      h = StickDeadZone(joystick->Horizontal());
      v = StickDeadZone(joystick->Vertical());
      break;
    case platform::windows:
    case platform::mac:
      h = engine::Input::GetAxisRaw("Horizontal");
      v = engine::Input::GetAxisRaw("Vertical");
      break;
  }
  // Reversed before anything uses the pair, so the animation, the stored facing and the body all
  // agree on the direction.
  if (inverse_controls) {
    h = -h;
    v = -v;
  }

  // The exact test works because the dead zone returns a true 0, and a reversed 0 becomes -0,
  // which still equals 0.
  if (h != 0 || v != 0) {
    if (a) {
      a->SetBool("walk", true);
      a->SetFloat("DirX", h);
      a->SetFloat("DirY", v);
      // Left as they are when she stops, so the idle pose keeps facing the last direction.
      a->SetFloat("LookHorizontal", h);
      a->SetFloat("LookVertical", v);
    }
    // Written only while she moves, so standing still never overwrites the last facing with (0,
    // 0).
    gm.player_dir_look = {h, v};
    gm.SetActualDir();
    if (Audio_manager* audio = Audio()) {
      // This branch runs in every walking step, so the sound is started only when it is silent and
      // one start serves the whole walk.
      if (!audio->IsPlaying(index_sound_steps)) audio->Play(index_sound_steps);
    }
  } else {
    if (a) a->SetBool("walk", false);
    if (Audio_manager* audio = Audio()) audio->Stop(index_sound_steps);
  }

  // Called while she stands as well, so clothes put on at rest still get their view, and called
  // after the facing update so that it follows this step's turn.
  SetClothing();

  // Not normalised: a keyboard diagonal is √2 times the straight pace, as the game has always played.
  if (body) body->SetVelocity(engine::Vector2{h, v} * (speed * engine::Time::deltaTime()));
}

void Player::SetItem(const SO_Item* data) {
  item_handler_data = data;
  if (engine::SpriteRenderer* hand = item_handler.get()) {
    // Null clears the picture but the hand object is still activated below; UnequipItem is the
    // call that hides it.
    hand->sprite = data ? data->image : nullptr;
    hand->gameObject()->SetActive(true);
  }
}

void Player::UnequipItem() {
  item_handler_data = nullptr;
  // The old picture stays on the hidden renderer until the next SetItem replaces it.
  if (engine::SpriteRenderer* hand = item_handler.get()) hand->gameObject()->SetActive(false);
}

void Player::InitClothing() { Show(doll_clothes, true); }

void Player::EndClothing() { Show(doll_clothes, false); }

void Player::SetClothing() {
  engine::GameObject* clothes = doll_clothes.get();
  // While the doll is hidden, by itself or through a parent, the four views are left as they are.
  if (!clothes || !clothes->activeInHierarchy()) return;

  // Holds the address of one of the four member references, so the loop below can recognise the
  // picked one by comparing addresses. Facing up picks back, and front, right and left are then
  // hidden.
  const engine::Ref<PlayerItemDoll>* picked = nullptr;
  switch (GM().dir_player_less_precise) {
    case DirPlayerLook::up: picked = &back; break;
    case DirPlayerLook::down: picked = &front; break;
    case DirPlayerLook::right: picked = &right; break;
    case DirPlayerLook::left: picked = &left; break;
    // With any other facing nothing is picked, so the loop hides all four views and the method
    // ends there.
    default: break;
  }
  // Only the views that are not picked are hidden, so the picked one is not switched off and on again in
  // every step: the end of the step is the same, exactly one view (or none) shown.
  for (const engine::Ref<PlayerItemDoll>* view : {&front, &back, &right, &left}) {
    if (view != picked) ShowView(*view, false);
  }
  if (!picked) return;
  if (PlayerItemDoll* v = picked->get()) {
    v->gameObject()->SetActive(true);
    // Repeated in every step, so a doll item gained while she wears the clothes shows up without
    // putting them on again.
    v->Wear();
  }
}

void Player::InitLilSoul() {
  engine::GameObject* s = soul.get();
  if (!have_soul) {
    if (s) s->SetActive(false);
    return;
  }
  // The cast turns -1 into a huge index, so at() rejects negative values as well as those past the
  // end; with three looks, 0 to 2 are valid. The lookup comes before the check of s, so a bad
  // value aborts even when there is no soul object.
  const engine::Sprite* look = soul_sprites.at(static_cast<size_t>(GM().Value(ProgressValue::carried_soul)));
  if (!s) return;
  if (auto* r = s->GetComponent<engine::SpriteRenderer>()) r->sprite = look;
  s->SetActive(true);
}

// The method is named by a string, which has to stay equal to the name D is registered under in
// the table above.
void Player::TurnOffAlarminDelay() { Invoke("D", 1.0f); }

void Player::D() { Show(alarm, false); }

void Player::ActivateBloodBorder() {
  Show(shadow, false);
  // From here on she is drawn only where a sprite mask covers her; nothing in this class sets the
  // mode back.
  if (engine::SpriteRenderer* own = sprt.get()) own->mask_interaction = engine::SpriteMaskInteraction::VisibleInsideMask;
  Show(blood_particles_water, true);
}

void Player::Dead() {
  // A second blow (two hazards in one step) finds her gone already.
  if (dead_) return;
  dead_ = true;

  PlaySfx(Sfx::death_shatter);
  PlaySfx(Sfx::death_thud);
  PlaySfx(Sfx::death_drone);

  // The room stays lit where she fell.
  if (engine::GameObject* light = light_obj.get()) light->transform().SetParent(nullptr, true);

  if (const engine::GameObject* blood = blood_particles.get()) {
    const engine::Vector3 at = transform().position();
    // The template's own rotation is used, so the effects do not take over any turn of hers.
    const float rotation = blood->transform().rotation();
    engine::Instantiate(*blood, at, rotation);
    engine::Instantiate(*blood, at, rotation);
  }

  // A missing manager, interface or screen all end in a null screen and the same log line, and the
  // rest of the death still goes through.
  const LevelInterface* ui = GameManager::instance ? GM().ui_level_current.get() : nullptr;
  engine::GameObject* screen = ui ? ui->die_screen.get() : nullptr;
  if (screen) {
    screen->SetActive(true);
  } else {
    engine::Log::Error("the player died in a room without a level interface death screen");
  }

  // Comes last, after the light has left her: as her child it would have gone dark with her.
  gameObject()->SetActive(false);
}

}  // namespace game
