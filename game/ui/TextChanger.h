#pragma once
/// Fixed interface labels in the current language (TextChanger), or the platform's play prompt
/// (TextChanger_PC), set once on creation on the object's own text element.
#include <string>

#include "engine/core/Component.h"

namespace game {

class TextChanger : public engine::Component {
 public:
  std::string phrase;
  std::string phrase_english;
  std::string phrase_italian;
  int value = 0;
  void Awake() override;
};

class TextChanger_PC : public engine::Component {
 public:
  std::string phrase;
  std::string phrase_english;
  std::string phrase_italian;
  int value = 0;
  void Awake() override;
};

}  // namespace game
