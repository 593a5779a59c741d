// What the girl carries and shows: the prompt icon by platform, the doll costume following her facing and
// the collected pieces, the companion soul, the delayed hiding of the prompt, the blood border, the held
// item, death, and the deadly area.
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/SO_Item.h"
#include "game/player/PlayerItemDoll.h"
#include "game/ui/UI_Level.h"
#include "game/player/player_hazard.h"
#include "tests/game/player/PlayerRoom.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Harness;
using engine::Vector2;

// Tests compare the returned pointer with the one a renderer holds, so they rely on Load giving
// the same sprite object for the same key. A failed load is reported here without stopping the
// test, and null is returned.
const engine::Sprite* SpriteAt(const char* key) {
  std::string error;
  const engine::Sprite* s = engine::Sprite::Load(key, error);
  EXPECT_NE(s, nullptr) << error;
  return s;
}

class PlayerStateTest : public PlayerRoom {
 protected:
  /// A new girl from the real template, as the room set-up makes her; her first frame has not run yet.
  Player* NewPlayer(engine::Vector3 at = {3, 3}) {
    std::vector<std::string> errors;
    GameObject* tmpl = engine::SceneLoader::LoadPrefab("prefabs/player.json", errors);
    EXPECT_NE(tmpl, nullptr);
    // Instantiating already makes the new girl gm->current_player, while the fixture's player
    // still points at the first one. Tests must therefore use the returned pointer to look at the
    // new girl.
    GameObject* go = engine::World::Get().Instantiate(*tmpl, at, 0);
    Player* p = go->GetComponent<Player>();
    // Without a joystick she would stand still on every platform, the desktop ones included.
    p->stick = stick;
    return p;
  }
  // The one costume view whose own switch is on, or null when all four are off. Two or more fail
  // the test but still return the last one found, in the order front, back, right, left.
  static const PlayerItemDoll* ShownView(const Player& p) {
    const PlayerItemDoll* shown = nullptr;
    int count = 0;
    for (const PlayerItemDoll* v : {p.front.get(), p.back.get(), p.right.get(), p.left.get()}) {
      if (v->gameObject()->activeSelf()) {
        shown = v;
        ++count;
      }
    }
    EXPECT_LE(count, 1) << "more than one costume view shown";
    return shown;
  }
};

// The choice is made on a girl's first frame, so each case sets the platform and the controller
// list first and then makes a girl of its own.
TEST_F(PlayerStateTest, FirstFrameChoosesPromptIconAndBodySettingsByPlatform) {
  const engine::Sprite* keyboard = SpriteAt("sprites/player/prompt_keyboard.svg");
  const engine::Sprite* controller = SpriteAt("sprites/player/prompt_controller.svg");
  const engine::Sprite* touch = SpriteAt("sprites/player/prompt_touch.svg");
  struct Case {
    platform plat;
    std::vector<std::string> controllers;
    const engine::Sprite* icon;  // nullptr: left as the template has it (cleared here to see it untouched)
    // True expects Discrete collision detection and StartAsleep, false expects Continuous and
    // NeverSleep. Only the android row is true; ios keeps the same body settings as the desktops.
    bool discrete_and_asleep;
  };
  // On windows and mac an empty controller list gives the keyboard picture and one entry gives the
  // controller picture. The android row has a controller connected and still expects the touch
  // picture, so the list must not matter there.
  const Case cases[] = {
      {platform::windows, {}, keyboard, false},
      {platform::windows, {"Xbox Wireless Controller"}, controller, false},
      {platform::android, {"Xbox Wireless Controller"}, touch, true},
      {platform::ios, {}, nullptr, false},
      {platform::mac, {"Xbox Wireless Controller"}, controller, false},
      {platform::mac, {}, keyboard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.plat));
    gm->plataforma = c.plat;
    gm->controllers = c.controllers;
    Player* p = NewPlayer();
    auto* icon = p->alarm->GetComponent<engine::SpriteRenderer>();
    // Cleared before the first frame, so a null afterwards proves that nothing assigned a picture,
    // which is what the ios row expects.
    icon->sprite = nullptr;
    StepFrames(1);
    EXPECT_EQ(icon->sprite, c.icon);
    EXPECT_FALSE(p->alarm->activeSelf());  // chosen, not shown
    const auto* body = p->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->collision_detection_mode, c.discrete_and_asleep ? engine::CollisionDetectionMode2D::Discrete
                                                                  : engine::CollisionDetectionMode2D::Continuous);
    EXPECT_EQ(body->sleep_mode, c.discrete_and_asleep ? engine::RigidbodySleepMode2D::StartAsleep
                                                     : engine::RigidbodySleepMode2D::NeverSleep);
    // Once per room: a controller plugged in later does not change the picture.
    gm->controllers = {"Late Pad"};
    StepFrames(1);
    EXPECT_EQ(icon->sprite, c.icon);
    // Every girl is made at (3, 3), so the last one has to be gone at once, before the next case
    // puts another in the same place.
    engine::World::Get().DestroyImmediate(p->gameObject());
  }
}

// Each push is checked after a single step, so the facing must be worked out before the costume is
// refreshed within that step. Right and left show their own views, up shows her back and down her
// front.
TEST_F(PlayerStateTest, CostumeViewFollowsTheFacingInTheSameStep) {
  player->InitClothing();
  Harness::SetAxis("Horizontal", 1);
  StepFrames(1);
  EXPECT_EQ(ShownView(*player), player->right.get());

  // The old axis is let go before the new one is pushed; with both held she would face a diagonal
  // instead of straight up.
  Harness::SetAxis("Horizontal", 0);
  Harness::SetAxis("Vertical", 1);
  StepFrames(1);
  EXPECT_EQ(ShownView(*player), player->back.get());

  Harness::SetAxis("Vertical", -1);
  StepFrames(1);
  EXPECT_EQ(ShownView(*player), player->front.get());
  Harness::SetAxis("Vertical", 0);
  Harness::SetAxis("Horizontal", -1);
  StepFrames(1);
  EXPECT_EQ(ShownView(*player), player->left.get());

  // Standing still still refreshes it; a facing outside the four shows none.
  Harness::SetAxis("Horizontal", 0);
  // With no input a step leaves the stored facing alone, so the value written here is still there
  // when the costume is refreshed.
  gm->dir_player_less_precise = DirPlayerLook::diag_up_left;
  StepFrames(1);
  EXPECT_EQ(ShownView(*player), nullptr);

  player->EndClothing();
  EXPECT_FALSE(player->doll_clothes->activeSelf());
}

// The flags are read again on each unpaused step, so setting one is enough. Clearing one hides its
// piece again: gloves are on in the front view, then off in the back view once their flag is
// cleared.
TEST_F(PlayerStateTest, ACollectedPieceShowsOnTheNextStepWithoutAnyCall) {
  player->InitClothing();
  Harness::SetAxis("Vertical", -1);
  StepFrames(1);
  const PlayerItemDoll* front = player->front.get();
  ASSERT_EQ(ShownView(*player), front);
  EXPECT_FALSE(front->guantes->activeSelf());

  gm->SetFlag(ProgressFlag::gloves, true);
  StepFrames(1);
  EXPECT_TRUE(front->guantes->activeSelf());
  EXPECT_FALSE(front->labial->activeSelf());
  EXPECT_FALSE(front->polvorete->activeSelf());
  EXPECT_FALSE(front->lazo->activeSelf());

  // Each piece its own flag, in every view.
  gm->SetFlag(ProgressFlag::gloves, false);
  // With lipstick and bow set and gloves cleared, the back view must show labial and lazo and hide
  // guantes. The flag for polvorete is never set here, so it stays hidden throughout.
  gm->SetFlag(ProgressFlag::lipstick, true);
  gm->SetFlag(ProgressFlag::bow, true);
  Harness::SetAxis("Vertical", 1);
  StepFrames(1);
  const PlayerItemDoll* back = player->back.get();
  ASSERT_EQ(ShownView(*player), back);
  EXPECT_TRUE(back->labial->activeSelf());
  EXPECT_FALSE(back->polvorete->activeSelf());
  EXPECT_FALSE(back->guantes->activeSelf());
  EXPECT_TRUE(back->lazo->activeSelf());
}

// InitLilSoul applies have_soul and the carried_soul value together: 1 is the light blue look, 2
// the red one, and 3 is already past the end of the list.
TEST_F(PlayerStateTest, CompanionSoulFollowsHaveSoulInTheLookOfValueOne) {
  const engine::Sprite* red = SpriteAt("sprites/player/soul_red.svg");
  GameObject* soul = player->soul.get();
  EXPECT_FALSE(soul->activeSelf());  // flag 24 was clear on her first frame

  gm->SetValue(ProgressValue::carried_soul, 2);
  player->have_soul = true;
  player->InitLilSoul();
  EXPECT_TRUE(soul->activeSelf());
  EXPECT_EQ(soul->GetComponent<engine::SpriteRenderer>()->sprite, red);

  player->have_soul = false;
  player->InitLilSoul();
  EXPECT_FALSE(soul->activeSelf());

  // A look outside the list aborts the call and shows nothing.
  gm->SetValue(ProgressValue::carried_soul, 3);
  player->have_soul = true;
  // The soul was hidden just before, so the look has to be fetched before the object is switched
  // on; the other order would leave it visible after the throw.
  EXPECT_THROW(player->InitLilSoul(), std::out_of_range);
  EXPECT_FALSE(soul->activeSelf());

  // Flag 24 brings the soul along on a new girl's first frame.
  gm->SetFlag(ProgressFlag::soul_follows, true);
  // Both the flag and the value must be in place before the new girl's first frame, because that
  // is when she reads them without anyone calling InitLilSoul.
  gm->SetValue(ProgressValue::carried_soul, 1);
  Player* p2 = NewPlayer();
  StepFrames(1);
  EXPECT_TRUE(p2->have_soul);
  EXPECT_TRUE(p2->soul->activeSelf());
  EXPECT_EQ(p2->soul->GetComponent<engine::SpriteRenderer>()->sprite, SpriteAt("sprites/player/soul_lightblue.svg"));
}

// The checks bracket a delay of about one second: at 0.5 + 0.4 = 0.9 s the prompt is still shown,
// and at 0.9 + 0.14 = 1.04 s it is hidden.
TEST_F(PlayerStateTest, DelayedPromptHidingWinsOverATriggerShowingItMeanwhile) {
  GameObject* alarm = player->alarm.get();
  alarm->SetActive(true);
  player->TurnOffAlarminDelay();
  StepSeconds(0.5);
  // Switching the prompt off and on must neither cancel the pending hiding nor start its delay
  // afresh.
  alarm->SetActive(false);
  alarm->SetActive(true);  // another interaction area shows it again
  StepSeconds(0.4);
  EXPECT_TRUE(alarm->activeSelf());
  StepSeconds(0.14);
  EXPECT_FALSE(alarm->activeSelf());
  alarm->SetActive(true);  // once is all: nothing hides it again
  // Longer than the whole delay, so a hiding that repeated itself would show up here.
  StepSeconds(1.2);
  EXPECT_TRUE(alarm->activeSelf());
}

TEST_F(PlayerStateTest, DelayedHidingRunsOnGameTime) {
  GameObject* alarm = player->alarm.get();
  alarm->SetActive(true);
  player->TurnOffAlarminDelay();
  // Two seconds of stepping at scale zero add no game time, so the full delay is still to come
  // when the scale returns to 1.
  engine::Time::SetTimeScale(0);
  StepSeconds(2);
  EXPECT_TRUE(alarm->activeSelf());
  engine::Time::SetTimeScale(1);
  StepSeconds(1.04);
  EXPECT_FALSE(alarm->activeSelf());
}

TEST_F(PlayerStateTest, BloodBorderAndTheHeldItem) {
  player->ActivateBloodBorder();
  EXPECT_FALSE(player->shadow->activeSelf());
  EXPECT_EQ(player->sprt->mask_interaction, engine::SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_TRUE(player->blood_particles_water->activeSelf());
  EXPECT_TRUE(player->blood_particles_water->GetComponent<engine::ParticleSystem2D>()->isEmitting());

  std::string error;
  const SO_Item* candle = ItemCatalogue::Find("candle", error);
  // Fatal on failure, because the candle's image is read through this pointer below.
  ASSERT_NE(candle, nullptr) << error;
  player->SetItem(candle);
  EXPECT_EQ(player->item_handler_data, candle);
  EXPECT_EQ(player->item_handler->sprite, candle->image);
  EXPECT_TRUE(player->item_handler->gameObject()->activeSelf());
  player->UnequipItem();
  EXPECT_EQ(player->item_handler_data, nullptr);
  EXPECT_FALSE(player->item_handler->gameObject()->activeSelf());
}

TEST_F(PlayerStateTest, DeathLeavesTheLightAndTwoBloodEffectsWhereSheFell) {
  LoopFootsteps();
  // Ten steps take her away from where she started, so a blood effect left at her starting point
  // would fail the position check.
  Harness::SetAxis("Horizontal", 1);
  StepFrames(10);
  Harness::SetAxis("Horizontal", 0);
  player->transform().SetRotation(30);  // the blood keeps its template's rotation, not hers
  // Her place and the light's are noted before she dies, to be compared with what stays behind.
  const engine::Vector3 at = player->transform().position();
  GameObject* light = player->light_obj.get();
  const engine::Vector3 light_at = light->transform().position();

  GameObject* screen = gm->ui_level_current->die_screen.get();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->activeSelf());

  player->Dead();
  EXPECT_FALSE(player->gameObject()->activeSelf());
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(gm->paused);  // death neither pauses nor saves
  // The light has to leave her before she is switched off; as her child it would go dark with her.
  // Its world position must survive the change of parent.
  EXPECT_EQ(light->transform().parent(), nullptr);
  EXPECT_EQ(light->transform().position(), light_at);
  EXPECT_TRUE(light->activeInHierarchy());
  for (Sfx s : {Sfx::death_shatter, Sfx::death_thud, Sfx::death_drone}) EXPECT_TRUE(audio->IsPlaying(s)) << Label(s);

  std::vector<GameObject*> blood;
  // The scene check leaves out objects of the same name that do not belong to her room. She is
  // only inactive, not destroyed, so she can still be asked for her scene.
  for (const auto& go : engine::World::Get().allObjects())
    if (go->name() == "Blood" && go->scene() == player->gameObject()->scene()) blood.push_back(go.get());
  ASSERT_EQ(blood.size(), 2u);
  for (GameObject* b : blood) {
    EXPECT_EQ(b->transform().position(), at);
    EXPECT_FLOAT_EQ(b->transform().rotation(), 0);
    EXPECT_TRUE(b->GetComponent<engine::ParticleSystem2D>()->isPlaying());
  }

  // Gone: no more steps, and a second blow changes nothing.
  const Vector2 where = player->transform().position().xy();
  Harness::SetAxis("Horizontal", 1);
  StepFrames(5);
  EXPECT_EQ(player->transform().position().xy(), where);
  // Dead must do nothing on a girl already gone; a second run would raise the count of blood
  // effects from two to four.
  player->Dead();
  int copies = 0;
  for (const auto& go : engine::World::Get().allObjects())
    copies += go->name() == "Blood" && go->scene() == player->gameObject()->scene();
  EXPECT_EQ(copies, 2);

  // The splash ends by itself.
  StepSeconds(2.5);
  // These are the pointers collected above, so the effects must stop playing yet still exist at
  // this point.
  for (GameObject* b : blood) EXPECT_FALSE(b->GetComponent<engine::ParticleSystem2D>()->isPlaying());
}

TEST_F(PlayerStateTest, DeathInARoomWithoutAnInterfaceStillTakesHerAway) {
  engine::Log::SetCapture(50);
  // Destroyed immediately, so that the game manager's reference already reads null when she dies.
  // Dead must then log the lack of a death screen and still switch her off.
  engine::World::Get().DestroyImmediate(Find("LevelUI"));
  ASSERT_EQ(gm->ui_level_current.get(), nullptr);
  player->Dead();
  EXPECT_FALSE(player->gameObject()->activeSelf());
  EXPECT_NE(engine::Log::Captured().find("death screen"), std::string::npos);
  // Capturing is a setting of the log itself, not of this test, so it is turned off again.
  engine::Log::SetCapture(0);
}

// The first two checks call the trigger handler directly with a chosen collider; the crate and her
// own walk go through the physics.
TEST_F(PlayerStateTest, HazardKillsOnlyWhatIsTaggedPlayer) {
  auto* spikes = Find("Spikes")->GetComponent<player_hazard>();
  // Her feet touch the area first as she walks in; only her body counts.
  engine::Collider2D* feet = Find("Feet")->GetComponent<engine::Collider2D>();
  spikes->OnTriggerEnter2D(feet);
  EXPECT_TRUE(player->gameObject()->activeSelf());

  // Something else tagged "Player" without a Player (a reflection) is left alone, without a fault.
  GameObject* other = GameObject::Create("Impostor");
  other->SetTag("Player");
  spikes->OnTriggerEnter2D(other->AddComponent<engine::BoxCollider2D>());
  EXPECT_TRUE(player->gameObject()->activeSelf());

  // A moving crate that is not her passes through.
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().SetPosition({6, 3});
  auto* crate_body = crate->AddComponent<engine::Rigidbody2D>();
  // Without gravity only the set velocity moves the crate: from y = 3 at 4 units a second, half a
  // second brings it to about y = 1. Staying above 1.5 would mean that something held it back.
  crate_body->gravity_scale = 0;
  crate->AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
  crate_body->SetVelocity({0, -4});
  StepSeconds(0.5);
  EXPECT_LT(crate->transform().position().y, 1.5f);
  EXPECT_TRUE(player->gameObject()->activeSelf());

  // She walks in and dies there.
  Harness::SetAxis("Horizontal", 1);
  // At 3 units a second she can cover 9 units before the limit. Stepping ends as soon as she is
  // switched off, so her position below is where she died.
  ASSERT_TRUE(Harness::StepUntil([&] { return !player->gameObject()->activeSelf(); }, 3.0));
  EXPECT_GT(player->transform().position().x, 4.5f);
  EXPECT_LT(player->transform().position().x, 6.0f);
  EXPECT_TRUE(gm->ui_level_current->die_screen->activeSelf());
}

}  // namespace
}  // namespace game
