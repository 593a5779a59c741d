#pragma once
/// One inventory slot: the item's picture and its name in the current language.
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct SO_Item;

class ItemObject : public engine::Component {
 public:
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Text> text;

  void SetItem(const SO_Item* item_data);
};

}  // namespace game
