#pragma once
/// Rasterised sprites for one SDL renderer. A sprite is rasterised at the pixel size it is drawn at, so
/// most draws copy pixels one to one; a sprite drawn at a size within a few percent of an existing picture
/// reuses it scaled. A sprite that already has a picture gets one at a new size only once it has been drawn
/// at about that size for kSettleFrames (a quarter of a second at 60 frames a second): while its size is
/// moving (a zoom, the smoke of a room change growing over the screen) the nearest picture is stretched,
/// since a large SVG takes a hundred milliseconds or more to rasterise. Extra sizes unused for a while are
/// freed, so a resized window or a new zoom level leaves no garbage; each sprite keeps its last picture while
/// the pictures fit in a memory budget, so art seen in every room (the interface, the smoke) is not
/// rasterised again at each visit. Owned by the render system; must be destroyed before its renderer.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/TextureHandle.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Sprite;

class TextureCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  ///< every pixel fully opaque: may be copied without blending
    explicit operator bool() const { return texture != nullptr; }
  };
  /// Exact: rasterise at the size asked (within a few percent); Loose: any picture within half to twice the
  /// size will do (particles, whose size changes every frame).
  enum class Fit { Exact, Loose };
  /// Now: a sprite with no picture is rasterised at once (the interface, masks). Later: with background
  /// rasterisation on, a sprite with no picture yet is rasterised on the cache's worker thread and left
  /// undrawn until the frame its picture is ready in, so a room full of new art is made while the smoke
  /// covers its entry instead of in one frame that stalls it. Without it, Later is Now.
  enum class Need { Now, Later };

  /// Not owned; must outlive the cache.
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// A picture of sprite for drawing at about pixel_w x pixel_h (target pixels). Empty when the file
  /// cannot be rasterised (logged once per sprite).
  Texture Get(const Sprite& sprite, float pixel_w, float pixel_h, Fit fit = Fit::Exact, Need need = Need::Now);
  /// The sprite's picture with its alpha already multiplied by alpha/255, for a picture shown at a steady
  /// transparency (a veil of smoke over the menu): drawn without alpha modulation, it takes the software
  /// renderer's fast blending path, several times cheaper. Empty until the same size and alpha have been
  /// asked for kSettleFrames in a row (an animated fade never makes one), or when there is none yet; the
  /// caller then draws the plain picture with alpha modulation.
  Texture Faded(const Sprite& sprite, float pixel_w, float pixel_h, uint8_t alpha);
  /// The sprite's opaque area as white (alpha 0 or 1 by cutoff in 0..1), for masks.
  Texture Silhouette(const Sprite& sprite, float pixel_w, float pixel_h, float cutoff);

  /// Called once per frame: resets the per-frame rasterisation budget and frees long-unused pictures.
  void EndFrame();
  /// Frees every picture.
  void Clear();
  /// How many new pictures may be made per frame for sprites that already have one at another size (zoom
  /// changes spread their work over frames); sprites with none are always rasterised.
  void SetRasterBudget(int per_frame) { budget_per_frame_ = per_frame; }
  /// Starts (or stops, waiting for the picture in hand) the worker thread that makes Need::Later pictures.
  /// Off by default, so tests and tools draw every picture in the frame that asks for it.
  void SetBackgroundRasterisation(bool on);
  /// Bytes of pictures that may stay while unused (each sprite's last one); beyond it the longest unused
  /// go first. Default 192 MiB.
  void SetMemoryBudget(size_t bytes) { memory_budget_ = bytes; }
  /// Bytes held by every picture.
  size_t bytes() const { return bytes_; }
  /// Frames a new size must be drawn before a sprite that has a picture gets one at that size.
  static constexpr uint64_t kSettleFrames = 15;

  size_t textureCount() const;
  /// Pictures made since the cache was created.
  uint64_t rasterisations() const { return rasterisations_; }
  SDL_Renderer* renderer() const { return renderer_; }

  /// Rasterises a sprite to a new RGBA32 surface of about w x h pixels (PNGs keep their own size); nullptr
  /// with SDL_image's reason when it cannot. The caller frees the surface.
  static SDL_Surface* Rasterise(const Sprite& sprite, int w, int h);

 private:
  struct Variant {
    TextureHandle texture;
    int w = 0, h = 0;
    float asked_w = 0, asked_h = 0;  ///< the size it was made for (an SVG keeps its aspect, so w x h may differ)
    uint64_t last_used = 0;
    int cutoff = -1;  ///< -1 for the picture itself, 0..255 for a silhouette, 256 + alpha for a faded one
    bool opaque = false;
  };
  /// A size a sprite has been asked at, without a picture of its own yet: since when, and last when.
  struct Pending {
    float w = 0, h = 0;
    int cutoff = -1;
    uint64_t first = 0, last = 0;
  };
  struct Entry {
    std::vector<Variant> variants;
    Pending pending[4];
    bool failed = false;
  };
  /// Whether the size has been asked for long enough to be rasterised (notes the request either way).
  bool Settled(Entry& e, float pw, float ph, int cutoff);
  /// s stretched to w x h when the rasteriser kept an SVG's aspect and it is drawn at another (frees s).
  static SDL_Surface* Fitted(const Sprite& sprite, SDL_Surface* s, int w, int h);
  /// Destroys the picture; returns the position after it.
  std::vector<Variant>::iterator Free(std::vector<Variant>& variants, std::vector<Variant>::iterator it);
  Texture Lookup(const Sprite& sprite, float pixel_w, float pixel_h, Fit fit, int cutoff, Need need);
  /// A rasterised picture ready for upload (surface nullptr and error set when it failed). Thread-safe.
  struct Prepared {
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    std::string error;
  };
  /// cached: read from and keep in the ArtCache (the worker only: reading a large PNG takes tens of
  /// milliseconds, which the main thread must not spend).
  static Prepared Prepare(const Sprite& sprite, int w, int h, int cutoff, bool cached);
  /// A picture that takes this long to rasterise is kept in the ArtCache.
  static constexpr double kSlowRasterMs = 15;
  /// Makes the texture of a prepared picture (main thread); frees the surface.
  bool Upload(const Sprite& sprite, Entry& e, Prepared& p, int cutoff, Variant& out);
  bool Make(const Sprite& sprite, Entry& e, int w, int h, int cutoff, Variant& out);

  struct Job {
    const Sprite* sprite = nullptr;
    int w = 0, h = 0;
    float asked_w = 0, asked_h = 0;
    bool done = false;  ///< under mutex_
    Prepared result;    ///< under mutex_ until done
  };
  /// The picture the worker made for sprite, once it is ready (queues it the first time); waiting is set
  /// while it is not.
  bool FromBackground(const Sprite& sprite, Entry& e, float pw, float ph, Variant& out, bool& waiting);
  void WorkerLoop();
  void StopWorker();

  SDL_Renderer* renderer_;
  bool linear_ = true;
  int max_size_ = 4096;
  std::unordered_map<const Sprite*, Entry> entries_;
  uint64_t frame_ = 1;
  int budget_per_frame_ = 12;
  int budget_left_ = 12;

  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;                                          ///< under mutex_
  std::deque<Job*> queue_;                                     ///< under mutex_
  std::unordered_map<const Sprite*, std::unique_ptr<Job>> jobs_;  ///< under mutex_
  uint64_t rasterisations_ = 0;
  size_t bytes_ = 0;
  size_t memory_budget_ = size_t{192} << 20;
};

}  // namespace engine
