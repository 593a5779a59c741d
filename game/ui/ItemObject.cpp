#include "game/ui/ItemObject.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"

namespace game {

PORCELAIN_COMPONENT(ItemObject) {
  t.Field("img", &ItemObject::img);
  t.Field("text", &ItemObject::text);
}

void ItemObject::SetItem(const SO_Item* item_data) {
  if (!item_data) return;
  if (engine::Image* i = img.get()) i->sprite = item_data->image;
  engine::Text* label = text.get();
  if (!label) return;
  // A language outside the three leaves the name as it was.
  switch (GM().language_) {
    case Language::spanish: label->text = item_data->n_esp; break;
    case Language::english: label->text = item_data->n_eng; break;
    case Language::italian: label->text = item_data->n_ita; break;
  }
}

}  // namespace game
