#pragma once
/// The enabled render components, kept by their OnEnable/OnDisable so a frame never searches the scene.
/// Lists keep the order of enabling. Internal to the render module (and its tests).
#include <cstdint>

#include "engine/core/ActiveList.h"

namespace engine {

class SpriteRenderer;
class SpriteMask;
class Light2D;
class LightingSettings;
class ParticleSystem2D;
class Camera;
class FollowCamera;
class PostProcessLayer;
class PostProcessVolume;

struct RenderLists {
  static inline ActiveList<SpriteRenderer> sprites;
  static inline ActiveList<SpriteMask> masks;
  static inline ActiveList<Light2D> lights;
  static inline ActiveList<LightingSettings> lighting;
  static inline ActiveList<ParticleSystem2D> particles;
  static inline ActiveList<Camera> cameras;
  static inline ActiveList<FollowCamera> follow_cameras;
  static inline ActiveList<PostProcessLayer> post_layers;
  static inline ActiveList<PostProcessVolume> post_volumes;
  /// Creation serials of renderers and particle systems: the last tie-break of the draw order.
  static inline uint64_t next_serial = 1;
};

}  // namespace engine
