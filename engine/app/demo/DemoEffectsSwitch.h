#pragma once
/// Switches post-processing on and off the way the options do: the camera's PostProcessLayer and the
/// PostProcessVolume together. The post-processing components have no bindable switch of their own, so a
/// Toggle's on_value_changed calls SetActiveEffects here with "$value". A toggle loaded already off reports
/// nothing, so with `toggle` set, Start applies the toggle's state once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class PostProcessLayer;
class PostProcessVolume;
class Toggle;

class DemoEffectsSwitch : public Component {
 public:
  // ---- scene data
  Ref<PostProcessLayer> layer;    ///< may be empty
  Ref<PostProcessVolume> volume;  ///< may be empty
  Ref<Toggle> toggle;             ///< optional: whose state Start applies

  /// Enables (or disables) the layer and the volume; a missing one is skipped. Bindable.
  void SetActiveEffects(bool on);
  /// True while both the layer and the volume are set, enabled and on active objects.
  bool effectsActive() const;

  void Start() override;
};

}  // namespace engine
