#pragma once
/// Small components that adapt each scene, when it starts, to the platform of the build and to the
/// player's visual options: platform objects and hooks, the first selected control, post-processing,
/// decorative animations, the camera zoom and a full-screen image effect.
#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace engine {
class Animator;
class EventSystem;
class FollowCamera;
class Material;
class PostProcessLayer;
class PostProcessVolume;
}  // namespace engine

namespace game {

/// Runs the hook of the build's platform on creation.
class MultiplatformEvent : public engine::Component {
 public:
  engine::EventHook isAndroid, isiOS, isWindows, isMacOS;
  void Awake() override;
};

/// On desktop builds (windows, mac): shows pc_, and runs notController when no game controller is listed.
class init_config : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pc_;
  engine::EventHook notController;
  void Start() override;
};

/// On android no control starts highlighted; elsewhere the scene's first selected control stays.
class EventSystemController : public engine::Component {
 public:
  engine::Ref<engine::EventSystem> sys;
  void Start() override;
  void SetSys();
};

/// Enables or disables the post-processing layer and volume from the option.
class PostProccesingActivator : public engine::Component {
 public:
  engine::Ref<engine::PostProcessLayer> layer;
  engine::Ref<engine::PostProcessVolume> vol;
  void Start() override;
  void ActivePProcess();
};

/// Stills the object's animator when ProgressFlag::animations_option is off; looked at on creation only.
class UnactiveAnimations : public engine::Component {
 public:
  void Awake() override;
};

/// Registers the object's follow camera with the game manager and restores the zoom
/// (ProgressFlag::camera_zoomed_in: 3.5, else 4).
class CameraFollow : public engine::Component {
 public:
  void Awake() override;
};

/// Copies each rendered frame to the screen through a material.
class CameraEffects : public engine::Component {
 public:
  const engine::Material* shader_effect = nullptr;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
