#pragma once
/// An item's data asset: names in three languages, its catalogue index and its picture. The catalogue
/// (data/items.json) is read once; items are shared, never changed, and compared by identity.
#include <string>

#include "engine/data/FieldCodec.h"

namespace engine {
class Sprite;
}

namespace game {

struct SO_Item {
  std::string key;    ///< the name data uses to refer to the item ("lipstick")
  std::string n_esp;  ///< Spanish name
  std::string n_eng;  ///< English name
  std::string n_ita;  ///< Italian name
  int index = 0;      ///< position in the catalogue; saves store this number
  const engine::Sprite* image = nullptr;
};

class ItemCatalogue {
 public:
  /// The item with that key, loading data/items.json on first use; nullptr and why when there is none.
  static const SO_Item* Find(const std::string& key, std::string& error);
  /// Every item of data/items.json in file order; errors (file, JSON path) go to errors.
  static const std::vector<const SO_Item*>& All(std::vector<std::string>* errors = nullptr);
  /// Forgets the catalogue (tests that switch data folders).
  static void Clear();
};

}  // namespace game

template <>
struct engine::AssetLoader<game::SO_Item> {
  static const game::SO_Item* Load(const std::string& key, std::string& error) {
    return game::ItemCatalogue::Find(key, error);
  }
};
