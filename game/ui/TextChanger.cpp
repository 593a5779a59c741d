#include "game/ui/TextChanger.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(TextChanger) {
  t.Field("phrase", &TextChanger::phrase);
  t.Field("phrase_english", &TextChanger::phrase_english);
  t.Field("phrase_italian", &TextChanger::phrase_italian);
  t.Field("value", &TextChanger::value);
}

PORCELAIN_COMPONENT(TextChanger_PC) {
  t.Field("phrase", &TextChanger_PC::phrase);
  t.Field("phrase_english", &TextChanger_PC::phrase_english);
  t.Field("phrase_italian", &TextChanger_PC::phrase_italian);
  t.Field("value", &TextChanger_PC::value);
}

namespace {

// A language outside the three leaves the label as the scene data wrote it.
void ShowInLanguage(engine::Text& label, const std::string& es, const std::string& en, const std::string& it) {
  switch (GM().language_) {
    case Language::spanish: label.text = es; break;
    case Language::english: label.text = en; break;
    case Language::italian: label.text = it; break;
  }
}

}  // namespace

void TextChanger::Awake() {
  if (engine::Text* label = GetComponent<engine::Text>()) ShowInLanguage(*label, phrase, phrase_english, phrase_italian);
}

void TextChanger_PC::Awake() {
  engine::Text* label = GetComponent<engine::Text>();
  if (!label) return;
  const GameManager& gm = GM();
  switch (gm.plataforma) {
    case platform::android: ShowInLanguage(*label, phrase, phrase_english, phrase_italian); break;
    case platform::windows:
      label->text = gm.controllers_connected ? "Press Button A to Play" : "Press Space to Play";
      break;
    case platform::ios:
    case platform::mac: break;
  }
}

}  // namespace game
