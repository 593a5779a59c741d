/*
 * Loads the dolls' clothing sets from a JSON file and hands them out by key or as a whole list.
 * The first Find or All reads the file, and later calls answer from the same function-local store
 * until Clear empties it. Loading checks each set for missing pieces, an empty key and a repeated
 * key, logs what it finds and keeps the messages for All to pass on. Callers get plain pointers
 * into the store, which stays the owner.
 */
#include "game/rooms/dolls/SO_Prendas.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"

namespace game {

PORCELAIN_RECORD(SO_Prendas) {
  r.Field("key", &SO_Prendas::key);
  r.Field("leftarm", &SO_Prendas::leftarm);
  r.Field("rightarm", &SO_Prendas::rightarm);
  r.Field("chest", &SO_Prendas::chest);
  r.Field("skirt", &SO_Prendas::skirt);
  r.Field("leftfeet", &SO_Prendas::leftfeet);
  r.Field("right_feet", &SO_Prendas::right_feet);
}

namespace {

constexpr const char* kFile = "doll_clothes.json";

struct Sets {
  bool loaded = false;
  std::vector<std::unique_ptr<SO_Prendas>> owned;
  std::vector<const SO_Prendas*> sets;
  std::vector<std::string> errors;
};
Sets& S() {
  static Sets s;
  return s;
}

void LoadOnce() {
  Sets& s = S();
  if (s.loaded) return;
  // Set before the read, so a file that cannot be read is reported once and not tried again on
  // every lookup.
  s.loaded = true;
  nlohmann::json j;
  if (!engine::ReadJsonFile(engine::Paths::DataDir() + "/" + kFile, kFile, j, s.errors)) {
    for (const auto& err : s.errors) engine::Log::Error(err);
    return;
  }
  engine::LoadContext ctx(kFile, &s.errors, nullptr);
  if (!j.is_object() || !j.contains("sets") || !j["sets"].is_array()) {
    ctx.Error("", "{\"sets\": [ {\"key\", \"leftarm\", \"rightarm\", \"chest\", \"skirt\", \"leftfeet\", \"right_feet\"}, ... ]}", j);
  } else {
    const auto& list = j["sets"];
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string p = "/sets/" + std::to_string(i);
      auto set = std::make_unique<SO_Prendas>();
      engine::FieldCodec<SO_Prendas>::Load(list[i], *set, ctx, p, {});
      // A doll dresses in every piece of the set it draws: a piece left out would leave it half drawn.
      const std::pair<const char*, const engine::Sprite*> pieces[] = {
          {"leftarm", set->leftarm}, {"rightarm", set->rightarm}, {"chest", set->chest},
          {"skirt", set->skirt},     {"leftfeet", set->leftfeet}, {"right_feet", set->right_feet}};
      for (const auto& [name, sprite] : pieces)
        if (!sprite) ctx.Fail(p + "/" + name, "the set \"" + set->key + "\" has no " + name + " sprite");
      if (set->key.empty()) ctx.Fail(p + "/key", "a clothing set needs a key the dolls name it by");
      // Only the sets already listed are compared, so of two sets with one key the second gets the
      // message, and Find returns the first.
      for (const SO_Prendas* other : s.sets)
        if (!set->key.empty() && other->key == set->key) ctx.Fail(p + "/key", "the key \"" + set->key + "\" is used twice");
      s.sets.push_back(set.get());
      // The unique_ptr keeps the set's address fixed while both vectors grow, so the pointer
      // listed above stays valid.
      s.owned.push_back(std::move(set));
    }
  }
  for (const auto& err : s.errors) engine::Log::Error(err);
}

}  // namespace

const SO_Prendas* PrendasCatalogue::Find(const std::string& key, std::string& error) {
  LoadOnce();
  for (const SO_Prendas* set : S().sets)
    if (set->key == key) return set;
  error = std::string("no clothing set \"") + key + "\" in " + kFile;
  return nullptr;
}

const std::vector<const SO_Prendas*>& PrendasCatalogue::All(std::vector<std::string>* errors) {
  LoadOnce();
  if (errors) errors->insert(errors->end(), S().errors.begin(), S().errors.end());
  return S().sets;
}

// Frees every set: pointers obtained earlier from Find or All must not be used afterwards. The
// next lookup reads the file again.
void PrendasCatalogue::Clear() { S() = Sets{}; }

}  // namespace game
