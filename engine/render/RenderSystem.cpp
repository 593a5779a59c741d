#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameMultiply.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Light2D.h"
#include "engine/render/LightingSettings.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderLists.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureHandle.h"

namespace engine {

namespace {

constexpr int kNoiseSize = 256;

// Frame pixels across from which a particle is blended by our own loop (SoftwareBlend::DrawAnySize).
constexpr float kCheapParticle = 24;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A small generator of our own: effects must never draw from the game's seeded Random, or rendering would
// change what the game does.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Where tex lands centred on (cx, cy) at w x h target pixels; sizes within a pixel of the texture's own
// are snapped to it so the copy is one to one (sharp, and the software renderer's fast path). The
// rasteriser keeps an SVG's proportions, so its picture may be a pixel short of the size asked.
SDL_FRect Centred(int tex_w, int tex_h, float cx, float cy, float w, float h) {
  if (std::fabs(w - tex_w) <= 1 && std::fabs(h - tex_h) <= 1)
    return {std::round(cx - tex_w * 0.5f), std::round(cy - tex_h * 0.5f), static_cast<float>(tex_w),
            static_cast<float>(tex_h)};
  return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

// Copies tex over Centred(...).
void DrawCentred(SDL_Renderer* r, SDL_Texture* tex, int tex_w, int tex_h, float cx, float cy, float w, float h,
                 float rotation_deg, bool flip_x, bool flip_y, Color c, SDL_BlendMode blend) {
  const SDL_FRect d = Centred(tex_w, tex_h, cx, cy, w, h);
  SDL_SetTextureBlendMode(tex, blend);
  SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(tex, Byte(c.a));
  const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  const float rot = NormalizeDegrees(rotation_deg);
  if (rot == 0 && flip == 0) {
    SDL_RenderCopyF(r, tex, nullptr, &d);
  } else {
    SDL_RenderCopyExF(r, tex, nullptr, &d, -rot, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

void FillAll(SDL_Renderer* r, Color c, SDL_BlendMode mode) {
  SDL_SetRenderDrawBlendMode(r, mode);
  SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  SDL_RenderFillRect(r, nullptr);
}

}  // namespace

RenderSystem::RenderSystem(SDL_Renderer* renderer)
    : renderer_(renderer),
      textures_(std::make_unique<TextureCache>(renderer)),
      context_(std::make_unique<RenderContext>(renderer, *textures_)),
      blend_(renderer) {
  items_.reserve(1024);
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software";
  light_divisor_ = software_ ? 2 : 1;
  SDL_AddEventWatch(&RenderSystem::EventWatch, this);
}

int RenderSystem::EventWatch(void* self, SDL_Event* e) {
  if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET)
    static_cast<RenderSystem*>(self)->reset_pending_ = true;
  return 0;
}

void RenderSystem::OnRendererReset() {
  DestroyTargets();
  context_->ReleaseTextures();
  textures_->Clear();
  noise_.Reset();
  rendered_ = false;
}

void RenderSystem::SetLightMapDivisor(int divisor) {
  divisor = std::clamp(divisor, 1, 4);
  if (divisor == light_divisor_) return;
  light_divisor_ = divisor;
  light_.Reset();
}

void RenderSystem::SetBackgroundArt(bool on) { textures_->SetBackgroundRasterisation(on); }

void RenderSystem::SetWorldDivisor(int divisor) { world_setting_ = std::clamp(divisor, 0, 4); }

RenderSystem::~RenderSystem() {
  SDL_DelEventWatch(&RenderSystem::EventWatch, this);
  DestroyTargets();
  context_->ReleaseTextures();
  noise_.Reset();
  textures_.reset();
}

void RenderSystem::DestroyTargets() {
  for (TextureHandle* t : {&picture_, &frame_, &swap_, &light_, &mask_in_, &mask_out_, &scratch_}) t->Reset();
  for (TextureHandle& t : post_) t.Reset();
  post_count_ = post_wanted_ = 0;
  post_keyed_ = false;
  frame_ahead_ = false;
  blend_.Release();
  frame_w_ = frame_h_ = 0;
  picture_w_ = picture_h_ = 0;
}

void RenderSystem::OnWorldReset() { items_.clear(); }

TextureHandle RenderSystem::MakeTarget(int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) {
    // Retried every frame (a resize may fix it), but said once.
    if (!target_error_logged_)
      Log::Error("cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " render target: " + SDL_GetError());
    target_error_logged_ = true;
    return {};
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return TextureHandle(t);
}

bool RenderSystem::EnsureTargets(int w, int h, int world_divisor) {
  const int ww = (w + world_divisor - 1) / world_divisor, wh = (h + world_divisor - 1) / world_divisor;
  const bool scaled = world_divisor > 1;
  const int lw = (ww + light_divisor_ - 1) / light_divisor_, lh = (wh + light_divisor_ - 1) / light_divisor_;
  // The software renderer stretches the world straight into the output and draws the interface there:
  // a separate picture would cost one more full-screen copy a frame.
  const bool own_picture = scaled && !software_;
  if (frame_ && w == picture_w_ && h == picture_h_ && ww == frame_w_ && wh == frame_h_ &&
      own_picture == static_cast<bool>(picture_)) {
    if (!light_) light_ = MakeTarget(lw, lh);
    return static_cast<bool>(light_);
  }
  DestroyTargets();
  picture_w_ = w;
  picture_h_ = h;
  frame_w_ = ww;
  frame_h_ = wh;
  frame_ = MakeTarget(ww, wh);
  if (own_picture) picture_ = MakeTarget(w, h);
  light_ = MakeTarget(lw, lh);
  rendered_ = false;
  return frame_ && light_ && (!own_picture || picture_);
}

int RenderSystem::AddOverlayPass(OverlayPass pass, int order, OverlayPlanner planner) {
  const int id = next_pass_id_++;
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order, [](int o, const Pass& p) { return o < p.order; });
  passes_.insert(at, Pass{id, order, std::move(pass), std::move(planner), {}});
  return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; }),
                passes_.end());
}

bool RenderSystem::HasOverlayPass(int id) const {
  return std::any_of(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; });
}

Vector2 RenderSystem::OutputToReference(Vector2 p) const {
  if (viewport_.w <= 0 || viewport_.h <= 0) return {};
  return {(p.x - viewport_.x) * RenderContext::kReferenceWidth / viewport_.w,
          (p.y - viewport_.y) * RenderContext::kReferenceHeight / viewport_.h};
}

void RenderSystem::Render() {
  RenderFrame();
  if (present_) Present();
}

void RenderSystem::Present() { SDL_RenderPresent(renderer_); }

void RenderSystem::RenderFrame() {
  stats_ = {};
  if (reset_pending_) {
    reset_pending_ = false;
    OnRendererReset();
  }
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) return;
  viewport_ = Letterbox(ow, oh);
  if (viewport_.w < 1 || viewport_.h < 1) return;  // a minimised window
  world_divisor_ = world_setting_ > 0 ? world_setting_ : (software_ && viewport_.h > 540 ? 2 : 1);
  if (!EnsureTargets(static_cast<int>(viewport_.w), static_cast<int>(viewport_.h), world_divisor_)) return;

  Camera* cam = Camera::main();
  if (cam) cam->SyncFromFollowCamera();
  context_->Begin(picture_w_, picture_h_, cam);
  const size_t first = PlanPasses();
  const bool covered = first < passes_.size() && passes_[first].plan.covers;
  // A soft lead drawn at the world's resolution costs a quarter of the pixels, and is the same to the eye.
  size_t lead = passes_.size();
  if (!covered && world_divisor_ > 1) {
    for (size_t k = first; k < passes_.size(); ++k) {
      if (!passes_[k].plan.draws) continue;
      if (passes_[k].plan.soft_lead) lead = k;
      break;
    }
  }

  SDL_SetRenderTarget(renderer_, frame_.get());
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (covered) {
    // Nothing of the world shows under the cover, yet a room's new art is made while it shows (a story
    // page at a room's entry), so the room is whole the moment the page goes.
    if (cam) PrefetchWorld(cam);
    stats_.covered = true;
  } else {
    FillAll(renderer_, cam ? Color{cam->background_color.r, cam->background_color.g, cam->background_color.b, 1} : Color::Black(),
            SDL_BLENDMODE_NONE);
    if (cam) {
      DrawWorld(cam);
      if (const PostProcessVolume* v = PostProcessVolume::Current()) ApplyPostProcessing(*v);
      FlushSoftware();
      if (const Material* m = cam->imageEffect()) ApplyImageEffect(*m);
    }
    if (lead < passes_.size()) {
      context_->Begin(frame_w_, frame_h_, cam, OverlayPart::SoftLead);
      RunPass(lead);
      SDL_SetRenderTarget(renderer_, frame_.get());
      SDL_RenderSetClipRect(renderer_, nullptr);
      stats_.soft_lead = true;
    }
  }

  const SDL_Rect dst{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), picture_w_, picture_h_};
  direct_ = world_divisor_ > 1 && !picture_;
  if (direct_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (dst.x != 0 || dst.y != 0 || dst.w != ow || dst.h != oh) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    // A nearest stretch: the software renderer's linear one costs as much again as the whole world at this
    // size, and under the darkness the doubled pixels hardly show.
    if (!covered) SDL_RenderCopy(renderer_, frame_.get(), nullptr, &dst);
    SDL_RenderSetViewport(renderer_, &dst);
  } else if (picture_) {
    SDL_SetRenderTarget(renderer_, picture_.get());
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    if (!covered) SDL_RenderCopy(renderer_, frame_.get(), nullptr, nullptr);
  }
  SDL_Texture* const picture = direct_ ? nullptr : Picture();
  for (size_t k = first; k < passes_.size(); ++k) {
    context_->Begin(picture_w_, picture_h_, cam, k == lead ? OverlayPart::Rest : OverlayPart::All);
    RunPass(k);
    SDL_SetRenderTarget(renderer_, picture);
    // Setting the target resets the viewport: the interface of the next pass goes on the picture's place.
    if (direct_) SDL_RenderSetViewport(renderer_, &dst);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  if (direct_) {
    SDL_RenderSetViewport(renderer_, nullptr);
  } else {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, picture, nullptr, &dst);
  }

  textures_->EndFrame();
  rendered_ = true;
  ++frame_counter_;
}

size_t RenderSystem::PlanPasses() {
  size_t first = 0;
  for (size_t k = 0; k < passes_.size(); ++k) {
    Pass& p = passes_[k];
    p.plan = OverlayPlan{};
    if (!p.planner) continue;
    try {
      p.plan = p.planner(*context_);
    } catch (const std::exception& e) {
      Log::Error(std::string("interface plan failed: ") + e.what());
    } catch (...) {
      Log::Error("interface plan failed");
    }
    if (p.plan.covers) first = k;
  }
  return first;
}

void RenderSystem::RunPass(size_t k) {
  try {
    passes_[k].fn(*context_);
  } catch (const std::exception& e) {
    Log::Error(std::string("interface pass failed: ") + e.what());
  } catch (...) {
    Log::Error("interface pass failed");
  }
}

// ---------------------------------------------------------------- the world

void RenderSystem::CollectItems() {
  items_.clear();
  for (const SpriteRenderer* r : RenderLists::sprites.items()) {
    if (!r->sprite || r->color.a <= 0) continue;
    items_.push_back({r->SortingLayerIndex(), r->sorting_order, r->transform().position().y, r->creationSerial(),
                      static_cast<int>(r->mask_interaction), r, nullptr});
  }
  for (const ParticleSystem2D* p : RenderLists::particles.items()) {
    if (p->particleCount() == 0) continue;
    items_.push_back({p->SortingLayerIndex(), p->sorting_order, p->transform().position().y, p->creationSerial(), 0,
                      nullptr, p});
  }
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.y != b.y) return a.y > b.y;  // lower on screen is nearer: drawn later
    return a.serial < b.serial;
  });
}

void RenderSystem::SetView(const Camera& cam) {
  const Vector2 c = cam.Centre();
  view_ = {c.x, c.y, static_cast<float>(frame_h_) / (2 * cam.orthographic_size), frame_w_, frame_h_};
}

void RenderSystem::PrefetchWorld(Camera* cam) {
  if (cam->orthographic_size <= 0) return;
  SetView(*cam);
  CollectItems();
  for (const DrawItem& item : items_) DrawItemTo(item, /*draw=*/false);
  if (LightingSettings::Current()) ApplyLightMap(/*draw=*/false);
  for (const SpriteMask* m : RenderLists::masks.items()) {
    if (!m->sprite) continue;
    const auto [w, h, cx, cy, sc] = Place(m->transform(), m->DrawSize());
    if (w >= 0.25f && h >= 0.25f) textures_->Silhouette(*m->sprite, w, h, m->alpha_cutoff);
  }
  if (const PostProcessVolume* v = PostProcessVolume::Current(); v && v->weight > 0)
    PostTexture(*v, std::clamp(v->weight, 0.0f, 1.0f));
}

void RenderSystem::DrawWorld(Camera* cam) {
  if (cam->orthographic_size <= 0) return;
  SetView(*cam);
  CollectItems();
  masks_ready_ = false;
  bool light_done = LightingSettings::Current() == nullptr;
  size_t i = 0;
  while (i < items_.size()) {
    const DrawItem& item = items_[i];
    if (!light_done && item.layer >= SortingLayers::kOverlay) {
      ApplyLightMap();
      light_done = true;
    }
    FlushSoftware();
    if (item.mask == 0) {
      DrawItemTo(item);
      ++i;
      continue;
    }
    size_t j = i + 1;
    const bool overlay = item.layer >= SortingLayers::kOverlay;
    while (j < items_.size() && items_[j].mask == item.mask && (items_[j].layer >= SortingLayers::kOverlay) == overlay) ++j;
    DrawMaskedRun(i, j);
    i = j;
  }
  if (!light_done) ApplyLightMap();
}

bool RenderSystem::ItemBounds(const DrawItem& item, float& x0, float& y0, float& x1, float& y1) const {
  if (!item.sprite) return false;
  const Placement at = Place(item.sprite->transform(), item.sprite->DrawSize());
  const float rad = 0.5f * std::sqrt(at.w * at.w + at.h * at.h) + 1;
  x0 = at.cx - rad;
  y0 = at.cy - rad;
  x1 = at.cx + rad;
  y1 = at.cy + rad;
  return at.w > 0 && at.h > 0;
}

RenderSystem::Placement RenderSystem::Place(const Transform& tr, Vector2 draw_size) const {
  const Vector2 sc = tr.lossyScale();
  const Vector3 p = tr.position();
  return {draw_size.x * std::fabs(sc.x) * view_.ppu, draw_size.y * std::fabs(sc.y) * view_.ppu,
          (p.x - view_.cx) * view_.ppu + view_.w * 0.5f, view_.h * 0.5f - (p.y - view_.cy) * view_.ppu, sc};
}

void RenderSystem::DrawItemTo(const DrawItem& item, bool draw) {
  if (const SpriteRenderer* r = item.sprite) {
    const Transform& tr = r->transform();
    const auto [w, h, cx, cy, sc] = Place(tr, r->DrawSize());
    if (w < 0.25f || h < 0.25f) return;
    const float rad = 0.5f * (w + h);
    if (cx + rad < 0 || cy + rad < 0 || cx - rad > view_.w || cy - rad > view_.h) return;
    const TextureCache::Texture tex = textures_->Get(*r->sprite, w, h, TextureCache::Fit::Exact, TextureCache::Need::Later);
    if (!tex || !draw) return;
    // An opaque picture drawn without rotation or transparency needs no blending: several times cheaper
    // on the software renderer, and floors and walls are the largest pictures of a room.
    const float rot = tr.rotation();
    const SDL_BlendMode blend = tex.opaque && r->color.a >= 1 && rot == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const bool flip_x = r->flip_x != (sc.x < 0), flip_y = r->flip_y != (sc.y < 0);
    ++stats_.sprites;
    if (blend == SDL_BLENDMODE_BLEND && NormalizeDegrees(rot) == 0 && !flip_x && !flip_y) {
      // A large faded or stretched picture (a haze over a whole floor, its alpha animated): the software
      // renderer's cheaper way, on the whole pixels the renderer itself would cover (it truncates).
      const SDL_FRect d = Centred(tex.w, tex.h, cx, cy, w, h);
      const SDL_FRect whole{std::trunc(d.x), std::trunc(d.y), std::trunc(d.w), std::trunc(d.h)};
      SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
      if (blend_.Draw(tex.texture, {0, 0, tex.w, tex.h}, whole, r->color, frame_w_, frame_h_)) {
        ++stats_.cheap_blends;
        return;
      }
    }
    DrawCentred(renderer_, tex.texture, tex.w, tex.h, cx, cy, w, h, rot, flip_x, flip_y, r->color, blend);
    return;
  }
  const ParticleSystem2D& ps = *item.particles;
  const int n = ps.particleCount();
  for (int k = 0; k < n; ++k) {
    const ParticleSystem2D::View v = ps.Particle(k);
    const float s = v.size * view_.ppu;
    if (s < 0.25f || v.color.a <= 0) continue;
    const float cx = (v.position.x - view_.cx) * view_.ppu + view_.w * 0.5f;
    const float cy = view_.h * 0.5f - (v.position.y - view_.cy) * view_.ppu;
    if (cx + s < 0 || cy + s < 0 || cx - s > view_.w || cy - s > view_.h) continue;
    if (ps.sprite) {
      const Vector2 ws = ps.sprite->worldSize();
      const float aspect = ws.y > 0 ? ws.x / ws.y : 1;
      const TextureCache::Texture tex =
          textures_->Get(*ps.sprite, s * aspect, s, TextureCache::Fit::Loose, TextureCache::Need::Later);
      if (!draw) return;  // one particle's picture will do for all
      if (!tex) continue;
      ++stats_.particles;
      if (s >= kCheapParticle && NormalizeDegrees(v.rotation) == 0) {
        // Mist and haze: many large soft particles, each faded and tinted, which SDL's software renderer
        // blends in its generic loop. Ours, on the whole pixels the renderer itself would cover; a spark
        // is too small to be worth it.
        const SDL_FRect d = Centred(tex.w, tex.h, cx, cy, s * aspect, s);
        const SDL_FRect whole{std::trunc(d.x), std::trunc(d.y), std::trunc(d.w), std::trunc(d.h)};
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
        if (blend_.DrawAnySize(tex.texture, {0, 0, tex.w, tex.h}, whole, v.color, frame_w_, frame_h_)) {
          ++stats_.cheap_blends;
          continue;
        }
      }
      DrawCentred(renderer_, tex.texture, tex.w, tex.h, cx, cy, s * aspect, s, v.rotation, false, false, v.color,
                  SDL_BLENDMODE_BLEND);
      continue;
    } else {
      if (!draw) return;
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a));
      const SDL_FRect d{cx - s * 0.5f, cy - s * 0.5f, s, s};
      SDL_RenderFillRectF(renderer_, &d);
    }
    ++stats_.particles;
  }
}

void RenderSystem::PrepareMasks() {
  if (masks_ready_) return;
  if (!mask_in_) mask_in_ = MakeTarget(frame_w_, frame_h_);
  if (!mask_out_) mask_out_ = MakeTarget(frame_w_, frame_h_);
  if (!scratch_) scratch_ = MakeTarget(frame_w_, frame_h_);
  if (!mask_in_ || !mask_out_ || !scratch_) return;
  // mask_in_ is white where any mask covers, black elsewhere; mask_out_ the reverse.
  for (SDL_Texture* target : {mask_in_.get(), mask_out_.get()}) {
    const bool inside = target == mask_in_.get();
    SDL_SetRenderTarget(renderer_, target);
    FillAll(renderer_, inside ? Color::Black() : Color::White(), SDL_BLENDMODE_NONE);
    for (const SpriteMask* m : RenderLists::masks.items()) {
      if (!m->sprite) continue;
      const Transform& tr = m->transform();
      const auto [w, h, cx, cy, sc] = Place(tr, m->DrawSize());
      if (w < 0.25f || h < 0.25f) continue;
      const TextureCache::Texture tex = textures_->Silhouette(*m->sprite, w, h, m->alpha_cutoff);
      if (!tex) continue;
      DrawCentred(renderer_, tex.texture, tex.w, tex.h, cx, cy, w, h, tr.rotation(), sc.x < 0, sc.y < 0,
                  inside ? Color::White() : Color::Black(), SDL_BLENDMODE_BLEND);
    }
  }
  SDL_SetRenderTarget(renderer_, frame_.get());
  masks_ready_ = true;
}

// The standard blend modes cannot cut a picture's alpha by a mask, so a masked run is composed in two
// parts: frame = frame x (outside of the mask) + (frame with the run drawn) x (inside of the mask), each
// product done with MOD and the sum with ADD, within the run's bounds only.
void RenderSystem::DrawMaskedRun(size_t begin, size_t end) {
  const int mask = items_[begin].mask;
  const bool inside = mask == static_cast<int>(SpriteMaskInteraction::VisibleInsideMask);
  if (RenderLists::masks.empty()) {
    // No mask anywhere: nothing is inside one, everything is outside.
    if (!inside)
      for (size_t k = begin; k < end; ++k) DrawItemTo(items_[k]);
    return;
  }
  PrepareMasks();
  if (!masks_ready_) return;
  float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
  for (size_t k = begin; k < end; ++k) {
    float x0, y0, x1, y1;
    if (!ItemBounds(items_[k], x0, y0, x1, y1)) continue;
    bx0 = std::min(bx0, x0);
    by0 = std::min(by0, y0);
    bx1 = std::max(bx1, x1);
    by1 = std::max(by1, y1);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(bx0))), y0 = std::max(0, static_cast<int>(std::floor(by0)));
  const int x1 = std::min(frame_w_, static_cast<int>(std::ceil(bx1))), y1 = std::min(frame_h_, static_cast<int>(std::ceil(by1)));
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};

  SDL_SetRenderTarget(renderer_, scratch_.get());
  SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, frame_.get(), &r, &r);
  for (size_t k = begin; k < end; ++k) DrawItemTo(items_[k]);
  SDL_Texture* keep = inside ? mask_in_.get() : mask_out_.get();
  SDL_Texture* cut = inside ? mask_out_.get() : mask_in_.get();
  SDL_SetTextureBlendMode(keep, SDL_BLENDMODE_MOD);
  SDL_RenderCopy(renderer_, keep, &r, &r);

  SDL_SetRenderTarget(renderer_, frame_.get());
  SDL_SetTextureBlendMode(cut, SDL_BLENDMODE_MOD);
  SDL_RenderCopy(renderer_, cut, &r, &r);
  SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_ADD);
  SDL_RenderCopy(renderer_, scratch_.get(), &r, &r);
  ++stats_.masked_runs;
}

void RenderSystem::ApplyLightMap(bool draw) {
  const LightingSettings* settings = LightingSettings::Current();
  if (!settings) return;
  if (draw) {
    SDL_SetRenderTarget(renderer_, light_.get());
    const Color a = settings->ambient;
    FillAll(renderer_, {a.r, a.g, a.b, 1}, SDL_BLENDMODE_NONE);
  }
  const float k_px = 1.0f / static_cast<float>(light_divisor_);
  const float lw = view_.w * k_px, lh = view_.h * k_px;
  for (const Light2D* l : RenderLists::lights.items()) {
    if (!l->sprite || l->intensity <= 0 || l->color.a <= 0) continue;
    const Transform& tr = l->transform();
    // The light map is the frame at 1/divisor: the frame's placement, scaled down.
    const Placement at = Place(tr, l->DrawSize());
    const float w = at.w * k_px, h = at.h * k_px, cx = at.cx * k_px, cy = at.cy * k_px;
    const Vector2 sc = at.scale;
    if (w < 0.5f || h < 0.5f) continue;
    const float rad = 0.5f * (w + h);
    if (cx + rad < 0 || cy + rad < 0 || cx - rad > lw || cy - rad > lh) continue;
    const TextureCache::Texture tex = textures_->Get(*l->sprite, w, h, TextureCache::Fit::Exact, TextureCache::Need::Later);
    if (!tex || !draw) continue;
    // Colour modulation stops at 1, so a strong light is added in several passes.
    const int passes = std::clamp(static_cast<int>(std::ceil(l->intensity)), 1, 8);
    const float k = std::min(l->intensity, 8.0f) / static_cast<float>(passes);
    const Color c{l->color.r * k, l->color.g * k, l->color.b * k, l->color.a};
    for (int n = 0; n < passes; ++n)
      DrawCentred(renderer_, tex.texture, tex.w, tex.h, cx, cy, w, h, tr.rotation(), sc.x < 0, sc.y < 0, c,
                  SDL_BLENDMODE_ADD);
    ++stats_.lights;
  }
  if (!draw) return;
  stats_.lit = true;
  if (software_ && MultiplySoftware(light_.get(), 0)) return;
  SDL_SetRenderTarget(renderer_, frame_.get());
  SDL_SetTextureBlendMode(light_.get(), SDL_BLENDMODE_MOD);
  // Filtered stretching is free on a GPU; the software renderer's filtered path with blending goes
  // through temporary surfaces, and the light map is soft enough for a nearest stretch.
  SDL_SetTextureScaleMode(light_.get(), software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, light_.get(), nullptr, nullptr);
  SDL_SetTextureBlendMode(light_.get(), SDL_BLENDMODE_NONE);
}

bool RenderSystem::ReadTarget(SDL_Texture* target, int w, int h, std::vector<uint32_t>& into) {
  into.resize(static_cast<size_t>(w) * h);
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, into.data(), w * 4) == 0;
}

bool RenderSystem::MultiplySoftware(SDL_Texture* light, uint32_t lift) {
  // The frame is read once and written back once, however many pictures multiply it in between.
  if (!frame_ahead_ && !ReadTarget(frame_.get(), frame_w_, frame_h_, frame_pixels_)) {
    SDL_SetRenderTarget(renderer_, frame_.get());
    return false;
  }
  const FramePixels frame{frame_pixels_.data(), frame_w_, frame_h_};
  bool done = true;
  if (light) {
    int lw = 0, lh = 0;
    done = SDL_QueryTexture(light, nullptr, nullptr, &lw, &lh) == 0 && ReadTarget(light, lw, lh, light_pixels_);
    if (done) MultiplyFrame(frame, {light_pixels_.data(), lw, lh});
  } else if (post_last_ >= 0) {
    const std::vector<uint32_t>& by = post_cpu_[post_last_];
    MultiplyFrame(frame, {by.data(), frame_w_, frame_h_}, lift);
  }
  SDL_SetRenderTarget(renderer_, frame_.get());
  frame_ahead_ = true;
  return done;
}

void RenderSystem::FlushSoftware() {
  if (!frame_ahead_) return;
  frame_ahead_ = false;
  SDL_UpdateTexture(frame_.get(), nullptr, frame_pixels_.data(), frame_w_ * 4);
}

// ---------------------------------------------------------------- frame effects

SDL_Texture* RenderSystem::NoiseTexture(int cell) {
  cell = std::clamp(cell, 1, 16);
  if (noise_ && noise_cell_ == cell) return noise_.get();
  noise_.Reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kNoiseSize, kNoiseSize));
  noise_cell_ = cell;
  if (!noise_) return nullptr;
  std::vector<uint32_t> px(static_cast<size_t>(kNoiseSize) * kNoiseSize);
  for (int y = 0; y < kNoiseSize; ++y)
    for (int x = 0; x < kNoiseSize; ++x) {
      const uint32_t g = Hash(static_cast<uint32_t>((y / cell) * 977 + (x / cell)) + 12345u) & 0xff;
      px[static_cast<size_t>(y) * kNoiseSize + x] = 0xff000000u | (g << 16) | (g << 8) | g;
    }
  SDL_UpdateTexture(noise_.get(), nullptr, px.data(), kNoiseSize * 4);
  SDL_SetTextureBlendMode(noise_.get(), SDL_BLENDMODE_BLEND);
  return noise_.get();
}

void RenderSystem::DrawNoise(SDL_Texture* noise, float intensity, unsigned seed) {
  if (!noise || intensity <= 0) return;
  SDL_SetTextureAlphaMod(noise, Byte(intensity));
  const uint32_t h = Hash(seed * 2654435761u + 1);
  const int ox = static_cast<int>(h % kNoiseSize), oy = static_cast<int>((h >> 8) % kNoiseSize);
  for (int y = -oy; y < frame_h_; y += kNoiseSize)
    for (int x = -ox; x < frame_w_; x += kNoiseSize) {
      const SDL_Rect d{x, y, kNoiseSize, kNoiseSize};
      SDL_RenderCopy(renderer_, noise, nullptr, &d);
    }
  SDL_SetTextureColorMod(noise, 255, 255, 255);
}

// The colour filter and vignette are the same in every variant and symmetric about both axes: one quarter
// is worked out in floats once, and each variant is that base times its grain, in integers, one grain
// value per cell.
void RenderSystem::BeginPostPictures(const PostKey& key) {
  post_key_ = key;
  post_keyed_ = true;
  post_wanted_ = key.grain > 0 ? kPostVariants : 1;
  post_count_ = 0;
  post_last_ = -1;
  const int w = key.frame_w, h = key.frame_h;
  const int hw = (w + 1) / 2, hh = (h + 1) / 2;
  post_base_.resize(static_cast<size_t>(hw) * hh);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float corner = std::sqrt(aspect * aspect * 0.25f + 0.25f);
  const float e0 = 0.2f + 0.7f * (1.0f - key.vignette_smoothness);
  for (int y = 0; y < hh; ++y) {
    const float vy = (y + 0.5f) / h - 0.5f;
    for (int x = 0; x < hw; ++x) {
      const float vx = ((x + 0.5f) / w - 0.5f) * aspect;
      const float d = std::sqrt(vx * vx + vy * vy) / corner;
      float t = std::clamp((d - e0) / (1.0f - e0 + 1e-4f), 0.0f, 1.0f);
      t = t * t * (3 - 2 * t) * key.vignette;
      const auto channel = [&](float filter, float vignette) {
        return static_cast<uint32_t>(std::clamp(filter * (1 + (vignette - 1) * t), 0.0f, 1.0f) * 255.0f + 0.5f);
      };
      const uint32_t r = channel(key.filter_r, key.vignette_r), g = channel(key.filter_g, key.vignette_g),
                     b = channel(key.filter_b, key.vignette_b);
      post_base_[static_cast<size_t>(y) * hw + x] = (r << 16) | (g << 8) | b;
    }
  }
}

bool RenderSystem::BuildPostVariant(int k) {
  const PostKey& key = post_key_;
  const int w = key.frame_w, h = key.frame_h, cell = key.grain_cell;
  const int hw = (w + 1) / 2, hh = (h + 1) / 2;
  post_pixels_.resize(static_cast<size_t>(w) * h);
  const int cells_x = (w + cell - 1) / cell;
  post_grain_.resize(static_cast<size_t>(cells_x));
  // A channel times 1 - intensity x noise/255 at 8 bits (256 keeps it as it is), in integers only so that
  // the rows vectorise: a rounding call per grain cell was most of the work at one-pixel cells.
  const uint32_t grain_step = static_cast<uint32_t>(std::lround(key.grain * 256.0f / 255.0f * 65536.0f));
  const uint32_t seed = static_cast<uint32_t>(k) * 0x9e3779b9u;
  const auto tint = [](uint32_t c, uint32_t gq) {
    const uint32_t r = (((c >> 16) & 0xff) * gq + 128) >> 8, g = (((c >> 8) & 0xff) * gq + 128) >> 8,
                   b = ((c & 0xff) * gq + 128) >> 8;
    return 0xff000000u | (r << 16) | (g << 8) | b;
  };
  for (int y = 0; y < h; ++y) {
    uint32_t* row = post_pixels_.data() + static_cast<size_t>(y) * w;
    const uint32_t* base = post_base_.data() + static_cast<size_t>(y < hh ? y : h - 1 - y) * hw;
    if (key.grain <= 0) {
      for (int x = 0; x < hw; ++x) row[x] = 0xff000000u | base[x];
      for (int x = hw; x < w; ++x) row[x] = 0xff000000u | base[w - 1 - x];
      continue;
    }
    uint32_t* grain = post_grain_.data();
    if (y % cell == 0) {
      const uint32_t cy = static_cast<uint32_t>((y / cell) * 7919);
      for (int cx = 0; cx < cells_x; ++cx)
        grain[cx] = 256u - (((Hash(seed ^ (cy + static_cast<uint32_t>(cx))) & 0xffu) * grain_step + 0x8000u) >> 16);
    }
    if (cell == 1) {
      for (int x = 0; x < hw; ++x) row[x] = tint(base[x], grain[x]);
      for (int x = hw; x < w; ++x) row[x] = tint(base[w - 1 - x], grain[x]);
      continue;
    }
    for (int x0 = 0, cx = 0; x0 < w; x0 += cell, ++cx) {
      const int x1 = std::min(w, x0 + cell);
      for (int x = x0; x < x1; ++x) row[x] = tint(base[x < hw ? x : w - 1 - x], grain[cx]);
    }
  }
  // A variant of the same size is filled again in place: a new picture of the frame's size costs more
  // than its pixels.
  TextureHandle& t = post_[k];
  int tw = 0, th = 0;
  if (!t || SDL_QueryTexture(t.get(), nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h) {
    t.Reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!t) return false;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_MOD);
  }
  // The software renderer multiplies the frame by the pixels themselves (MultiplySoftware).
  if (software_) post_cpu_[k] = post_pixels_;
  return SDL_UpdateTexture(t.get(), nullptr, post_pixels_.data(), w * 4) == 0;
}

SDL_Texture* RenderSystem::PostTexture(const PostProcessVolume& v, float weight) {
  const bool grading = v.color_grading, vignette = v.vignette && v.vignette_intensity > 0,
             grain = v.grain && v.grain_intensity > 0;
  const Color f = grading ? v.color_filter : Color::White();
  const int cell = std::clamp(static_cast<int>(std::lround(v.grain_size * frame_h_ / 720.0f)), 1, 16);
  PostKey key;
  key.frame_w = frame_w_;
  key.frame_h = frame_h_;
  key.filter_r = 1 + (f.r - 1) * weight;
  key.filter_g = 1 + (f.g - 1) * weight;
  key.filter_b = 1 + (f.b - 1) * weight;
  key.vignette = vignette ? std::clamp(v.vignette_intensity * weight, 0.0f, 1.0f) : 0.0f;
  key.vignette_smoothness = std::clamp(v.vignette_smoothness, 0.0f, 1.0f);
  key.vignette_r = v.vignette_color.r;
  key.vignette_g = v.vignette_color.g;
  key.vignette_b = v.vignette_color.b;
  key.grain = grain ? std::clamp(v.grain_intensity * weight, 0.0f, 1.0f) : 0.0f;
  key.grain_cell = cell;
  // Parameters changed (or first use): the pictures are made again, one a frame, so a room's first frame
  // pays for one and its grain has all its patterns three frames later, still under the smoke. The
  // frame's worth of pixels is the only allocation of the pass, kept for the next change.
  if (!post_keyed_ || !(key == post_key_)) BeginPostPictures(key);
  if (post_count_ < post_wanted_ && post_built_frame_ != frame_counter_) {
    post_built_frame_ = frame_counter_;
    if (BuildPostVariant(post_count_)) {
      ++post_count_;
    } else {
      Log::Error(std::string("cannot make a post-processing picture: ") + SDL_GetError());
      post_wanted_ = post_count_;
    }
  }
  if (post_count_ == 0) return nullptr;
  int pick = 0;
  if (post_count_ > 1) {
    pick = static_cast<int>(Hash(frame_counter_ + 77) % static_cast<uint32_t>(post_count_));
    if (pick == post_last_) pick = (pick + 1) % post_count_;
  }
  post_last_ = pick;
  return post_[pick].get();
}

void RenderSystem::ApplyPostProcessing(const PostProcessVolume& v) {
  const float w = std::clamp(v.weight, 0.0f, 1.0f);
  if (w <= 0) return;
  const Color l = v.color_lift;
  const bool lift = v.color_grading && (l.r > 0 || l.g > 0 || l.b > 0);
  const Color added{l.r * w, l.g * w, l.b * w, 1};
  stats_.post_processed = true;
  SDL_Texture* t = PostTexture(v, w);
  if (software_ && t && post_cpu_[post_last_].size() == static_cast<size_t>(frame_w_) * frame_h_ &&
      MultiplySoftware(nullptr, lift ? (Byte(added.r) << 16) | (Byte(added.g) << 8) | Byte(added.b) : 0u))
    return;
  if (t) SDL_RenderCopy(renderer_, t, nullptr, nullptr);
  if (lift) FillAll(renderer_, added, SDL_BLENDMODE_ADD);
}

void RenderSystem::ApplyImageEffect(const Material& m) {
  const double t = Time::realtimeSinceStartup();
  switch (m.kind) {
    case Material::Kind::Copy:
      return;
    case Material::Kind::Tint:
      FillAll(renderer_, {m.color.r, m.color.g, m.color.b, 1}, SDL_BLENDMODE_MOD);
      if (m.add.a > 0 && (m.add.r > 0 || m.add.g > 0 || m.add.b > 0))
        FillAll(renderer_, {m.add.r * m.add.a, m.add.g * m.add.a, m.add.b * m.add.a, 1}, SDL_BLENDMODE_ADD);
      return;
    case Material::Kind::Noise: {
      SDL_Texture* n = NoiseTexture(std::max(1, frame_h_ / 360));
      if (!n) return;
      SDL_SetTextureColorMod(n, Byte(m.color.r), Byte(m.color.g), Byte(m.color.b));
      const unsigned seed = m.speed > 0 ? static_cast<unsigned>(t * m.speed) : frame_counter_;
      DrawNoise(n, m.intensity, seed ^ 0x5bd1e995u);
      return;
    }
    case Material::Kind::Wave: {
      if (!swap_) swap_ = MakeTarget(frame_w_, frame_h_);
      if (!swap_) return;
      const float scale = static_cast<float>(frame_h_) / RenderContext::kReferenceHeight;
      const int band = std::max(1, static_cast<int>(std::lround(2 * scale)));
      SDL_SetRenderTarget(renderer_, swap_.get());
      FillAll(renderer_, Color::Black(), SDL_BLENDMODE_NONE);
      SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
      constexpr double kTau = 6.283185307179586;
      for (int y = 0; y < frame_h_; y += band) {
        const double phase = kTau * ((y / scale) / m.wavelength + t * m.speed);
        const int dx = static_cast<int>(std::lround(m.amplitude * scale * std::sin(phase)));
        const SDL_Rect src{0, y, frame_w_, std::min(band, frame_h_ - y)};
        const SDL_Rect dst{dx, y, frame_w_, src.h};
        SDL_RenderCopy(renderer_, frame_.get(), &src, &dst);
      }
      std::swap(frame_, swap_);
      SDL_SetRenderTarget(renderer_, frame_.get());
      return;
    }
  }
}

// ---------------------------------------------------------------- screenshots

SDL_Surface* RenderSystem::CaptureFrame() {
  if (!rendered_ || !Picture()) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture_w_, picture_h_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  // Drawn straight into the output, the picture is the output's letterboxed part.
  const SDL_Rect part{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), picture_w_, picture_h_};
  SDL_SetRenderTarget(renderer_, direct_ ? nullptr : Picture());
  const int rc = SDL_RenderReadPixels(renderer_, direct_ ? &part : nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  SDL_Surface* s = CaptureFrame();
  if (!s) {
    Log::Error("cannot save a screenshot to \"" + path + "\": no frame has been rendered");
    return false;
  }
  const int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Error("cannot save a screenshot to \"" + path + "\": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
