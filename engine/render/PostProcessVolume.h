#pragma once
/// The look of the frame while post-processing is on: vignette, film grain and a colour grade. Only has an
/// effect while a PostProcessLayer is enabled too. The first enabled volume is the one in force.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PostProcessVolume : public Component {
 public:
  float weight = 1;  ///< 0..1, scales every effect

  bool vignette = true;
  float vignette_intensity = 0.45f;   ///< darkness at the corners, 0..1
  float vignette_smoothness = 0.5f;   ///< 0 (hard edge) .. 1 (gradual from the centre)
  Color vignette_color = Color::Black();

  bool grain = true;
  float grain_intensity = 0.08f;  ///< 0..1: the darkest a grain speck gets (it is multiplied in)
  int grain_size = 1;             ///< grain cell size in 1280x720 pixels (1..4)

  bool color_grading = true;
  Color color_filter{0.95f, 0.9f, 0.92f, 1};  ///< multiplied with the image
  Color color_lift{0, 0, 0, 1};               ///< added afterwards (lifts the blacks); costs a pass when set

  ~PostProcessVolume() override;
  /// The volume in force (needs an enabled layer too), or nullptr when post-processing is off.
  static const PostProcessVolume* Current();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
