/*
 * Dresses a doll at random and later breaks it apart. Awake picks one clothing set, then rolls
 * which body parts remain and how they tilt. DisperseDollParts starts the fall, and a delayed
 * Action hands the head over to head_cont, switches on its bite and chase, and puts the renderers
 * in Toback under the player. The delay is tied to the length of the animation, so the two have to
 * be changed together.
 */
#include "game/rooms/dolls/PrendasPicker.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Audio_manager.h"
#include "game/hazards/AttackTrigger.h"
#include "game/hazards/Doll_head.h"
#include "game/player/Z_up.h"
#include "game/rooms/dolls/SO_Prendas.h"

namespace game {

PORCELAIN_COMPONENT(PrendasPicker) {
  t.Field("leftarm", &PrendasPicker::leftarm);
  t.Field("rightarm", &PrendasPicker::rightarm);
  t.Field("chest", &PrendasPicker::chest);
  t.Field("skirt", &PrendasPicker::skirt);
  t.Field("leftfeet", &PrendasPicker::leftfeet);
  t.Field("right_feet", &PrendasPicker::right_feet);
  t.Field("ropas", &PrendasPicker::ropas, "clothing sets of data/doll_clothes.json, by key");
  t.Field("head", &PrendasPicker::head);
  t.Field("left_arm", &PrendasPicker::left_arm);
  t.Field("right_arm", &PrendasPicker::right_arm);
  t.Field("left_leg", &PrendasPicker::left_leg);
  t.Field("right_leg", &PrendasPicker::right_leg);
  t.Field("head_cont", &PrendasPicker::head_cont);
  t.Field("dissapear_parts", &PrendasPicker::dissapear_parts, "true keeps the body parts as the scene has them");
  t.Field("anim", &PrendasPicker::anim);
  t.Field("other_head", &PrendasPicker::other_head);
  t.Field("activate", &PrendasPicker::activate);
  t.Field("Toback", &PrendasPicker::Toback);
  t.Field("zup", &PrendasPicker::zup);
  t.Method("DisperseDollParts", &PrendasPicker::DisperseDollParts);
  t.Method("Action", &PrendasPicker::Action);
}

namespace {

constexpr float kFallSeconds = 2.0f;  // the "destroy" animation plays out before the head comes loose
constexpr float kLooseHeadRotation = 90.0f;
// Rolls of 0 to 74 keep the head, 75 in 100. For limbs the test is above 50, so 51 to 99 keep
// them, 49 in 100.
constexpr int kHeadKeptBelow = 75;   // of 100: most dolls keep their heads
constexpr int kLimbKeptAbove = 50;   // of 100: a limb is kept a little less than half the time
constexpr int kHeadTilt = 35, kRightArmTilt = 12, kLeftArmTilt = 12;  // degrees

// An unset renderer is skipped, but the sprite is assigned as it comes, even when it is null.
void Dress(const engine::Ref<engine::SpriteRenderer>& r, const engine::Sprite* s) {
  if (engine::SpriteRenderer* renderer = r.get()) renderer->sprite = s;
}

// Shows or hides a body part, and says which.
bool Keep(const engine::Ref<engine::GameObject>& part, bool kept) {
  if (engine::GameObject* go = part.get()) go->SetActive(kept);
  return kept;
}
// A draw from 0 to 99, held against a threshold.
int Roll() { return engine::Random::Range(0, 100); }

// The draw leaves out its upper end, so a head tilt from -35 to 35 gives whole degrees from -35 to
// 34.
void Tilt(const engine::Ref<engine::GameObject>& part, int from, int to) {
  if (engine::GameObject* go = part.get()) go->transform().SetLocalRotation(static_cast<float>(engine::Random::Range(from, to)));
}

}  // namespace

void PrendasPicker::Awake() {
  // Overwrites whatever the scene put in anim with the animator on this object.
  anim = GetComponent<engine::Animator>();

  if (ropas.empty()) {
    engine::Log::Error("PrendasPicker on '" + gameObject()->name() + "': no clothing sets (ropas) to dress in");
  } else {
    // The draw stays below ropas.size(), so the index is valid only because an empty list was
    // turned away above.
    const SO_Prendas* set = ropas[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ropas.size())))];
    if (set) {
      Dress(leftarm, set->leftarm);
      Dress(rightarm, set->rightarm);
      Dress(chest, set->chest);
      Dress(skirt, set->skirt);
      Dress(leftfeet, set->leftfeet);
      Dress(right_feet, set->right_feet);
    }
  }
  // Clothes are put on either way; the flag only skips hiding and tilting the parts.
  if (dissapear_parts) return;

  // A part that is hidden gets no tilt and makes no second draw.
  if (Keep(head, Roll() < kHeadKeptBelow)) Tilt(head, -kHeadTilt, kHeadTilt);
  if (Keep(left_arm, Roll() > kLimbKeptAbove)) Tilt(left_arm, 0, kLeftArmTilt);
  if (Keep(right_arm, Roll() > kLimbKeptAbove)) Tilt(right_arm, -kRightArmTilt, kRightArmTilt);
  // A doll that lost its left leg keeps its right one as it was made.
  if (Keep(left_leg, Roll() > kLimbKeptAbove)) Keep(right_leg, Roll() > kLimbKeptAbove);
}

void PrendasPicker::DisperseDollParts() {
  // A second call would fire the animation again and queue another Action.
  if (activate) return;
  activate = true;
  if (engine::Animator* a = anim.get()) a->SetTrigger("destroy");
  Invoke("Action", kFallSeconds);
}

void PrendasPicker::Action() {
  PlaySfx(Sfx::head_off);
  engine::GameObject* h = head.get();
  engine::GameObject* cont = head_cont.get();
  // Stopping here also leaves the Toback renderers on their old layers, though the sound has
  // already played.
  if (!h || !cont) {
    engine::Log::Error("PrendasPicker on '" + gameObject()->name() + "': no head or no head_cont to carry it");
    return;
  }
  h->transform().SetParent(&cont->transform(), true);
  // Set after the change of parent, so the head ends at this angle whatever tilt Awake gave it.
  h->transform().SetRotation(kLooseHeadRotation);
  if (auto* face = h->GetComponent<engine::SpriteRenderer>()) {
    face->sprite = other_head;
    face->sorting_layer_name = "Objs_AbovePlayer";
  }
  if (auto* bite = h->GetComponent<AttackTrigger>()) bite->activate = true;
  // The chase sits on the container and the bite on the head; as the container's child, the head
  // is carried along when it moves.
  if (auto* chaser = cont->GetComponent<Doll_head>()) chaser->activate = true;

  Z_up* sorter = zup.get();
  for (const auto& r : Toback) {
    engine::SpriteRenderer* renderer = r.get();
    if (!renderer) continue;
    if (sorter) {
      auto& list = sorter->sprite_son;
      // Taken out of the sorter's list first, so that Z_up no longer holds these renderers once
      // they get their fixed layer below.
      list.erase(std::remove_if(list.begin(), list.end(), [renderer](const auto& s) { return s.get() == renderer; }), list.end());
    }
    // Applied even without a sorter; only unset entries are left out.
    renderer->sorting_layer_name = "Objs_UnderPlayer";
  }
}

}  // namespace game
