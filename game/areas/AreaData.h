#pragma once
/// The set-up of a room: on entry it places the player at the spawn point of the side she came from,
/// hands her the room's joystick and camera, records and saves the room, applies the room's effects,
/// fills the object pools and switches the music if the room has another piece.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/areas/PoolRing.h"
#include "game/core/Progress.h"

namespace engine {
class FollowCamera;
}

namespace game {

class UI_Level;
class InvisibleTurn;

struct PoolObject {
  int index = 0;                           ///< the pool number
  engine::Ref<engine::GameObject> obj;     ///< the template copied into the pool
  int size = 1;                            ///< number of copies
};

class AreaData : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pl;      ///< the player template (prefab)
  engine::Ref<UI_Level> level_ui;
  engine::Ref<engine::FollowCamera> virtual_camera;
  engine::Ref<engine::GameObject> up;
  engine::Ref<engine::GameObject> down;
  engine::Ref<engine::GameObject> left;
  engine::Ref<engine::GameObject> right;
  bool active_border = false;
  bool unable_light = false;
  bool inverse_controls = false;
  engine::Ref<InvisibleTurn> quadtree;
  bool use_pools = false;
  std::vector<PoolObject> pool_objects;
  std::map<int, PoolRing> pool_dictionary;  ///< built by InitPool; spawning allocates nothing
  int index_sound = 0;
  bool setFootStepSFX = false;
  int index_footstep = Index(Sfx::steps_wood);

  void OnEnable() override;

  void InstancePlayer();
  void InitPool();
  /// The next object of pool index, restarted at pos (z = 0); nullptr when the room has no such pool.
  engine::GameObject* SpawnFromPool(int index, engine::Vector2 pos);
  engine::GameObject* SpawnFromPool(int index, engine::Vector2 pos, float rotation_deg);

 private:
  engine::GameObject* Spawn(int index, engine::Vector2 pos, const float* rotation_deg);
};

}  // namespace game
