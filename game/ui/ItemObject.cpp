/*
 * Fills the slot's picture and label from an item, picking the language during the call, so a
 * later language change needs another SetItem.
 */
#include "game/ui/ItemObject.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/InLanguage.h"
#include "game/core/SO_Item.h"

namespace game {

PORCELAIN_COMPONENT(ItemObject) {
  t.Field("img", &ItemObject::img);
  t.Field("text", &ItemObject::text);
}

void ItemObject::SetItem(const SO_Item* item_data) {
  // A null item leaves the slot's previous contents showing.
  if (!item_data) return;
  if (engine::Image* i = img.get()) i->sprite = item_data->image;
  if (engine::Text* label = text.get()) label->text = InLanguage(item_data->n_esp, item_data->n_eng, item_data->n_ita);
}

}  // namespace game
