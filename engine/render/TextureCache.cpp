#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
constexpr size_t kMaxVariants = 4;
// Pictures unused this many frames are freed (about ten seconds at 60 frames per second).
constexpr uint64_t kIdleFrames = 600;
constexpr float kExactTolerance = 1.06f;

float Ratio(float a, float b) {
  if (a <= 0 || b <= 0) return 1e9f;
  return a > b ? a / b : b / a;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    // The software renderer's filtered scaling goes through temporary surfaces on every draw; nearest
    // scaling blits directly, and most draws are one to one anyway.
    linear_ = !(info.flags & SDL_RENDERER_SOFTWARE) && std::strcmp(info.name, "software") != 0;
    if (info.max_texture_width > 0) max_size_ = std::min(max_size_, info.max_texture_width);
    if (info.max_texture_height > 0) max_size_ = std::min(max_size_, info.max_texture_height);
  }
}

TextureCache::~TextureCache() {
  StopWorker();
  Clear();
}

void TextureCache::Clear() {
  entries_.clear();  // the variants' handles free their textures
  bytes_ = 0;
}

std::vector<TextureCache::Variant>::iterator TextureCache::Free(std::vector<Variant>& variants,
                                                               std::vector<Variant>::iterator it) {
  bytes_ -= static_cast<size_t>(it->w) * static_cast<size_t>(it->h) * 4;
  return variants.erase(it);
}

bool TextureCache::Settled(Entry& e, float pw, float ph, int cutoff) {
  Pending* slot = nullptr;
  for (Pending& p : e.pending) {
    // The same size as when first asked (not as last frame: a size creeping a little every frame is moving).
    if (p.last != 0 && p.cutoff == cutoff && p.last + 1 >= frame_ && Ratio(p.w, pw) <= kExactTolerance &&
        Ratio(p.h, ph) <= kExactTolerance) {
      slot = &p;
      break;
    }
  }
  if (!slot) {
    slot = &e.pending[0];
    for (Pending& p : e.pending)
      if (p.last < slot->last) slot = &p;
    *slot = Pending{pw, ph, cutoff, frame_, frame_};
  }
  slot->last = frame_;
  // Once its picture exists the size is no longer asked for here, and the slot ages out.
  return frame_ - slot->first >= kSettleFrames;
}

size_t TextureCache::textureCount() const {
  size_t n = 0;
  for (const auto& [sprite, e] : entries_) n += e.variants.size();
  return n;
}

SDL_Surface* TextureCache::Rasterise(const Sprite& sprite, int w, int h) {
  const auto& bytes = sprite.bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = sprite.format() == Sprite::Format::Svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadTyped_RW(rw, 0, "PNG");
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

SDL_Surface* TextureCache::Fitted(const Sprite& sprite, SDL_Surface* s, int w, int h) {
  if (!s || sprite.format() != Sprite::Format::Svg || (std::abs(s->w - w) <= 1 && std::abs(s->h - h) <= 1)) return s;
  // Drawn at another aspect than its own (a stretched picture): the rasteriser keeps the aspect, so the
  // stretch is done here, once, and every draw is then a one-to-one copy instead of a scaled blit.
  if (SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
    if (SDL_SoftStretchLinear(s, nullptr, fitted, nullptr) == 0) {
      SDL_FreeSurface(s);
      return fitted;
    }
    SDL_FreeSurface(fitted);
  }
  return s;
}

TextureCache::Prepared TextureCache::Prepare(const Sprite& sprite, int w, int h, int cutoff, bool cached) {
  Prepared p;
  // On the worker, a large picture comes from the art cache when an earlier run made it; one slow to
  // rasterise is kept there for the next run (a simple one rasterises faster than its PNG decodes).
  const bool kept = cached && ArtCache::Keeps(sprite, w, h);
  SDL_Surface* s = kept ? ArtCache::Load(sprite, w, h) : nullptr;
  if (!s) {
    const uint64_t t0 = SDL_GetPerformanceCounter();
    s = Fitted(sprite, Rasterise(sprite, w, h), w, h);
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    if (s && kept && ms >= kSlowRasterMs) ArtCache::Store(sprite, w, h, s);
  }
  if (!s) {
    p.error = std::string("cannot rasterise sprite \"") + sprite.key() + "\": " + IMG_GetError();
    return p;
  }
  bool opaque = true;
  if (cutoff < 0 && SDL_LockSurface(s) == 0) {
    for (int y = 0; y < s->h && opaque; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x)
        if (row[x * 4 + 3] != 255) {
          opaque = false;
          break;
        }
    }
    SDL_UnlockSurface(s);
  }
  if (cutoff >= 0 && SDL_LockSurface(s) == 0) {
    // White where the mask is opaque enough, clear elsewhere: masks are hard-edged.
    for (int y = 0; y < s->h; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        Uint8* px = row + x * 4;
        const Uint8 a = px[3] >= cutoff && px[3] > 0 ? 255 : 0;
        px[0] = px[1] = px[2] = 255;
        px[3] = a;
      }
    }
    SDL_UnlockSurface(s);
  }
  // The frame pictures are ARGB8888; textures of the same layout blit without a per-pixel swizzle.
  p.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!p.surface) p.error = std::string("cannot convert sprite \"") + sprite.key() + "\": " + SDL_GetError();
  p.opaque = opaque && cutoff < 0;
  return p;
}

bool TextureCache::Upload(const Sprite& sprite, Entry& e, Prepared& p, int cutoff, Variant& out) {
  if (!p.surface) {
    e.failed = true;
    Log::Error(p.error);
    return false;
  }
  // On the software renderer a picture is a streaming texture: its pixels are the texture's own surface
  // there (as a static one's are), which SoftwareBlend reads to fade, tint or stretch it cheaply.
  SDL_Texture* t = nullptr;
  if (!linear_ && p.surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, p.surface->w, p.surface->h);
    if (t && SDL_UpdateTexture(t, nullptr, p.surface->pixels, p.surface->pitch) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (!t) t = SDL_CreateTextureFromSurface(renderer_, p.surface);
  out.w = p.surface->w;
  out.h = p.surface->h;
  out.opaque = p.opaque;
  SDL_FreeSurface(p.surface);
  p.surface = nullptr;
  if (!t) {
    e.failed = true;
    Log::Error("cannot make a texture for sprite \"" + sprite.key() + "\": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  out.texture.Reset(t);
  bytes_ += static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 4;
  out.cutoff = cutoff;
  out.last_used = frame_;
  ++rasterisations_;
  return true;
}

bool TextureCache::Make(const Sprite& sprite, Entry& e, int w, int h, int cutoff, Variant& out) {
  w = std::clamp(w, 1, max_size_);
  h = std::clamp(h, 1, max_size_);
  Prepared p = Prepare(sprite, w, h, cutoff, /*cached=*/false);
  return Upload(sprite, e, p, cutoff, out);
}

// ---------------------------------------------------------------- background rasterisation

void TextureCache::SetBackgroundRasterisation(bool on) {
  if (on == static_cast<bool>(worker_.joinable())) return;
  if (on) {
    stop_ = false;
    worker_ = std::thread([this] { WorkerLoop(); });
  } else {
    StopWorker();
  }
}

void TextureCache::StopWorker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  for (auto& [sprite, job] : jobs_)
    if (job->result.surface) SDL_FreeSurface(job->result.surface);
  jobs_.clear();
  queue_.clear();
}

void TextureCache::WorkerLoop() {
  for (;;) {
    Job* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    // Only the sprite's bytes (which never change) and the job are touched here; SDL_image's rasteriser
    // and SDL's surface calls keep no shared state.
    Prepared p = Prepare(*job->sprite, job->w, job->h, -1, /*cached=*/true);
    std::lock_guard<std::mutex> lock(mutex_);
    job->result = p;
    job->done = true;
  }
}

bool TextureCache::FromBackground(const Sprite& sprite, Entry& e, float pw, float ph, Variant& out, bool& waiting) {
  waiting = false;
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = jobs_.find(&sprite);
  if (it == jobs_.end()) {
    auto job = std::make_unique<Job>();
    job->sprite = &sprite;
    job->w = std::clamp(static_cast<int>(std::lround(pw)), 1, max_size_);
    job->h = std::clamp(static_cast<int>(std::lround(ph)), 1, max_size_);
    job->asked_w = pw;
    job->asked_h = ph;
    queue_.push_back(job.get());
    jobs_.emplace(&sprite, std::move(job));
    lock.unlock();
    wake_.notify_one();
    waiting = true;
    return false;
  }
  if (!it->second->done) {
    waiting = true;
    return false;
  }
  std::unique_ptr<Job> job = std::move(it->second);
  jobs_.erase(it);
  lock.unlock();
  if (!Upload(sprite, e, job->result, -1, out)) return false;
  out.asked_w = job->asked_w;
  out.asked_h = job->asked_h;
  return true;
}

TextureCache::Texture TextureCache::Lookup(const Sprite& sprite, float pw, float ph, Fit fit, int cutoff, Need need) {
  Entry& e = entries_[&sprite];
  if (e.failed) return {};
  pw = std::max(pw, 1.0f);
  ph = std::max(ph, 1.0f);
  Variant* best = nullptr;
  float best_ratio = 1e9f;
  for (Variant& v : e.variants) {
    if (v.cutoff != cutoff) continue;
    const float r = std::max(Ratio(v.asked_w, pw), Ratio(v.asked_h, ph));
    if (r < best_ratio) {
      best_ratio = r;
      best = &v;
    }
  }
  const bool png = sprite.format() == Sprite::Format::Png;
  const bool good =
      best && (png || (fit == Fit::Exact ? (best_ratio <= kExactTolerance ||
                                            (std::fabs(best->asked_w - pw) <= 1 && std::fabs(best->asked_h - ph) <= 1))
                                         : best_ratio <= 2.0f));
  if (!best && need == Need::Later && cutoff < 0 && worker_.joinable()) {
    // New art for the world: made on the worker, drawn from the frame it is ready in.
    Variant v;
    bool waiting = false;
    if (!FromBackground(sprite, e, pw, ph, v, waiting)) return {};
    e.variants.push_back(std::move(v));
    best = &e.variants.back();
    best->last_used = frame_;
    return {best->texture.get(), best->w, best->h, best->opaque};
  }
  if (!good && (!best || (Settled(e, pw, ph, cutoff) && budget_left_ > 0))) {
    if (best) --budget_left_;
    int count = 0;
    for (const Variant& v : e.variants) count += v.cutoff == cutoff;
    if (count >= static_cast<int>(kMaxVariants)) {
      // Make room by dropping the least recently used picture of this kind.
      auto lru = e.variants.end();
      for (auto it = e.variants.begin(); it != e.variants.end(); ++it)
        if (it->cutoff == cutoff && (lru == e.variants.end() || it->last_used < lru->last_used)) lru = it;
      Free(e.variants, lru);
    }
    Variant v;
    if (!Make(sprite, e, static_cast<int>(std::lround(pw)), static_cast<int>(std::lround(ph)), cutoff, v)) return {};
    v.asked_w = pw;
    v.asked_h = ph;
    e.variants.push_back(std::move(v));
    best = &e.variants.back();
  }
  best->last_used = frame_;
  return {best->texture.get(), best->w, best->h, best->opaque};
}

TextureCache::Texture TextureCache::Get(const Sprite& sprite, float pw, float ph, Fit fit, Need need) {
  return Lookup(sprite, pw, ph, fit, -1, need);
}

TextureCache::Texture TextureCache::Faded(const Sprite& sprite, float pw, float ph, uint8_t alpha) {
  Entry& e = entries_[&sprite];
  if (e.failed) return {};
  pw = std::max(pw, 1.0f);
  ph = std::max(ph, 1.0f);
  const int kind = 256 + alpha;
  for (Variant& v : e.variants) {
    if (v.cutoff == kind && Ratio(v.asked_w, pw) <= kExactTolerance && Ratio(v.asked_h, ph) <= kExactTolerance) {
      v.last_used = frame_;
      return {v.texture.get(), v.w, v.h, false};
    }
  }
  if (!Settled(e, pw, ph, kind) || budget_left_ <= 0) return {};
  --budget_left_;
  int count = 0;
  for (const Variant& v : e.variants) count += v.cutoff >= 256;
  if (count >= static_cast<int>(kMaxVariants)) return {};
  const int w = std::clamp(static_cast<int>(std::lround(pw)), 1, max_size_);
  const int h = std::clamp(static_cast<int>(std::lround(ph)), 1, max_size_);
  Prepared p = Prepare(sprite, w, h, -1, /*cached=*/false);
  if (p.surface && SDL_LockSurface(p.surface) == 0) {
    // ARGB8888: the alpha is the top byte. Straight alpha, as SDL blends: a x alpha / 255 is exactly what
    // the alpha modulation would have given.
    for (int y = 0; y < p.surface->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(p.surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * p.surface->pitch);
      for (int x = 0; x < p.surface->w; ++x) {
        const uint32_t a = row[x] >> 24;
        row[x] = (row[x] & 0x00ffffffu) | (((a * alpha + 127) / 255) << 24);
      }
    }
    SDL_UnlockSurface(p.surface);
  }
  p.opaque = false;
  Variant v;
  if (!Upload(sprite, e, p, kind, v)) return {};
  v.asked_w = pw;
  v.asked_h = ph;
  e.variants.push_back(std::move(v));
  const Variant& made = e.variants.back();
  return {made.texture.get(), made.w, made.h, false};
}

TextureCache::Texture TextureCache::Silhouette(const Sprite& sprite, float pw, float ph, float cutoff) {
  const int c = static_cast<int>(std::lround(std::clamp(cutoff, 0.0f, 1.0f) * 255));
  return Lookup(sprite, pw, ph, Fit::Exact, c, Need::Now);
}

void TextureCache::EndFrame() {
  ++frame_;
  budget_left_ = budget_per_frame_;
  if (frame_ % 120 != 0) return;
  // Extra sizes go once idle; each sprite's most recent picture stays while the budget allows.
  for (auto& [sprite, e] : entries_) {
    auto& vs = e.variants;
    auto newest = std::max_element(vs.begin(), vs.end(),
                                   [](const Variant& a, const Variant& b) { return a.last_used < b.last_used; });
    const SDL_Texture* keep = newest == vs.end() ? nullptr : newest->texture.get();
    for (auto it = vs.begin(); it != vs.end();) {
      it = it->texture.get() != keep && frame_ - it->last_used > kIdleFrames ? Free(vs, it) : it + 1;
    }
  }
  while (bytes_ > memory_budget_) {
    std::vector<Variant>* from = nullptr;
    std::vector<Variant>::iterator oldest;
    for (auto& [sprite, e] : entries_)
      for (auto it = e.variants.begin(); it != e.variants.end(); ++it)
        if (frame_ - it->last_used > kIdleFrames && (!from || it->last_used < oldest->last_used)) {
          from = &e.variants;
          oldest = it;
        }
    if (!from) break;  // everything over the budget is in use
    Free(*from, oldest);
  }
}

}  // namespace engine
