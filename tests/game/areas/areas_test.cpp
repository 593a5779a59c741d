// Entering a room, leaving it, doors and keys: what a room entry saves, where she appears, and that taken
// keys and opened doors stay so across visits.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/areas/AreaData.h"
#include "game/areas/ChangeScene.h"
#include "game/areas/Door.h"
#include "game/areas/Key.h"
#include "game/audio/Audio_manager.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/ui/KeyRing.h"
#include "game/ui/UI_Level.h"
#include "tests/game/GameTestBase.h"
#include "tests/support/AllocationWatch.h"

namespace game {
namespace {

constexpr const char* kRoom = PORCELAIN_FIXTURES_DIR "/game/areas/room.json";

class AreasTest : public GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    BootStartScene();
    StepSeconds(1.1);  // past the start scene's switch to the menu
    // Rooms of this test stand at build indices 2 and 3.
    auto list = engine::World::Get().buildList();
    std::erase_if(list, [](const engine::SceneEntry& e) { return e.build_index == 2 || e.build_index == 3; });
    list.push_back({2, kRoom, "Room"});
    list.push_back({3, kRoom, "Next room"});
    engine::World::Get().SetBuildList(list);
    Audio()->background_sounds.at(2);  // the room's piece exists
  }

  void Enter(InstanceDirPlayerPos side) {
    GM().instance_pos = side;
    ASSERT_TRUE(engine::Harness::LoadBuildIndex(2));
  }

  Player* Girl() { return GM().current_player.get(); }
  engine::Vector3 GirlPos() { return Girl()->transform().position(); }
  void Walk(float h, float v, double seconds) {
    engine::Harness::SetAxis("Horizontal", h);
    engine::Harness::SetAxis("Vertical", v);
    StepSeconds(seconds);
    engine::Harness::SetAxis("Horizontal", 0);
    engine::Harness::SetAxis("Vertical", 0);
  }
};

TEST_F(AreasTest, EntrySidePlacesAndTurnsHerAndTheSaveRecordsIt) {
  struct Case {
    InstanceDirPlayerPos side;
    engine::Vector2 at, look;
  };
  const Case cases[] = {
      {InstanceDirPlayerPos::up, {0, 3}, {0, -1}},
      {InstanceDirPlayerPos::down, {0, -4}, {0, 1}},
      {InstanceDirPlayerPos::left, {-6, 0}, {1, 0}},
      {InstanceDirPlayerPos::right, {6, 0}, {-1, 0}},
  };
  for (const Case& c : cases) {
    Enter(c.side);
    EXPECT_EQ(GirlPos().xy(), c.at) << static_cast<int>(c.side);
    EXPECT_EQ(GM().player_dir_look, c.look);
    EXPECT_EQ(GM().last_scene, 2);
    LoadResult saved = SaveSystem::LoadData();
    ASSERT_EQ(saved.status, LoadStatus::Loaded);
    EXPECT_EQ(saved.data->index_room, 2);
    EXPECT_EQ(saved.data->pos, static_cast<int>(c.side));
    EXPECT_EQ(saved.data->look_dir, (std::vector<float>{c.look.x, c.look.y}));
    EXPECT_EQ(GM().current_area_data.get(), engine::World::Get().FindObjectOfType<AreaData>());
  }
}

TEST_F(AreasTest, NewGameAppearsOnTheSetUpObjectKeepingHerFacing) {
  GM().player_dir_look = {0, 0};
  Enter(InstanceDirPlayerPos::neutral);
  EXPECT_EQ(GirlPos().xy(), engine::Vector2(1, 1));
  EXPECT_EQ(GM().player_dir_look, engine::Vector2(0, 0));
  EXPECT_EQ(GM().dir_player, DirPlayerLook::up);
}

TEST_F(AreasTest, PoolIsARingOfRestartedCopiesAndAnUnknownPoolGivesNothing) {
  Enter(InstanceDirPlayerPos::neutral);
  AreaData* area = GM().current_area_data.get();
  const size_t objects_before = engine::World::Get().objectCount();
  engine::GameObject* a = area->SpawnFromPool(0, {1, 2});
  ASSERT_NE(a, nullptr);
  const auto* sparkles = a->GetComponent<engine::ParticleSystem2D>();
  StepSeconds(0.3);
  ASSERT_GT(sparkles->particleCount(), 0) << "the effect shows";
  engine::GameObject* b = area->SpawnFromPool(0, {3, 4});
  EXPECT_NE(a, b);
  EXPECT_EQ(b->transform().position(), engine::Vector3(3, 4, 0));

  // A pool of two spawned a third time takes back the first copy, still showing, and restarts it there.
  engine::GameObject* c = area->SpawnFromPool(0, {5, 6}, 90);
  EXPECT_EQ(c, a);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(sparkles->particleCount(), 0) << "taken back, it starts over from nothing";
  EXPECT_EQ(c->transform().position(), engine::Vector3(5, 6, 0));
  EXPECT_FLOAT_EQ(c->transform().eulerAngles().z, 90);
  StepSeconds(0.3);
  EXPECT_GT(sparkles->particleCount(), 0) << "and shows again where it was spawned";
  EXPECT_TRUE(b->activeSelf()) << "the other copy is left alone";

  EXPECT_EQ(area->SpawnFromPool(7, {0, 0}), nullptr);
  EXPECT_EQ(engine::World::Get().objectCount(), objects_before) << "spawning makes and destroys nothing";
}

TEST_F(AreasTest, SpawningFromAPoolAllocatesNothing) {
  Enter(InstanceDirPlayerPos::neutral);
  AreaData* area = GM().current_area_data.get();
  // Each copy's first showing may set up what it draws with; from then on, nothing.
  area->SpawnFromPool(0, {0, 0});
  area->SpawnFromPool(0, {0, 0});
  const long before = alloc_watch::Count();
  for (int i = 0; i < 256; ++i) area->SpawnFromPool(0, {static_cast<float>(i % 7), 1});
  EXPECT_EQ(alloc_watch::Count() - before, 0) << "heap allocations in 256 spawns";
}

// What a room's switches do to the girl it brings in, each seen as the player sees it: the blood border in
// place of her shadow, the dark without her own light, walking the other way, and her footsteps' sound.
TEST_F(AreasTest, EachRoomEffectReachesTheGirlTheRoomBringsIn) {
  struct Case {
    const char* room;
    bool effects;
  };
  const Case cases[] = {{kRoom, false}, {PORCELAIN_FIXTURES_DIR "/game/areas/room_effects.json", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    GM().instance_pos = InstanceDirPlayerPos::neutral;
    ASSERT_TRUE(engine::Harness::LoadScene(c.room));
    StepFrames(1);
    Player* girl = Girl();
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->blood_particles_water->activeSelf(), c.effects) << "the blood border";
    EXPECT_EQ(girl->shadow->activeSelf(), !c.effects) << "her shadow";
    EXPECT_EQ(girl->light_obj->activeSelf(), !c.effects) << "her own light";

    const float x = GirlPos().x;
    engine::Harness::SetAxis("Horizontal", 1);
    StepSeconds(0.3);
    EXPECT_EQ(GirlPos().x < x, c.effects) << "pushing right walks her " << (c.effects ? "left" : "right");
    EXPECT_EQ(Audio()->IsPlaying(Sfx::steps_splash), c.effects);
    EXPECT_EQ(Audio()->IsPlaying(Sfx::steps_wood), !c.effects);
    Walk(0, 0, 0.1);
    Audio()->Stop(Sfx::steps_splash);
    Audio()->Stop(Sfx::steps_wood);
  }
}

TEST_F(AreasTest, SameMusicKeepsPlayingAcrossRooms) {
  Enter(InstanceDirPlayerPos::neutral);
  engine::AudioSource* music = Audio()->GetAudioSource();
  ASSERT_TRUE(music->isPlaying());
  // Less than the half second of the silent stand-ins a build without generated sounds plays.
  StepSeconds(0.3);
  const float position = music->time();
  EXPECT_GT(position, 0.25f);
  Enter(InstanceDirPlayerPos::left);  // the same piece: not restarted
  EXPECT_GE(music->time(), position);
}

TEST_F(AreasTest, PassageFiresOnceRecordsItsFlagAndLoadsTheNextRoomHalfARealSecondLater) {
  Enter(InstanceDirPlayerPos::right);
  auto* passage = engine::World::Get().Find("Passage")->GetComponent<ChangeScene>();
  // The passage's sound, a second long here, so that a second firing would be heard starting over.
  static const engine::AudioClip kSecond = engine::AudioClip::Silent("second", 1.0);
  engine::AudioSource* whoosh = Audio()->effect_sounds.at(Index(Sfx::passage)).source.get();
  whoosh->SetClip(&kSecond);
  // She stands at (6, 0); the passage begins at 7. Walk in, out and in again.
  Girl()->GetComponent<engine::Rigidbody2D>()->SetPosition({7.4f, 0});
  StepFrames(2);
  EXPECT_TRUE(passage->done);
  EXPECT_TRUE(whoosh->isPlaying());
  EXPECT_TRUE(GM().Flag(ProgressFlag::went_through_clock_door));
  ASSERT_TRUE(GM().humo_anim);
  EXPECT_TRUE(GM().humo_anim->IsInState("closing"));  // the smoke closes over the room
  Girl()->GetComponent<engine::Rigidbody2D>()->SetPosition({5, 0});
  StepFrames(2);
  Girl()->GetComponent<engine::Rigidbody2D>()->SetPosition({7.4f, 0});
  StepFrames(2);
  EXPECT_GT(whoosh->time(), 0.07f) << "the second walk-in fired the passage again";
  engine::Time::SetTimeScale(0);  // the transition counts real time
  StepSeconds(0.35);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().build_index, 2);
  StepSeconds(0.2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().build_index, 3);
  EXPECT_EQ(GM().instance_pos, InstanceDirPlayerPos::left);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(GirlPos().xy(), engine::Vector2(-6, 0));
  // One transition: the room she came into is not loaded again under her.
  const engine::Ref<Player> arrived(Girl());
  StepSeconds(1.0);
  EXPECT_TRUE(arrived) << "a second transition reloaded the room";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().build_index, 3);
  // Saved by the next room's entry, which records the room before it saves.
  const LoadResult saved = SaveSystem::LoadData();
  ASSERT_EQ(saved.status, LoadStatus::Loaded);
  EXPECT_TRUE(saved.data->events_done[Index(ProgressFlag::went_through_clock_door)]);
  EXPECT_EQ(saved.data->index_room, 3) << "the save names the room she left";
  EXPECT_EQ(saved.data->pos, static_cast<int>(InstanceDirPlayerPos::left));
}

TEST_F(AreasTest, LockedDoorDoesNothingWithoutItsKeyAndOpensForGoodWithIt) {
  Enter(InstanceDirPlayerPos::up);  // (0, 3), just below the door
  const auto saved_before = std::filesystem::last_write_time(SaveSystem::Path());
  Walk(0, 1, 0.5);
  EXPECT_FALSE(GM().Flag(ProgressFlag::clock_door_open));
  const float blocked_at = GirlPos().y;  // her feet against the door, her middle a little above them
  Walk(0, 1, 0.5);
  EXPECT_NEAR(GirlPos().y, blocked_at, 0.02f);
  EXPECT_LT(blocked_at, 4.2f);
  EXPECT_FALSE(Audio()->IsPlaying(Sfx::door));
  EXPECT_EQ(std::filesystem::last_write_time(SaveSystem::Path()), saved_before);

  GM().SetFlag(ProgressFlag::clock_key_taken, true);  // the key
  Walk(0, -1, 0.2);
  Walk(0, 1, 0.5);
  EXPECT_TRUE(GM().Flag(ProgressFlag::clock_door_open));
  EXPECT_TRUE(Audio()->IsPlaying(Sfx::door));
  EXPECT_FALSE(engine::World::Get().Find("Block"));
  EXPECT_TRUE(SaveSystem::LoadData().data->events_done[Index(ProgressFlag::clock_door_open)]);

  // Touching it again in the same visit, while it still stands, repeats the opening and the save.
  std::filesystem::remove(SaveSystem::Path());
  Audio()->Stop(Sfx::door);
  Walk(0, -1, 0.2);
  Walk(0, 1, 0.5);
  EXPECT_TRUE(Audio()->IsPlaying(Sfx::door));
  EXPECT_TRUE(std::filesystem::exists(SaveSystem::Path()));

  Enter(InstanceDirPlayerPos::up);
  EXPECT_EQ(engine::World::Get().Find("Door"), nullptr);  // gone on the next visit
}

TEST_F(AreasTest, AKeyWhosePoolTheRoomLacksStillRecordsItsFlagAndSaves) {
  Enter(InstanceDirPlayerPos::neutral);
  engine::GameObject* key = engine::World::Get().Find("Key");
  key->GetComponent<Key>()->index_from_pool = 5;
  Girl()->GetComponent<engine::Rigidbody2D>()->SetPosition({0, -2});
  StepFrames(2);
  EXPECT_TRUE(GM().Flag(ProgressFlag::clock_key_taken));
  EXPECT_FALSE(key->activeSelf());
  EXPECT_TRUE(SaveSystem::LoadData().data->events_done[Index(ProgressFlag::clock_key_taken)]);
}

TEST_F(AreasTest, TakenKeyStaysTakenAfterDeathAndRestart) {
  Enter(InstanceDirPlayerPos::neutral);  // (1, 1)
  engine::GameObject* key = engine::World::Get().Find("Key");
  ASSERT_NE(key, nullptr);
  Girl()->GetComponent<engine::Rigidbody2D>()->SetPosition({0, -2});
  StepFrames(2);
  EXPECT_TRUE(GM().Flag(ProgressFlag::clock_key_taken));
  EXPECT_FALSE(key->activeSelf());
  EXPECT_TRUE(Audio()->IsPlaying(Sfx::item));
  EXPECT_TRUE(SaveSystem::LoadData().data->events_done[Index(ProgressFlag::clock_key_taken)]);
  {
    int shown = 0;
    for (const auto& go : engine::World::Get().allObjects())
      if (go->name() == "Sparkle" && go->activeSelf()) ++shown;
    EXPECT_EQ(shown, 1);  // the pool's effect where the key was
  }
  Girl()->Dead();
  GM().RestartLevel();
  StepFrames(1);
  EXPECT_EQ(engine::World::Get().Find("Key"), nullptr);
}

// Walking into the locked door: the handle rattles and she says it is locked, in the game's language,
// without being held still; nothing opens and nothing is saved. Walking into it again while the line still
// shows rattles it again and leaves the line as it is; once the line has gone, a bump says it again.
TEST_F(AreasTest, ALockedDoorAnswersEachBumpWithARattleAndALine) {
  Enter(InstanceDirPlayerPos::up);  // (0, 3), just below the door
  UI_Level* ui = UI_Level::Current();
  ASSERT_NE(ui, nullptr);
  engine::AudioSource* rattle = engine::World::Get().Find("LockedRemark")->GetComponent<engine::AudioSource>();
  ASSERT_NE(rattle, nullptr);
  const auto saved_before = std::filesystem::last_write_time(SaveSystem::Path());
  EXPECT_FALSE(ui->t_box->activeSelf());

  Walk(0, 1, 0.5);
  EXPECT_TRUE(rattle->isPlaying()) << "the bump made no sound";
  EXPECT_TRUE(ui->t_box->activeSelf()) << "the bump said nothing";
  EXPECT_FALSE(GM().paused) << "the line holds her still";
  ASSERT_TRUE(engine::Harness::StepUntil([ui] { return !ui->is_writing; }, 3.0));
  EXPECT_EQ(ui->tmp_gui->text, "Chiusa. La serratura aspetta la sua chiave.");
  EXPECT_FALSE(GM().Flag(ProgressFlag::clock_door_open));
  EXPECT_FALSE(Audio()->IsPlaying(Sfx::door));
  EXPECT_EQ(std::filesystem::last_write_time(SaveSystem::Path()), saved_before);

  rattle->Stop();
  Walk(0, -1, 0.2);
  Walk(0, 1, 0.3);
  EXPECT_TRUE(rattle->isPlaying()) << "a second bump made no sound";
  EXPECT_EQ(ui->tmp_gui->text, "Chiusa. La serratura aspetta la sua chiave.") << "the line was typed again";
  EXPECT_FALSE(ui->is_writing);

  ASSERT_TRUE(engine::Harness::StepUntil([ui] { return !ui->t_box->activeSelf(); }, 3.0)) << "the line never closed";
  Walk(0, -1, 0.2);
  Walk(0, 1, 0.3);
  EXPECT_TRUE(ui->t_box->activeSelf()) << "a bump after the line had gone said nothing";

  // With the key the door opens, and says nothing of locks.
  ASSERT_TRUE(engine::Harness::StepUntil([ui] { return !ui->t_box->activeSelf(); }, 4.0));
  rattle->Stop();
  GM().SetFlag(ProgressFlag::clock_key_taken, true);
  Walk(0, -1, 0.2);
  Walk(0, 1, 0.5);
  EXPECT_TRUE(GM().Flag(ProgressFlag::clock_door_open));
  EXPECT_FALSE(rattle->isPlaying());
  EXPECT_FALSE(ui->t_box->activeSelf());
}

// Taking a key: the item sound and her line about it, typed without holding her; the key is no held item,
// and the inventory shows it by its title from then until its door opens.
TEST_F(AreasTest, ATakenKeySaysItsLineAndShowsInTheInventoryUntilItsDoorOpens) {
  Enter(InstanceDirPlayerPos::neutral);
  UI_Level* ui = UI_Level::Current();
  ASSERT_NE(ui, nullptr);
  engine::Transform* keys = ui->inventario->transform().Find("Keys");
  ASSERT_NE(keys, nullptr);
  KeyRing* ring = keys->gameObject()->GetComponent<KeyRing>();
  ASSERT_NE(ring, nullptr);
  const auto icons_shown = [ring] {
    int n = 0;
    for (const auto& icon : ring->icons) n += icon->activeSelf() ? 1 : 0;
    return n;
  };
  const auto open_inventory = [&] {
    ui->ActivateInventario();
    EXPECT_TRUE(ui->inventario->activeSelf());
  };
  const auto close_inventory = [&] {
    ui->ActivateInventario();
    EXPECT_FALSE(ui->inventario->activeSelf());
  };

  open_inventory();
  EXPECT_EQ(icons_shown(), 0) << "a key shows before it is taken";
  close_inventory();

  Girl()->GetComponent<engine::Rigidbody2D>()->SetPosition({0, -2});
  StepFrames(2);
  ASSERT_TRUE(GM().Flag(ProgressFlag::clock_key_taken));
  EXPECT_TRUE(Audio()->IsPlaying(Sfx::item));
  EXPECT_TRUE(ui->t_box->activeSelf()) << "taking the key said nothing";
  EXPECT_FALSE(GM().paused);
  ASSERT_TRUE(engine::Harness::StepUntil([ui] { return !ui->is_writing; }, 3.0));
  EXPECT_EQ(ui->tmp_gui->text, "Una chiave. Pesa più di quanto sembri, e so quale porta la aspetta.");
  EXPECT_TRUE(GM().player_items.empty()) << "a key is not a held item";
  ASSERT_TRUE(engine::Harness::StepUntil([ui] { return !ui->t_box->activeSelf(); }, 3.0)) << "the line never closed";

  open_inventory();
  EXPECT_EQ(icons_shown(), 1) << "the inventory does not show the key she carries";
  EXPECT_EQ(ring->Carried(), 1);
  close_inventory();

  GM().SetFlag(ProgressFlag::clock_door_open, true);
  open_inventory();
  EXPECT_EQ(icons_shown(), 0) << "the key of an opened door still shows";
  close_inventory();
}

}  // namespace
}  // namespace game
