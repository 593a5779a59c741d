/*
 * Reads items.json from the data directory on the first lookup and keeps the result in one
 * catalogue shared by the whole program, from which items are found by key or listed in file
 * order. The catalogue owns the items, and callers receive plain pointers that stay valid until
 * Clear. Problems in the data are gathered as texts, which All can hand on.
 */
#include "game/core/SO_Item.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonFile.h"
#include "engine/render/Sprite.h"

namespace game {
namespace {

// owned keeps the items alive while items lists the same objects for callers. Each item has its
// own allocation, so its address holds as the vectors grow.
struct Catalogue {
  bool loaded = false;
  std::vector<std::unique_ptr<SO_Item>> owned;
  std::vector<const SO_Item*> items;
  std::vector<std::string> errors;
};
Catalogue& C() {
  static Catalogue c;
  return c;
}

void LoadOnce() {
  Catalogue& c = C();
  if (c.loaded) return;
  // Set before reading, so a missing or broken file is not read again on every lookup; the
  // catalogue then stays empty until Clear.
  c.loaded = true;
  const std::string rel = "items.json";
  const std::string file = engine::Paths::DataDir() + "/" + rel;
  nlohmann::json j;
  if (!engine::ReadJsonFile(file, rel, j, c.errors)) {
    for (const auto& err : c.errors) engine::Log::Error(err);
    return;
  }
  engine::LoadContext ctx(rel, &c.errors, nullptr);
  if (!j.is_object() || !j.contains("items") || !j["items"].is_array()) {
    ctx.Error("", "{\"items\": [ {\"key\", \"n_esp\", \"n_eng\", \"n_ita\", \"index\", \"image\"}, ... ]}", j);
    return;
  }
  const auto& list = j["items"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string p = "/items/" + std::to_string(i);
    const auto& e = list[i];
    if (!e.is_object()) {
      ctx.Error(p, "an item {\"key\", \"n_esp\", \"n_eng\", \"n_ita\", \"index\", \"image\"}", e);
      continue;
    }
    auto item = std::make_unique<SO_Item>();
    // A field absent from the entry keeps the default of SO_Item, and an unknown one is reported.
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string k = it.key(), fp = p + "/" + k;
      if (k == "key") engine::FieldCodec<std::string>::Load(it.value(), item->key, ctx, fp, {});
      else if (k == "n_esp") engine::FieldCodec<std::string>::Load(it.value(), item->n_esp, ctx, fp, {});
      else if (k == "n_eng") engine::FieldCodec<std::string>::Load(it.value(), item->n_eng, ctx, fp, {});
      else if (k == "n_ita") engine::FieldCodec<std::string>::Load(it.value(), item->n_ita, ctx, fp, {});
      else if (k == "index") engine::FieldCodec<int>::Load(it.value(), item->index, ctx, fp, {});
      else if (k == "image") engine::FieldCodec<const engine::Sprite*>::Load(it.value(), item->image, ctx, fp, {});
      else ctx.Fail(fp, "unknown field \"" + k + "\" of an item");
    }
    // Saves store catalogue positions: an item out of place would turn into another item on loading.
    if (item->index != static_cast<int>(i))
      ctx.Fail(p + "/index", "item \"" + item->key + "\" stands at position " + std::to_string(i) +
                                 " but says index " + std::to_string(item->index));
    // Runs before this item is added, so it cannot match itself. Both duplicates stay listed, and
    // Find returns the earlier one.
    for (const SO_Item* other : c.items)
      if (other->key == item->key) ctx.Fail(p + "/key", "the key \"" + item->key + "\" is used twice");
    c.items.push_back(item.get());
    c.owned.push_back(std::move(item));
  }
  for (const auto& err : c.errors) engine::Log::Error(err);
}

}  // namespace

// Writes error only when the key is not found; otherwise the caller's text is left as it was.
const SO_Item* ItemCatalogue::Find(const std::string& key, std::string& error) {
  LoadOnce();
  for (const SO_Item* i : C().items)
    if (i->key == key) return i;
  error = "no item \"" + key + "\" in the catalogue (data/items.json)";
  return nullptr;
}

// Appends to errors without clearing it, so asking twice with the same vector repeats the texts.
const std::vector<const SO_Item*>& ItemCatalogue::All(std::vector<std::string>* errors) {
  LoadOnce();
  if (errors) errors->insert(errors->end(), C().errors.begin(), C().errors.end());
  return C().items;
}

// Destroys the items, so pointers obtained earlier must no longer be used; the next lookup reads
// the file again.
void ItemCatalogue::Clear() { C() = Catalogue{}; }

}  // namespace game
