#pragma once
/// A clothing set of the Tea Salon's dolls: one sprite for each piece a doll wears. The sets are data
/// (data/doll_clothes.json), read once, shared and never changed; a doll names the sets it may draw from by
/// their keys.
#include <string>
#include <vector>

#include "engine/data/FieldCodec.h"

namespace engine {
class Sprite;
}

namespace game {

struct SO_Prendas {
  std::string key;  ///< the name dolls use to refer to the set ("rose")
  const engine::Sprite* leftarm = nullptr;
  const engine::Sprite* rightarm = nullptr;
  const engine::Sprite* chest = nullptr;
  const engine::Sprite* skirt = nullptr;
  const engine::Sprite* leftfeet = nullptr;
  const engine::Sprite* right_feet = nullptr;
};

class PrendasCatalogue {
 public:
  /// The set with that key, reading data/doll_clothes.json on first use; nullptr and why when there is none.
  static const SO_Prendas* Find(const std::string& key, std::string& error);
  /// Every set in file order; the file's faults (file, JSON path, what was expected) go to errors.
  static const std::vector<const SO_Prendas*>& All(std::vector<std::string>* errors = nullptr);
  /// Forgets the sets (tests that switch data folders).
  static void Clear();
};

}  // namespace game

template <>
struct engine::AssetLoader<game::SO_Prendas> {
  static const game::SO_Prendas* Load(const std::string& key, std::string& error) {
    return game::PrendasCatalogue::Find(key, error);
  }
};
