#pragma once
/// The enabled render components, kept by their OnEnable/OnDisable so a frame never searches the scene.
/// Lists keep the order of enabling. Internal to the render module (and its tests).
#include <algorithm>
#include <cstdint>
#include <vector>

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

template <class T>
class ActiveList {
 public:
  void Add(T* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
  }
  void Remove(T* c) { items_.erase(std::remove(items_.begin(), items_.end(), c), items_.end()); }
  const std::vector<T*>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<T*> items_;
};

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
