/*
 * Chooses one message for the Text on the same object. Awake asks the game manager whether
 * continuing is refused and only then asks the save system what blocks saving, so one reason is
 * shown at most. ShowContinueRefused writes the refusal again when Continue is pressed. Each
 * message is a set of three texts, from which InLanguage picks.
 */
#include "game/ui/menu/SaveNotice.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/core/save/SaveSystem.h"

namespace game {

PORCELAIN_COMPONENT(SaveNotice) {
  t.Field("read_only", &SaveNotice::read_only);
  t.Field("read_only_english", &SaveNotice::read_only_english);
  t.Field("read_only_italian", &SaveNotice::read_only_italian);
  t.Field("not_saving", &SaveNotice::not_saving);
  t.Field("not_saving_english", &SaveNotice::not_saving_english);
  t.Field("not_saving_italian", &SaveNotice::not_saving_italian);
  t.Field("cannot_continue", &SaveNotice::cannot_continue);
  t.Field("cannot_continue_english", &SaveNotice::cannot_continue_english);
  t.Field("cannot_continue_italian", &SaveNotice::cannot_continue_italian);
  t.Field("pressed_color", &SaveNotice::pressed_color);
}

void SaveNotice::Awake() {
  engine::Text* line = GetComponent<engine::Text>();
  if (!line) return;
  // The saved game first: it is what Continue answers to. A save that cannot be continued is not saved
  // over either, so the line about saving would say less.
  if (!GM().ContinueRefused().empty()) {
    line->SetText(InLanguage(cannot_continue, cannot_continue_english, cannot_continue_italian));
    return;
  }
  switch (SaveSystem::Block()) {
    case SaveBlock::UnusableNotKept: line->SetText(InLanguage(not_saving, not_saving_english, not_saving_italian)); break;
    case SaveBlock::ReadOnlyFolder: line->SetText(InLanguage(read_only, read_only_english, read_only_italian)); break;
    // Clears whatever text the scene gave the line, so no placeholder stays on the screen.
    case SaveBlock::None: line->SetText(""); break;
  }
}

void SaveNotice::ShowContinueRefused() {
  engine::Text* line = GetComponent<engine::Text>();
  if (!line) return;
  line->SetText(InLanguage(cannot_continue, cannot_continue_english, cannot_continue_italian));
  // Awake may have put the same words there already, and then the colour is the only visible
  // answer to the press. Nothing in this class sets it back.
  line->color = pressed_color;
}

}  // namespace game
