/*
 * Both components write to the Text on their own object once, in Awake, so a later change of
 * language or controllers does not update the label from here. TextChanger picks by language
 * alone, while TextChanger_PC switches on the platform first and uses its phrases only on Android.
 */
#include "game/ui/TextChanger.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"

namespace game {

PORCELAIN_COMPONENT(TextChanger) {
  t.Field("phrase", &TextChanger::phrase, "the label in Spanish");
  t.Field("phrase_english", &TextChanger::phrase_english, "the label in English");
  t.Field("phrase_italian", &TextChanger::phrase_italian, "the label in Italian");
  t.Field("value", &TextChanger::value, "not read (kept as the data gives it)");
}

PORCELAIN_COMPONENT(TextChanger_PC) {
  t.Field("phrase", &TextChanger_PC::phrase);
  t.Field("phrase_english", &TextChanger_PC::phrase_english);
  t.Field("phrase_italian", &TextChanger_PC::phrase_italian);
  t.Field("value", &TextChanger_PC::value);
}

void TextChanger::Awake() {
  if (engine::Text* label = GetComponent<engine::Text>())
    label->text = InLanguage(phrase, phrase_english, phrase_italian);
}

void TextChanger_PC::Awake() {
  engine::Text* label = GetComponent<engine::Text>();
  if (!label) return;
  const GameManager& gm = GM();
  switch (gm.plataforma) {
    case platform::android: label->text = InLanguage(phrase, phrase_english, phrase_italian); break;
    case platform::windows:
    case platform::mac:
      // Desktop ignores the three phrases: with controllers_connected true the label reads "Press
      // Button A to Play", otherwise the Space prompt.
      label->text = gm.controllers_connected ? "Press Button A to Play" : "Press Space to Play";
      break;
    // The label keeps the text it already had.
    case platform::ios: break;
  }
}

}  // namespace game
