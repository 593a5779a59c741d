#pragma once
/// Draws the world each frame through the main camera: sorting layers, sprite masks, particles, the light
/// map, post-processing and the camera's image effect, then the interface passes in 1920x1080 reference
/// space, and shows the 16:9 picture letterboxed in the renderer's output.
///
/// The app installs it after opening the window (World::AddSystem); headless runs never make one. Tests
/// and benchmarks give it a software renderer drawing into a surface. It does not own the renderer and
/// must be destroyed (and removed from the world) before the renderer is.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Rect.h"
#include "engine/render/SoftwareBlend.h"
#include "engine/render/TextureHandle.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class Camera;
class RenderContext;
class TextureCache;
class SpriteRenderer;
class ParticleSystem2D;
class PostProcessVolume;
class Material;

class RenderSystem : public WorldSystem {
 public:
  using OverlayPass = std::function<void(RenderContext&)>;
  /// What an overlay pass will draw this frame, told before the world is drawn.
  struct OverlayPlan {
    bool draws = true;       ///< it draws anything at all
    bool covers = false;     ///< it paints every pixel of the picture opaque (a backdrop over the whole screen)
    bool soft_lead = false;  ///< what it draws first is soft (smoke, haze), fit for the world's resolution
  };
  using OverlayPlanner = std::function<OverlayPlan(RenderContext&)>;

  explicit RenderSystem(SDL_Renderer* renderer);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// Draws the frame and presents it (WorldSystem hook).
  void Render() override;
  void OnWorldReset() override;

  /// Draws one frame into the frame picture and copies it to the output, without presenting.
  void RenderFrame();
  /// Presents what RenderFrame drew (skipped by tests that only read pixels).
  void Present();
  /// Whether Render() presents (default true); offscreen users may turn it off.
  void SetPresentEnabled(bool on) { present_ = on; }
  /// The light map is drawn at 1/divisor of the frame's resolution and stretched over it (lights are soft,
  /// so it shows little). Default: 2 on the software renderer, where the lights are most of a frame's
  /// cost, 1 elsewhere. Clamped to 1..4.
  void SetLightMapDivisor(int divisor);
  int lightMapDivisor() const { return light_divisor_; }
  /// New world art (sprites, lights, particles without a picture yet) rasterised on a worker thread and
  /// drawn from the frame it is ready in, instead of stalling the frame that first shows it. Off by
  /// default (tests and tools see every picture in the first frame); the game turns it on.
  void SetBackgroundArt(bool on);
  /// The world (sprites, lights, post-processing) is drawn at 1/divisor of the picture's resolution and
  /// stretched over it; the interface is always drawn at full resolution, so texts stay sharp. 0, the
  /// default, chooses by itself: 2 on the software renderer for a picture taller than 540 pixels, where
  /// every full-screen pass of SDL's blitters costs milliseconds, 1 otherwise. Clamped to 0..4.
  void SetWorldDivisor(int divisor);
  /// The divisor the last frame used.
  int worldDivisor() const { return world_divisor_; }

  /// Adds an interface pass, drawn after the world in ascending order (equal orders in the order added).
  /// Returns an id for RemoveOverlayPass. Passes may not add or remove passes while they run.
  ///
  /// A planner, when given, is asked every frame before the world is drawn, with the context set for the
  /// picture. When the last pass that covers the picture is found, the world and the passes before it are
  /// not drawn (the world's pictures are still asked for, so they are ready when the cover goes), and that
  /// pass leaves out what lies under its cover itself. With the world drawn at a lower resolution and
  /// nothing covering it, the first pass that draws, if it leads with soft pictures, is asked for its
  /// OverlayPart::SoftLead on the world's frame after the world's effects, then for OverlayPart::Rest in
  /// its turn; every other pass is asked for OverlayPart::All (RenderContext::part).
  int AddOverlayPass(OverlayPass pass, int order, OverlayPlanner planner = {});
  void RemoveOverlayPass(int id);
  /// Whether the pass is this system's. Ids are never given twice, by any render system, so a new system
  /// made where an old one was does not pass for it.
  bool HasOverlayPass(int id) const;

  /// Writes the last rendered frame (world and interface, without the letterbox bars) as a PNG. Returns
  /// false, having logged one clear message, when nothing was rendered yet or the file cannot be written.
  [[nodiscard]] bool SaveScreenshot(const std::string& path);
  /// A copy of the last rendered frame as a new ARGB8888 surface the caller frees; nullptr before the first
  /// frame.
  SDL_Surface* CaptureFrame();

  /// The 16:9 picture's place in the output, in output pixels (as of the last frame).
  Rect viewport() const { return viewport_; }
  /// An output pixel position (e.g. a mouse position in renderer pixels) in reference pixels; outside the
  /// picture gives values outside 0..1920 / 0..1080.
  Vector2 OutputToReference(Vector2 output_px) const;

  RenderContext& context() { return *context_; }
  TextureCache& textures() { return *textures_; }
  SDL_Renderer* renderer() const { return renderer_; }

  /// Drops every texture and picture so they are made again on the next frame. Called by itself when SDL
  /// reports that the renderer lost its targets or its device (Direct3D does on mode changes).
  void OnRendererReset();

  /// What the last frame drew.
  struct Stats {
    int sprites = 0;
    int particles = 0;
    int lights = 0;
    int masked_runs = 0;
    int cheap_blends = 0;  ///< large faded or stretched sprites drawn the software renderer's cheaper way
    bool lit = false;
    bool post_processed = false;
    bool covered = false;    ///< a pass covered the picture: the world was not drawn
    bool soft_lead = false;  ///< a pass drew its soft lead on the world's frame
  };
  const Stats& lastStats() const { return stats_; }

 private:
  struct DrawItem {
    int layer;
    int order;
    float y;
    uint64_t serial;
    int mask;  ///< SpriteMaskInteraction as int
    const SpriteRenderer* sprite;
    const ParticleSystem2D* particles;
  };
  /// Where a sprite-sized thing lands in the world's frame: its pixel size and centre, and its scale (for
  /// the flips).
  struct Placement {
    float w, h, cx, cy;
    Vector2 scale;
  };
  struct WorldView {
    float cx = 0, cy = 0, ppu = 1;
    int w = 1, h = 1;
  };

  static int EventWatch(void* self, ::SDL_Event* e);
  bool EnsureTargets(int w, int h, int world_divisor);
  void DestroyTargets();
  TextureHandle MakeTarget(int w, int h);
  void CollectItems();
  void SetView(const Camera& cam);
  void DrawWorld(Camera* cam);
  /// Asks for every picture DrawWorld and the post-processing would draw, without drawing.
  void PrefetchWorld(Camera* cam);
  /// Draws the item, or with draw false only asks for its pictures.
  void DrawItemTo(const DrawItem& item, bool draw = true);
  /// Draws the light map over the frame, or with draw false only asks for the lights' pictures.
  void ApplyLightMap(bool draw = true);
  /// Asks every pass's planner; returns the index of the first pass to draw.
  size_t PlanPasses();
  void RunPass(size_t k);
  bool ItemBounds(const DrawItem& item, float& x0, float& y0, float& x1, float& y1) const;
  Placement Place(const Transform& tr, Vector2 draw_size) const;
  void DrawMaskedRun(size_t begin, size_t end);
  void PrepareMasks();
  void ApplyPostProcessing(const PostProcessVolume& v);
  void ApplyImageEffect(const Material& m);
  void DrawNoise(SDL_Texture* noise, float intensity, unsigned seed);
  SDL_Texture* NoiseTexture(int cell);
  /// What the post-processing pictures were made for: new ones are made when any of it changes.
  struct PostKey {
    int frame_w = 0, frame_h = 0;
    float filter_r = 1, filter_g = 1, filter_b = 1;  ///< the colour filter at the volume's weight
    float vignette = 0;                              ///< intensity at the weight; 0 without a vignette
    float vignette_smoothness = 0;
    float vignette_r = 0, vignette_g = 0, vignette_b = 0;
    float grain = 0;     ///< intensity at the weight; 0 without grain
    int grain_cell = 1;  ///< frame pixels per grain cell
    bool operator==(const PostKey&) const = default;
  };
  SDL_Texture* PostTexture(const PostProcessVolume& v, float weight);
  /// The software renderer's multiply of the frame by the light map (light given) or by the post picture
  /// picked last with lift added (light null), on a copy of the frame in frame_pixels_ that FlushSoftware
  /// writes back. False when the frame or the light map cannot be read: SDL's blend is used instead.
  bool MultiplySoftware(SDL_Texture* light, uint32_t lift);
  /// Writes the frame's copy back before anything else draws on it.
  void FlushSoftware();
  bool ReadTarget(SDL_Texture* target, int w, int h, std::vector<uint32_t>& into);
  /// Works out the grain-free base of the pictures for key; the variants are built after it.
  void BeginPostPictures(const PostKey& key);
  /// Fills post_[k] with the base times grain pattern k; false when the picture cannot be made.
  bool BuildPostVariant(int k);

  SDL_Renderer* renderer_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<RenderContext> context_;
  bool present_ = true;
  bool reset_pending_ = false;
  bool target_error_logged_ = false;
  bool rendered_ = false;

  // The whole 16:9 picture when the world is drawn smaller than it on an accelerated renderer (the
  // interface goes on it); otherwise the world's frame is the picture, or, on the software renderer with a
  // smaller world, the output itself.
  int picture_w_ = 0, picture_h_ = 0;
  TextureHandle picture_;
  SDL_Texture* Picture() const { return picture_ ? picture_.get() : frame_.get(); }
  int world_setting_ = 0;
  int world_divisor_ = 1;
  bool direct_ = false;  ///< the last frame's world was stretched straight into the output, its interface drawn there

  // Pictures the size of the world's frame: the frame itself, a second one for effects that move pixels,
  // the light map, the two mask images and the scratch picture of masked sprites.
  int frame_w_ = 0, frame_h_ = 0;
  TextureHandle frame_;
  TextureHandle swap_;
  TextureHandle light_;
  TextureHandle mask_in_;
  TextureHandle mask_out_;
  TextureHandle scratch_;
  SoftwareBlend blend_;  ///< its scratch is the frame's size, so it goes with the frame's pictures
  bool masks_ready_ = false;
  int light_divisor_ = 1;
  bool software_ = false;

  TextureHandle noise_;
  int noise_cell_ = 0;
  // Colour filter x vignette x grain, multiplied over the frame in one pass. Grain needs a new pattern
  // every frame, so a few are made up front and one is picked at random each frame.
  static constexpr int kPostVariants = 4;
  TextureHandle post_[kPostVariants];
  int post_count_ = 0;   ///< variants built for post_key_
  int post_wanted_ = 0;  ///< variants post_key_ needs
  bool post_keyed_ = false;  ///< post_key_ holds what the pictures are being made for
  int post_last_ = -1;
  uint32_t post_built_frame_ = ~0u;
  PostKey post_key_;
  std::vector<uint32_t> post_base_;    ///< a quarter of the filter x vignette, mirrored into each variant
  std::vector<uint32_t> post_pixels_;  ///< the variant being built
  std::vector<uint32_t> post_grain_;   ///< one grain value per cell of the row being built
  std::vector<uint32_t> post_cpu_[kPostVariants];  ///< the variants' pixels, on the software renderer
  // The software renderer's copy of the frame, and whether it is newer than the frame itself.
  std::vector<uint32_t> frame_pixels_;
  std::vector<uint32_t> light_pixels_;
  bool frame_ahead_ = false;

  Rect viewport_;
  WorldView view_;
  std::vector<DrawItem> items_;
  struct Pass {
    int id, order;
    OverlayPass fn;
    OverlayPlanner planner;
    OverlayPlan plan;
  };
  std::vector<Pass> passes_;
  static inline int next_pass_id_ = 1;
  uint32_t frame_counter_ = 0;
  Stats stats_;
};

}  // namespace engine
