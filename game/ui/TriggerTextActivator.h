#pragma once
/// A narration that plays when the player first walks into its area: once per room visit, or once per
/// saved game with only_one (progress flag index).
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class UI_Level;

class TriggerTextActivator : public engine::Component {
 public:
  engine::Ref<UI_Level> ui;
  std::vector<std::string> sentences_esp;
  std::vector<std::string> sentences_english;
  std::vector<std::string> sentences_it;
  std::vector<std::string> current_list;
  bool triggered = false;
  int index = 0;
  float time_let = 0.02f;
  float time_sentence = 2;
  bool only_one = false;
  int cont = 0;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
