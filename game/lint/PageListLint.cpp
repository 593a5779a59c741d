// Paged texts: every language, every picture and (with per-page colours) every colour of a page list must
// have an entry for each page the Spanish list gives, or the page shows without it.
#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "game/lint/GameLint.h"
#include "game/rooms/dolls/MirrorDollRoom.h"
#include "game/rooms/hospital/Area8Event.h"
#include "game/rooms/workshop/Area15Events.h"
#include "game/ui/cinematic/CinematicUi.h"

namespace game {
namespace {

// Reports only a shortfall: a list longer than the page count passes. One entry against 3 pages
// gives "images has 1 entry for 3 pages", and a page count of 0 can never raise an error.
void Need(const std::string& where, const char* list, size_t have, size_t pages, std::vector<std::string>& errors) {
  if (have < pages)
    errors.push_back(where + ": " + list + " has " + std::to_string(have) + (have == 1 ? " entry" : " entries") +
                     " for " + std::to_string(pages) + " pages");
}

// Looks through the tree under root for four kinds of component and, in each one, takes the size
// of phrase as the page count the other lists are held to. Errors are appended, so what earlier
// files reported stays in place.
void CheckTree(const std::string& file, engine::GameObject& root, std::vector<std::string>& errors) {
  std::vector<CinematicUi*> cines;
  root.GetComponentsInChildren<CinematicUi>(cines, true);
  for (const CinematicUi* c : cines) {
    const std::string where = file + ": '" + c->gameObject()->name() + "' CinematicUi";
    const size_t n = c->phrase.size();
    Need(where, "phrase_eng", c->phrase_eng.size(), n, errors);
    Need(where, "phrase_it", c->phrase_it.size(), n, errors);
    Need(where, "images", c->images.size(), n, errors);
    // col is held to the page count only with use_color set; without it the list may be short or
    // empty.
    if (c->use_color) Need(where, "col", c->col.size(), n, errors);
  }
  std::vector<Area15Events*> speeches;
  root.GetComponentsInChildren<Area15Events>(speeches, true);
  for (const Area15Events* a : speeches) {
    const std::string where = file + ": '" + a->gameObject()->name() + "' Area15Events";
    Need(where, "phrase_english", a->phrase_english.size(), a->phrase.size(), errors);
    Need(where, "phrase_ita", a->phrase_ita.size(), a->phrase.size(), errors);
  }
  std::vector<MirrorDollRoom*> mirrors;
  root.GetComponentsInChildren<MirrorDollRoom>(mirrors, true);
  for (const MirrorDollRoom* m : mirrors) {
    const std::string where = file + ": '" + m->gameObject()->name() + "' MirrorDollRoom";
    // An empty phrase makes the page count 0, which the two calls below accept for any size, so
    // the missing text needs a message of its own.
    if (m->phrase.empty()) errors.push_back(where + ": phrase has no sentence to describe the mirror with");
    Need(where, "phrase_english", m->phrase_english.size(), m->phrase.size(), errors);
    Need(where, "phrase_italian", m->phrase_italian.size(), m->phrase.size(), errors);
  }
  std::vector<Area8Event*> souls;
  root.GetComponentsInChildren<Area8Event>(souls, true);
  for (const Area8Event* s : souls) {
    const std::string where = file + ": '" + s->gameObject()->name() + "' Area8Event";
    const size_t n = s->phrase.size();
    Need(where, "phrase_english", s->phrase_english.size(), n, errors);
    Need(where, "phrase_italian", s->phrase_italian.size(), n, errors);
    // With use_color off the length of col_list is not compared, yet a type other than
    // checker_soul still needs one colour when there is a page. With use_color on, 3 pages and no
    // colours, both checks report.
    if (s->use_color) Need(where, "col_list", s->col_list.size(), n, errors);
    // A soul that joins her says its joining sentence in col_list's first colour.
    if (s->type != Area8Event::TypeSoul::checker_soul && n > 0 && s->col_list.empty())
      errors.push_back(where + ": col_list has no colour for the joining sentence");
  }
}

// Gives the .json files under rel, subfolders included, as paths relative to the data folder with
// forward slashes on every platform. A folder that cannot be opened gives an empty list.
std::vector<std::string> JsonFiles(const std::string& rel) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path data = engine::Paths::DataDir();
  // The error code is passed to the constructor and to increment so that neither throws; the first
  // error ends the walk, and the paths gathered until then are still returned.
  for (auto it = fs::recursive_directory_iterator(data / rel, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json")
      out.push_back(fs::relative(it->path(), data).generic_string());
  }
  // Directory iteration has no defined order, so sorting keeps the messages in the same order from
  // run to run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

void CheckPageLists(std::vector<std::string>& errors) {
  std::vector<std::string> ignored;  // loading errors are reported once, by the lint's own pass
  // A prefab that does not load comes back null and is passed over here.
  for (const std::string& p : JsonFiles("prefabs")) {
    if (engine::GameObject* root = engine::SceneLoader::LoadPrefab(p, ignored)) CheckTree(p, *root, errors);
  }
  engine::World& w = engine::World::Get();
  for (const std::string& s : JsonFiles("scenes")) {
    (void)engine::SceneLoader::LoadIntoStaging(s);
    // Each root is checked before the loop below destroys the scene from the back. That loop ends
    // because DestroyImmediate takes the root out of roots, and it leaves the staging scene empty
    // for the next file.
    for (engine::GameObject* root : w.stagingScene().roots) CheckTree(s, *root, errors);
    while (!w.stagingScene().roots.empty()) w.DestroyImmediate(w.stagingScene().roots.back());
  }
}

}  // namespace game
