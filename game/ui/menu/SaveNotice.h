#pragma once
/// The title screen's line about the saved game, on the object's own text: why nothing is saved in this
/// run (the folder is read-only, or a file that cannot be read could not be set aside), or why the saved
/// game cannot be continued. Empty when all is well. The texts are scene data, in the three languages.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class SaveNotice : public engine::Component {
 public:
  std::string read_only, read_only_english, read_only_italian;
  std::string not_saving, not_saving_english, not_saving_italian;
  std::string cannot_continue, cannot_continue_english, cannot_continue_italian;
  /// The colour the line takes when Continue is pressed while the saved game cannot be continued.
  engine::Color pressed_color = engine::Color{0.95f, 0.92f, 0.85f, 1};

  /// Shows the line that applies, or none.
  void Awake() override;
  /// Continue was pressed with a saved game that cannot be continued: the line says so again, brighter.
  void ShowContinueRefused();
};

}  // namespace game
