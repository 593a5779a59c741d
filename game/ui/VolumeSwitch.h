#pragma once
/// The options' Volume button: each press turns every sound down a step (full, three quarters, half, a
/// quarter, silent, then full again), heard at once with the click, and kept beside the save (volume.json).
/// Its label says the volume now.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class VolumeSwitch : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  /// The label in the three languages; {percent} stands for the volume ("75%").
  std::string phrase, phrase_english, phrase_italian;
  std::vector<float> steps{1.0f, 0.75f, 0.5f, 0.25f, 0.0f};  ///< the volumes a press goes through, in order

  /// The next step's volume (after the last, the first); bound to the button's click.
  void Next();
  void OnEnable() override;
  /// Puts the label back when the label's own set-up (created with the options it sits in) wrote over it.
  void Update() override;

 private:
  void Show();
  std::string shown_;
};

}  // namespace game
