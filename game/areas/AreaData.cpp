/*
 * Turns a room's scene data into its running state when the component is enabled. OnEnable drives
 * the rest: InstancePlayer copies the player template at a spawn point, then the room is recorded
 * and saved, and its settings are applied to the player. InitPool makes the inactive copies that
 * SpawnFromPool hands out, so spawning gives nullptr until it has run. The GameManager brings in
 * the side of entry chosen by the previous room, and holds the pointer through which other objects
 * reach this room's pools.
 */
#include "game/areas/AreaData.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Reflect.h"
#include "engine/render/FollowCamera.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/InvisibleTurn.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_RECORD(PoolObject) {
  r.Field("index", &PoolObject::index);
  r.Field("obj", &PoolObject::obj);
  r.Field("size", &PoolObject::size);
}

PORCELAIN_COMPONENT(AreaData) {
  t.Field("pl", &AreaData::pl);
  t.Field("level_ui", &AreaData::level_ui);
  t.Field("virtual_camera", &AreaData::virtual_camera);
  t.Field("up", &AreaData::up);
  t.Field("down", &AreaData::down);
  t.Field("left", &AreaData::left);
  t.Field("right", &AreaData::right);
  t.Field("active_border", &AreaData::active_border);
  t.Field("unable_light", &AreaData::unable_light);
  t.Field("inverse_controls", &AreaData::inverse_controls);
  t.Field("quadtree", &AreaData::quadtree);
  t.Field("use_pools", &AreaData::use_pools);
  t.Field("pool_objects", &AreaData::pool_objects);
  t.Field("index_sound", &AreaData::index_sound).Index("music");
  t.Field("setFootStepSFX", &AreaData::setFootStepSFX);
  t.Field("index_footstep", &AreaData::index_footstep).Index("sound");
  t.Method("InstancePlayer", &AreaData::InstancePlayer);
  t.Method("InitPool", &AreaData::InitPool);
}

void AreaData::OnEnable() {
  GameManager& gm = GM();
  // Runs before SaveData because it may change player_dir_look, which the save stores.
  // SetLastScene must also come first, or the file would name the previous room.
  InstancePlayer();
  gm.SetLastScene();
  gm.SaveData();
  gm.current_area_data = this;
  if (Player* p = gm.current_player.get()) {
    if (active_border) p->ActivateBloodBorder();
    if (unable_light) {
      if (engine::GameObject* light = p->light_obj.get()) light->SetActive(false);
    }
    if (inverse_controls) p->inverse_controls = true;
    if (setFootStepSFX) p->index_sound_steps = index_footstep;
  }
  if (use_pools) InitPool();
  if (Audio_manager* audio = Audio()) {
    // A negative index_sound turns into a huge size_t, so at() throws std::out_of_range for it
    // just as for a number past the end.
    const Sound_back& piece = audio->background_sounds.at(static_cast<size_t>(index_sound));
    engine::AudioSource* music = audio->GetAudioSource();
    // The clips are compared because PlayBack starts a piece from the beginning; two rooms that
    // share a piece let it play on across the change.
    if (music && music->clip != piece.clip) audio->PlayBack(index_sound);
  }
}

void AreaData::InstancePlayer() {
  GameManager& gm = GM();
  engine::GameObject* spawn = gameObject();
  // The player looks away from the side she came in by: with instance_pos up she is placed at the
  // up object and looks along {0, -1}. If that object is not set she appears at this component's
  // own object, but still turns. A neutral entry uses this object too and keeps the direction she
  // had.
  switch (gm.instance_pos) {
    case InstanceDirPlayerPos::up:
      if (up) spawn = up.get();
      gm.player_dir_look = {0, -1};
      break;
    case InstanceDirPlayerPos::down:
      if (down) spawn = down.get();
      gm.player_dir_look = {0, 1};
      break;
    case InstanceDirPlayerPos::left:
      if (left) spawn = left.get();
      gm.player_dir_look = {1, 0};
      break;
    case InstanceDirPlayerPos::right:
      if (right) spawn = right.get();
      gm.player_dir_look = {-1, 0};
      break;
    default:
      break;
  }
  engine::GameObject* tmpl = pl.get();
  if (!tmpl) throw std::runtime_error("the room's AreaData has no player template (pl)");
  // The spawn point's local position, with no rotation, as the room's layout gives it.
  engine::GameObject* player_obj = engine::Instantiate(*tmpl, spawn->transform().localPosition(), 0);
  Player* player = player_obj->GetComponent<Player>();
  if (player && level_ui) player->stick = level_ui->jstick;
  if (InvisibleTurn* q = quadtree.get()) q->pl = player;
  if (engine::FollowCamera* cam = virtual_camera.get()) {
    cam->Follow(player_obj);
    cam->SnapToTarget();
  }
}

void AreaData::InitPool() {
  // Emptied first so that a second call does not meet its own earlier entries in the duplicate
  // check below.
  pool_dictionary.clear();
  for (const PoolObject& p : pool_objects) {
    // Checked before any copy of this pool is made. Without it, emplace would keep the first ring
    // of that number and quietly drop the second.
    if (pool_dictionary.count(p.index))
      throw std::runtime_error("pool " + std::to_string(p.index) + " is defined twice in this room");
    PoolRing::Copies copies;
    // A pool without a template is still registered, as an empty ring; spawning from it gives
    // nullptr, as for an unknown number.
    if (engine::GameObject* tmpl = p.obj.get()) {
      // A negative size must not reach the cast: -1 would ask reserve for a huge count. It is
      // clamped to 0 here, and the loop below then makes no copies.
      copies.reserve(static_cast<size_t>(std::max(p.size, 0)));
      for (int i = 0; i < p.size; ++i) {
        engine::GameObject* copy = engine::Instantiate(*tmpl);
        copy->SetActive(false);
        copies.emplace_back(copy);
      }
    }
    pool_dictionary.emplace(p.index, PoolRing(std::move(copies)));
  }
}

engine::GameObject* AreaData::SpawnFromPool(int index, engine::Vector2 pos) { return Spawn(index, pos, nullptr); }

engine::GameObject* AreaData::SpawnFromPool(int index, engine::Vector2 pos, float rotation_deg) {
  return Spawn(index, pos, &rotation_deg);
}

// Serves both public forms. A null rotation_deg leaves the copy's rotation as it stands, which is
// different from passing 0. In a pool of size 3 the fourth spawn takes the first copy again, so a
// caller should not count on keeping a returned object for itself.
engine::GameObject* AreaData::Spawn(int index, engine::Vector2 pos, const float* rotation_deg) {
  auto it = pool_dictionary.find(index);
  if (it == pool_dictionary.end()) return nullptr;
  // The one used longest ago, taken back even if it still shows.
  engine::GameObject* obj = it->second.Next();
  if (obj) {
    if (obj->activeSelf()) obj->SetActive(false);  // so that activating it restarts what it shows
    obj->SetActive(true);
    obj->transform().SetPosition({pos.x, pos.y, 0});
    if (rotation_deg) obj->transform().SetRotation(*rotation_deg);
  }
  return obj;
}

}  // namespace game
