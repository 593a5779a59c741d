#pragma once
/// An orthographic camera looking down at the world from its object's position (rotation is ignored).
/// The main camera is the first enabled one. While a FollowCamera is active, the main camera takes its
/// position and orthographic size from it every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Material;

class Camera : public Component {
 public:
  /// Width over height of every view: the world view fills the 16:9 picture.
  static constexpr float kAspect = 16.0f / 9.0f;

  float orthographic_size = 5;              ///< half the visible height, in world units
  Color background_color = Color::Black();  ///< what shows where nothing is drawn
  const Material* image_effect = nullptr;  ///< when set, the rendered image reaches the screen through it

  ~Camera() override;
  /// The first enabled camera, or nullptr.
  static Camera* main();
  /// Copies the rendered image to the screen through material (nullptr: plain copy). Not owned.
  void SetImageEffect(const Material* material) { image_effect = material; }
  const Material* imageEffect() const { return image_effect; }

  /// Half the visible width and height in world units.
  Vector2 HalfExtents() const { return {orthographic_size * kAspect, orthographic_size}; }
  /// The centre of the view in world units.
  Vector2 Centre() const;
  /// Converts between world units and view coordinates in [0, 1] (0, 0 top-left, y down).
  Vector2 WorldToViewport(Vector2 world) const;
  Vector2 ViewportToWorld(Vector2 viewport) const;

  /// Copies the active follow camera's position and size into this camera (done every frame by the render
  /// system and by the follow camera itself, so headless runs see it too).
  void SyncFromFollowCamera();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
