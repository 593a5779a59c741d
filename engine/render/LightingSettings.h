#pragma once
/// Makes its scene dark: the world is drawn multiplied by (ambient + the sum of every Light2D), clamped
/// at white. Without an enabled LightingSettings the scene is unlit and fully bright. When several are
/// enabled the first one enabled wins.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LightingSettings : public Component {
 public:
  Color ambient{0.08f, 0.07f, 0.10f, 1};  ///< the darkness where no light reaches (alpha ignored)

  ~LightingSettings() override;
  /// The settings in force this frame, or nullptr for an unlit scene.
  static const LightingSettings* Current();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
