/*
 * Holds the state that outlives a room: flags, values, held items, play time, the last room and
 * the way the player faces. Awake registers the first instance, fills the state from the save or
 * resets it, and starts the routine that opens scene 1. Game objects then reach it through GM(),
 * SaveData gathers it for the save system, and LoadData puts it back. While continue_refused_
 * holds a reason, SaveData writes nothing; ResetData lifts that.
 */
#include "game/core/GameManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/platform/FrameRate.h"
#include "game/core/PlatformServices.h"
#include "game/core/SO_Item.h"
#include "game/core/save/SaveSystem.h"
#include "game/core/save/SaveValidation.h"

namespace game {

PORCELAIN_ENUM(Language, {"spanish", 0}, {"english", 1}, {"italian", 2});
PORCELAIN_ENUM(platform, {"android", 0}, {"ios", 1}, {"windows", 2}, {"mac", 3});
// The save stores instance_pos as a plain number and LoadData casts it back, so renumbering these
// values would change what existing saves mean.
PORCELAIN_ENUM(InstanceDirPlayerPos, {"neutral", 0}, {"up", 1}, {"down", 2}, {"left", 3}, {"right", 4});
PORCELAIN_ENUM(DirPlayerLook, {"up", 0}, {"down", 1}, {"right", 2}, {"left", 3}, {"diag_up_right", 4},
               {"diag_up_left", 5}, {"diag_down_right", 6}, {"diag_down_left", 7});

PORCELAIN_RECORD(GameEvents_Marks) {
  r.Field("event_name", &GameEvents_Marks::event_name);
  r.Field("completed", &GameEvents_Marks::completed);
}
PORCELAIN_RECORD(GameEvents_Marks_int) {
  r.Field("event_name", &GameEvents_Marks_int::event_name);
  r.Field("value", &GameEvents_Marks_int::value);
}

PORCELAIN_COMPONENT(GameManager) {
  t.Field("language_", &GameManager::language_);
  t.Field("plataforma", &GameManager::plataforma);
  t.Field("instance_pos", &GameManager::instance_pos);
  t.Field("player_dir_look", &GameManager::player_dir_look);
  t.Field("last_scene", &GameManager::last_scene).Index("scene");
  t.Field("events", &GameManager::events);
  t.Field("events_int", &GameManager::events_int);
  t.Field("all_items", &GameManager::all_items);
  t.Field("player_items", &GameManager::player_items);
  t.Field("hour", &GameManager::hour);
  t.Field("min", &GameManager::min);
  t.Field("seg", &GameManager::seg);
  t.Field("postproccesing_active", &GameManager::postproccesing_active);
  t.Field("developer_mode", &GameManager::developer_mode);
  t.Field("controllers", &GameManager::controllers);
  t.Field("controllers_connected", &GameManager::controllers_connected);
  t.Method("ChangeScene", &GameManager::ChangeScene);
  t.Method("RestartLevel", &GameManager::RestartLevel);
  t.Method("SetLastScene", &GameManager::SetLastScene);
  t.Method("StartPlayTime", &GameManager::StartPlayTime);
  t.Method("SaveData", &GameManager::SaveData);
  t.Method("ResetData", &GameManager::ResetData);
  t.Method("SetActualDir", &GameManager::SetActualDir);
}

// Throws instead of returning null, so callers use the reference without a check; Audio() differs
// in that it may give nullptr.
GameManager& GM() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) throw std::runtime_error("there is no game manager");
  return *gm;
}

void GameManager::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else {
    engine::Destroy(gameObject());
  }
  // The override comes before LoadData, because a reset in there chooses its options by
  // plataforma.
  if (platform_override_) plataforma = *platform_override_;
  LoadData();
  switch (plataforma) {
    case platform::android: engine::FrameRate::SetTarget(30); break;
    case platform::ios:
    case platform::windows:
    case platform::mac: engine::FrameRate::SetTarget(60); break;
  }
  version = PlatformServices::VersionText();
  SetLanguage();
  // Controller prompts need the list from the start; Update follows plugging and unplugging.
  GetControllers();
  StartRoutine(GoToMenu());
}

void GameManager::Update() {
  // The list leaves out controllers with empty names, so it is compared with the count of named
  // ones; a count that included the others would rebuild the list each frame.
  if (PlatformServices::NamedControllerCount() != controllers.size()) GetControllers();
}

void GameManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void GameManager::SetLanguage() {
  const std::string code = PlatformServices::SystemLanguageCode();
  if (code == "es") {
    language_ = Language::spanish;
  } else if (code == "it") {
    language_ = Language::italian;
  } else {
    language_ = Language::english;
  }
}

engine::Routine GameManager::GoToMenu() {
  co_await engine::WaitForSecondsRealtime(1);
  GM().ChangeScene(1);
}

std::vector<std::string> GameManager::GetControllers() {
  controllers.clear();
  for (const std::string& name : PlatformServices::ControllerNames()) {
    if (!name.empty()) controllers.push_back(name);
  }
  controllers_connected = !controllers.empty();
  return controllers;
}

// Derives two directions from player_dir_look: dir_player with eight values, and
// dir_player_less_precise with only the four straight ones. The tests against zero are exact, so
// {1, 0.01} already counts as diag_up_right, while the less precise value is right. A zero vector
// changes neither, so she keeps facing the way she last did.
void GameManager::SetActualDir() {
  const float x = player_dir_look.x, y = player_dir_look.y;
  if (x > 0 && y == 0) dir_player = DirPlayerLook::right;
  else if (x < 0 && y == 0) dir_player = DirPlayerLook::left;
  else if (x == 0 && y > 0) dir_player = DirPlayerLook::up;
  else if (x == 0 && y < 0) dir_player = DirPlayerLook::down;
  else if (x > 0 && y > 0) dir_player = DirPlayerLook::diag_up_right;
  else if (x < 0 && y > 0) dir_player = DirPlayerLook::diag_up_left;
  else if (x > 0 && y < 0) dir_player = DirPlayerLook::diag_down_right;
  else if (x < 0 && y < 0) dir_player = DirPlayerLook::diag_down_left;

  if (x == 0 && y == 0) return;
  if (x == 0 || y == 0) {
    dir_player_less_precise = dir_player;
    return;
  }
  // The longer axis wins: {0.3, -0.8} gives down. On an exact tie, such as {0.5, 0.5}, neither
  // branch runs and the earlier straight direction stays.
  const float ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  if (ax > ay) {
    dir_player_less_precise = x > 0 ? DirPlayerLook::right : DirPlayerLook::left;
  } else if (ay > ax) {
    dir_player_less_precise = y > 0 ? DirPlayerLook::up : DirPlayerLook::down;
  }
}

void GameManager::ChangeScene(int index) { engine::SceneManager::LoadScene(index); }

// Loads the recorded room, not the active scene, so it also leads back from a scene that never
// called SetLastScene.
void GameManager::RestartLevel() { engine::SceneManager::LoadScene(last_scene); }

void GameManager::SetLastScene() { last_scene = engine::SceneManager::GetActiveScene().build_index; }

// Compares pointers, so item must be the very object held in player_items; another SO_Item with
// the same index does not match.
bool GameManager::GetItemToUse(const SO_Item* item) const {
  for (const SO_Item* i : player_items)
    if (i == item) return true;
  return false;
}

void GameManager::StartPlayTime() {
  // The return to the menu sets stop_playtime and nothing else clears it; replacing the running counter
  // here lets the next game count while never running two counters.
  StopRoutine(playtime_);
  // Cleared before the routine starts, since PlayTime tests it first and would otherwise end
  // without counting.
  stop_playtime = false;
  playtime_ = StartRoutine(PlayTime());
}

// Counts first and waits afterwards, so the first second is added as the counter starts. From
// 0:59:59 one step sets seg and min to 0 and hour to 1. The tests are for exactly 60, so seg and
// min must start within 0 to 59: a seg of 60 would become 61 and miss the roll-over.
engine::Routine GameManager::PlayTime() {
  while (!stop_playtime) {
    ++seg;
    if (seg == 60) {
      seg = 0;
      ++min;
      if (min == 60) {
        min = 0;
        ++hour;
      }
    }
    co_await engine::WaitForSecondsRealtime(1);
  }
}

void GameManager::SaveData() {
  // Until a new game is started, the save that cannot be continued stays exactly as it is.
  if (!continue_refused_.empty()) return;
  // Flags and values are saved by position, without their names, so reordering events or
  // events_int changes what an existing save means.
  std::vector<bool> flags(events.size());
  for (size_t i = 0; i < events.size(); ++i) flags[i] = events[i].completed;
  std::vector<std::int32_t> values(events_int.size());
  for (size_t i = 0; i < events_int.size(); ++i) values[i] = events_int[i].value;
  const std::vector<float> look{player_dir_look.x, player_dir_look.y};
  std::vector<std::int32_t> items;
  items.reserve(player_items.size());
  // Only the item's index is saved, and LoadData uses it as a position in all_items. Each item's
  // index must therefore equal its place in that list, or another item comes back.
  for (const SO_Item* i : player_items) items.push_back(i->index);
  const std::vector<std::int32_t> time{hour, min, seg};
  SaveSystem::SaveData(flags, last_scene, static_cast<std::int32_t>(instance_pos), look, values, items, time,
                       postproccesing_active);
}

void GameManager::LoadData() {
  // The copying further down indexes events, events_int and all_items with no check of its own. It
  // relies on a loaded record having been held to these limits: 61 saved flags against 60 events
  // would write past the end.
  SaveLimits limits;
  limits.flag_count = events.size();
  limits.value_count = events_int.size();
  limits.item_count = all_items.size();
  limits.is_scene = [](std::int32_t index) { return engine::SceneManager::IsInBuildList(index); };
  LoadResult r = SaveSystem::LoadData(limits);
  if (r.status == LoadStatus::CannotContinue) {
    // A save of another version of the game is worth more to that version than a new game is here: it
    // stays as it is, the new game lives in memory until the player starts one, and Continue says why.
    continue_refused_ = r.reason;
    // ResetState is called directly because ResetData would also clear the reason just stored and
    // write a save.
    ResetState();
    ApplyNewGameOptions();
    return;
  }
  // Every status other than Loaded and CannotContinue ends here, and so does a result without
  // data.
  if (r.status != LoadStatus::Loaded || !r.data) {
    // An unusable file is kept aside by the save that the reset makes, never written over.
    ResetData();
    return;
  }
  const GameData& d = *r.data;
  // The loop runs over the saved list, so if that is shorter than events, the later entries keep
  // the values they have.
  for (size_t i = 0; i < d.events_done.size(); ++i) events[i].completed = d.events_done[i];
  for (size_t i = 0; i < d.events_value.size(); ++i) events_int[i].value = d.events_value[i];
  last_scene = d.index_room;
  player_dir_look = {d.look_dir[0], d.look_dir[1]};
  instance_pos = static_cast<InstanceDirPlayerPos>(d.pos);
  for (std::int32_t n : d.item_index) player_items.push_back(all_items[static_cast<size_t>(n)]);
  hour = d.playTime[0];
  min = d.playTime[1];
  seg = d.playTime[2];
  postproccesing_active = d.postprocess;
}

// The order carries the result: SaveData returns at once while a refusal reason stands, so the
// reason is cleared first, and the state is reset before it is written.
void GameManager::ResetData() {
  // The player chose to start over: a save that could not be continued is kept aside by this save.
  continue_refused_.clear();
  ResetState();
  SaveData();
  ApplyNewGameOptions();
}

// Changes memory only. The event lists keep their length and names, because flags and values are
// addressed by position; only player_items is emptied.
void GameManager::ResetState() {
  for (auto& e : events) e.completed = false;
  for (auto& v : events_int) v.value = 0;
  hour = min = seg = 0;
  last_scene = 2;
  player_dir_look = {0, 0};
  instance_pos = InstanceDirPlayerPos::neutral;
  player_items.clear();
}

// Must follow ResetState, which clears every flag and so would undo the one set here. On Windows
// and Mac both options are turned on; on the other platforms post-processing is off and the flag
// stays as the reset left it.
void GameManager::ApplyNewGameOptions() {
  postproccesing_active = false;
  if (plataforma == platform::windows || plataforma == platform::mac) {
    postproccesing_active = true;
    SetFlag(ProgressFlag::animations_option, true);
  }
}

}  // namespace game
