#pragma once
/// Marks the camera as taking post-processing. The frame gets the effects of the enabled
/// PostProcessVolume only while a layer and a volume are both enabled; the options switch both off.
#include "engine/core/Component.h"

namespace engine {

class PostProcessLayer : public Component {
 public:
  ~PostProcessLayer() override;
  /// True when some layer is enabled this frame.
  static bool AnyEnabled();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
