#pragma once
/// A doll whose head follows Alma across the room: its head renderer shows looks[0] while she is to the
/// doll's left, looks[1] while she is roughly in front of it, looks[2] while she is to its right. A turn
/// is a dry porcelain click (`audio`, when set), never a lunge; she must move a little past a boundary
/// before the head turns back, so it does not twitch when she stands on one. With the decorative
/// animations switched off (ProgressFlag::animations_option) the head stays as the scene has it.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace game {

class WatchesHer : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> head;
  std::vector<const engine::Sprite*> looks;  ///< left, front, right; not owned
  float front_half_width = 1.2f;             ///< world units either side of the doll counted as in front
  float hysteresis = 0.3f;                   ///< world units she must pass a boundary by before it turns
  engine::Ref<engine::AudioSource> audio;    ///< the click of a turn (optional)

  /// The look shown now: 0 left, 1 front, 2 right.
  int Looking() const { return looking_; }

  void Start() override;
  void LateUpdate() override;

 private:
  int looking_ = 1;
  bool still_ = false;
};

}  // namespace game
