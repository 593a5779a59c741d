/*
 * Supplies the game's share of the data lint. GameLintLimits loads the start scene into staging,
 * turns its managers' list lengths into index limits, checks items, labels and achievements while
 * the scene is there, and then unloads it. GameLintExtra runs the checks on catalogues, settings,
 * rooms and the order of play. Both append what they find to the caller's errors list instead of
 * throwing.
 */
#include "game/lint/GameLint.h"

#include <cstdio>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Settings.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/lint/House.h"
#include "game/online/PlayGames_Manager.h"
#include "game/online/ServicesSettings.h"
#include "game/rooms/dolls/SO_Prendas.h"

namespace game {
namespace {

// Gives the first match among the staged roots, or null. The object belongs to the staged scene,
// so the pointer must not be used after DropStaging.
template <class T>
T* FindInStaging() {
  std::vector<T*> found;
  for (engine::GameObject* root : engine::World::Get().stagingScene().roots) root->GetComponentsInChildren<T>(found, true);
  return found.empty() ? nullptr : found.front();
}

// Takes roots from the back until the list is empty; the loop ends only because DestroyImmediate
// removes each root from that list.
void DropStaging() {
  engine::World& w = engine::World::Get();
  while (!w.stagingScene().roots.empty()) w.DestroyImmediate(w.stagingScene().roots.back());
}

}  // namespace

// The early returns still hand back usable limits: "pool" stays marked as unchecked, and sizes is
// simply empty.
engine::LintLimits GameLintLimits(std::vector<std::string>& errors) {
  engine::LintLimits lim;
  lim.unchecked.push_back("pool");  // checked per room below
  const engine::SceneEntry* start = engine::World::Get().FindBuildEntry(0);
  if (!start) {
    errors.push_back("build.json: there is no start scene (build index 0)");
    return lim;
  }
  engine::SceneLoadResult r = engine::SceneLoader::LoadIntoStaging(start->path);
  if (!r.ok) {
    errors.push_back(start->path + ": the start scene does not load, so no list sizes are known");
    // Dropped after a failed load too, so that objects which did get in cannot mix with the next
    // scene staged.
    DropStaging();
    return lim;
  }
  const GameManager* gm = FindInStaging<GameManager>();
  const Audio_manager* am = FindInStaging<Audio_manager>();
  if (gm) {
    lim.sizes["flag"] = static_cast<long long>(gm->events.size());
    lim.sizes["value"] = static_cast<long long>(gm->events_int.size());
    lim.sizes["item"] = static_cast<long long>(gm->all_items.size());
    // An item must state its own position: one at all_items/3 that says index 4 is reported. Empty
    // slots are skipped.
    for (size_t i = 0; i < gm->all_items.size(); ++i) {
      if (gm->all_items[i] && gm->all_items[i]->index != static_cast<int>(i))
        errors.push_back(start->path + ": all_items/" + std::to_string(i) + ": item \"" + gm->all_items[i]->key +
                         "\" says index " + std::to_string(gm->all_items[i]->index));
    }
  } else {
    errors.push_back(start->path + ": the start scene holds no GameManager");
  }
  if (am) {
    lim.sizes["sound"] = static_cast<long long>(am->effect_sounds.size());
    lim.sizes["music"] = static_cast<long long>(am->background_sounds.size());
  } else {
    errors.push_back(start->path + ": the start scene holds no Audio_manager");
  }
  // The label check compares all four lists at once, so it needs both managers; a missing one has
  // already been reported above.
  if (gm && am) {
    StartLabels labels;
    for (const GameEvents_Marks& e : gm->events) labels.flags.push_back(e.event_name);
    for (const GameEvents_Marks_int& e : gm->events_int) labels.values.push_back(e.event_name);
    for (const Sound& e : am->effect_sounds) labels.sounds.push_back(e.name);
    for (const Sound_back& e : am->background_sounds) labels.music.push_back(e.name);
    CheckProgressLabels(start->path, labels, errors);
  }
  // An achievement the platform does not know can never be reported.
  if (const PlayGames_Manager* pg = FindInStaging<PlayGames_Manager>()) {
    ServicesSettings settings;
    std::vector<std::string> ignored;  // the settings' own errors are reported once, with the other checks
    ServicesSettings::Load(ServicesSettings::DefaultPath(), settings, ignored);
    // Matches the platform id exactly, unlike CheckServicesSettings below, which looks entries up
    // by their key.
    auto known = [&](const std::string& id) {
      for (const auto& a : settings.achievements)
        if (a.id == id) return true;
      return false;
    };
    for (size_t i = 0; i < pg->logros.size(); ++i)
      if (!known(pg->logros[i].id))
        errors.push_back(start->path + ": PlayGames_Manager/logros/" + std::to_string(i) + ": \"" + pg->logros[i].id +
                         "\" is not an achievement of settings/services.json");
    if (!known(pg->achievement_siblings))
      errors.push_back(start->path + ": PlayGames_Manager/achievement_siblings: \"" + pg->achievement_siblings +
                       "\" is not an achievement of settings/services.json");
  }
  // Last on purpose: gm, am and pg all point into the staged scene.
  DropStaging();
  return lim;
}

namespace {

// The two achievements the game's configuration names must be there for the platform to know them.
void CheckServicesSettings(std::vector<std::string>& errors) {
  ServicesSettings settings;
  const std::string path = ServicesSettings::DefaultPath();
  // Load gets the real errors list here, so its failures are reported by this call. Returning then
  // avoids two further complaints about keys that were never read.
  if (!ServicesSettings::Load(path, settings, errors)) return;
  for (const char* key : {"achievement_welcome_to_the_mansion", "achievement_siblings"}) {
    bool found = false;
    for (const auto& a : settings.achievements) found = found || a.key == key;
    if (!found) errors.push_back(path + ": /achievements: no entry has the key \"" + key + "\"");
  }
}

}  // namespace

void GameLintExtra(const std::vector<engine::IndexUse>& uses, std::vector<std::string>& errors) {
  // The two catalogue calls are made for the errors they report; whatever they return is not used
  // here.
  ItemCatalogue::All(&errors);
  PrendasCatalogue::All(&errors);
  engine::Settings::LoadLinks(errors);
  CheckServicesSettings(errors);

  CheckRoomPools(uses, errors);
  CheckSpareFlags(uses, errors);
  CheckPageLists(errors);
  CheckGraveyards(errors);
  CheckTheHouse(errors);
}

// The order and the notes only go to standard output. The house's errors alone join the list, so a
// note by itself adds no lint error.
void CheckTheHouse(std::vector<std::string>& errors) {
  const HouseReport house = CheckHouse();
  std::printf("house: the order of play, from the start scene:\n");
  for (size_t i = 0; i < house.order.size(); ++i) std::printf("  %2zu. %s\n", i + 1, house.order[i].c_str());
  for (const std::string& n : house.notes) std::printf("note: %s\n", n.c_str());
  errors.insert(errors.end(), house.errors.begin(), house.errors.end());
}

}  // namespace game
