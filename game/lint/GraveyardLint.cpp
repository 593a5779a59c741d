// Teo's ghost game indexes its lists without checks while it runs, so a garden whose data lacks one of them
// would fail mid-game: here every room with the game is held to what the game needs before play.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Image.h"
#include "game/areas/AreaData.h"
#include "game/lint/GameLint.h"
#include "game/rooms/graveyard/Area10_1Event.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"
#include "game/rooms/graveyard/Fantasmita.h"
#include "game/rooms/graveyard/RoxyBro.h"
#include "game/rooms/graveyard/Tronco.h"

namespace game {
namespace {

constexpr size_t kErrorMarks = 5;
constexpr int kWhitePool = 1, kGreyPool = 2, kHandOverPool = 3;

// Collects matches from each staged root. The pointers last only as long as the staged scene, so
// they are used within one CheckScene call.
template <class T>
std::vector<T*> All(engine::World& w) {
  std::vector<T*> found;
  for (engine::GameObject* root : w.stagingScene().roots) root->GetComponentsInChildren<T>(found, true);
  return found;
}

// The pool's template must be a ghost of the kind the game takes from it.
void CheckGhostPool(const std::string& where, const std::map<int, const PoolObject*>& pools, int index,
                    TypeFantasmita kind, std::vector<std::string>& errors) {
  // Reports at most one fault per pool, in order: no such index, a template without a Fantasmita
  // (an empty template counts as that), or a ghost of the wrong tipo.
  const auto it = pools.find(index);
  if (it == pools.end()) {
    errors.push_back(where + ": the room defines no pool " + std::to_string(index) + " of " +
                     (kind == TypeFantasmita::malo ? "grey" : "white") + " ghosts");
    return;
  }
  const engine::GameObject* tmpl = it->second->obj.get();
  const Fantasmita* ghost = tmpl ? tmpl->GetComponent<Fantasmita>() : nullptr;
  if (!ghost) {
    errors.push_back(where + ": pool " + std::to_string(index) + "'s template holds no Fantasmita");
  } else if (ghost->tipo != kind) {
    errors.push_back(where + ": pool " + std::to_string(index) + "'s ghost is " +
                     (ghost->tipo == TypeFantasmita::malo ? "malo" : "bueno") + ", the game takes " +
                     (kind == TypeFantasmita::malo ? "malo" : "bueno") + " ghosts from it");
  }
}

// Checks the one scene now in staging. Puzzles and Teos are gone through separately, so a room
// with only one of the two is still checked for what that one needs.
void CheckScene(const std::string& file, std::vector<std::string>& errors) {
  engine::World& w = engine::World::Get();
  const std::vector<Area10_1Puzzle*> games = All<Area10_1Puzzle>(w);
  const std::vector<Area10_1Event*> teos = All<Area10_1Event>(w);
  // A scene with neither has no ghost game and leaves here, so the hand-over check at the end does
  // not apply to it.
  if (games.empty() && teos.empty()) return;
  // Pools from each AreaData in the scene, by index. emplace keeps the first entry when an index
  // is repeated. The pointers lead into the staged components' own lists.
  std::map<int, const PoolObject*> pools;
  for (const AreaData* area : All<AreaData>(w))
    for (const PoolObject& p : area->pool_objects) pools.emplace(p.index, &p);

  for (const Area10_1Puzzle* g : games) {
    const std::string where = file + ": '" + g->gameObject()->name() + "' Area10_1Puzzle";
    if (g->oleadas.empty()) errors.push_back(where + ": oleadas has no wave to send");
    for (size_t i = 0; i < g->oleadas.size(); ++i)
      if (g->oleadas[i].tipo.empty()) errors.push_back(where + ": oleadas/" + std::to_string(i) + " sends no ghost");
    if (g->instancer_points.empty()) errors.push_back(where + ": instancer_points has no spawn point");
    for (size_t i = 0; i < g->instancer_points.size(); ++i)
      if (!g->instancer_points[i]) errors.push_back(where + ": instancer_points/" + std::to_string(i) + " is empty");
    if (!g->Light) errors.push_back(where + ": no Light to mark the stump with");
    // Empty slots do not count as marks: six entries of which two are empty make 4, and that is
    // reported.
    size_t marks = 0;
    for (const auto& im : g->images) marks += im ? 1 : 0;
    if (marks < kErrorMarks)
      errors.push_back(where + ": images has " + std::to_string(marks) + " error marks; the fifth error needs five");
    // With fewer apples than the count, the light would find no stump before the win; with more, apples
    // would be left when the garden says everyone is fed.
    int apples = 0;
    // An empty reference is reported and adds no apples, so it can also cause the count mismatch
    // reported after the loop.
    for (const auto& ref : g->troncos) {
      const Tronco* t = ref.get();
      if (!t) {
        errors.push_back(where + ": troncos lists an empty reference");
        continue;
      }
      apples += static_cast<int>(t->apples.size());
      // The link must hold both ways: the game lists the stump, and the stump points back to that
      // same game. The message names the stump, since that is where the wrong reference is stored.
      if (t->puzzle.get() != g)
        errors.push_back(file + ": '" + t->gameObject()->name() + "' Tronco: its puzzle is not the game that lists it");
    }
    // Stumps with 4, 4 and 3 apples add up to 11, so an apple_count of 12 is reported, and so is
    // one of 10.
    if (apples != g->apple_count)
      errors.push_back(where + ": the stumps hold " + std::to_string(apples) + " apples for an apple_count of " +
                       std::to_string(g->apple_count));
    CheckGhostPool(where, pools, kWhitePool, TypeFantasmita::bueno, errors);
    CheckGhostPool(where, pools, kGreyPool, TypeFantasmita::malo, errors);
  }
  for (const Area10_1Event* t : teos) {
    const std::string where = file + ": '" + t->gameObject()->name() + "' Area10_1Event";
    // Spare colours are allowed but missing ones are not: for 4 pages, 5 colours pass and 3 are
    // reported. The two translations below must match the page count exactly.
    if (t->col_list.size() < t->phrase.size())
      errors.push_back(where + ": col_list has " + std::to_string(t->col_list.size()) +
                       (t->col_list.size() == 1 ? " colour" : " colours") + " for " +
                       std::to_string(t->phrase.size()) + " pages");
    if (t->phrase_english.size() != t->phrase.size() || t->phrase_ita.size() != t->phrase.size())
      errors.push_back(where + ": phrase, phrase_english and phrase_ita have different numbers of pages");
    if (!t->ui_cementerio) errors.push_back(where + ": no answer panel (ui_cementerio)");
    if (!t->puzzle) errors.push_back(where + ": no game (puzzle)");
  }
  if (!All<RoxyBro>(w).empty() && !pools.count(kHandOverPool))
    errors.push_back(file + ": the hand-over (RoxyBro) bursts pool " + std::to_string(kHandOverPool) +
                     ", which the room does not define");
}

}  // namespace

// Lists the scene files first, then stages, checks and unloads them one at a time, so that no
// scene's pools or stumps are counted with another's. It uses the shared staging scene and leaves
// it empty.
void CheckGraveyards(std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  engine::World& w = engine::World::Get();
  const fs::path data = engine::Paths::DataDir();
  std::vector<std::string> scenes;
  // With an error code, opening and advancing the iterator report failure through ec, which ends
  // the walk, instead of throwing.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(data / "scenes", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      scenes.push_back(fs::relative(it->path(), data).generic_string());
  // Directory order is unspecified; sorting keeps the reports in the same order from run to run.
  std::sort(scenes.begin(), scenes.end());
  for (const std::string& s : scenes) {
    (void)engine::SceneLoader::LoadIntoStaging(s);  // a scene that fails to load is reported by the loader check
    // Runs whether or not the load succeeded, on whatever reached staging; with no puzzle and no
    // Teo there it returns at once.
    CheckScene(s, errors);
    while (!w.stagingScene().roots.empty()) w.DestroyImmediate(w.stagingScene().roots.back());
  }
}

}  // namespace game
