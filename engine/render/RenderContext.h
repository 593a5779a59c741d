#pragma once
/// What interface passes draw with: simple calls in 1920x1080 reference pixels (y down), mapped onto the
/// 16:9 picture, plus the camera's world <-> screen conversions. Only valid inside a pass, while the
/// render system draws a frame.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/SoftwareBlend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace engine {

class Camera;
class Sprite;
class TextureCache;

/// Which part of its drawing an interface pass is asked for (RenderSystem::AddOverlayPass).
enum class OverlayPart {
  All,       ///< everything, on the picture
  SoftLead,  ///< only the soft pictures it begins with, on the world's frame at the world's resolution
  Rest,      ///< everything after that lead, on the picture
};

class RenderContext {
 public:
  static constexpr float kReferenceWidth = 1920;
  static constexpr float kReferenceHeight = 1080;

  RenderContext(SDL_Renderer* renderer, TextureCache& textures);

  /// The SDL renderer, for making textures (text); the current target is the frame picture.
  SDL_Renderer* renderer() const { return renderer_; }
  TextureCache& textures() const { return *textures_; }
  /// Target pixels per reference pixel (text is rasterised at size x scale() for sharpness).
  float scale() const { return scale_; }
  /// The picture's size in target pixels.
  int targetWidth() const { return target_w_; }
  int targetHeight() const { return target_h_; }

  /// Draws sprite stretched over dst (reference pixels), tinted by colour, rotated counter-clockwise by
  /// rotation degrees about dst's centre. A null sprite draws nothing.
  void DrawSprite(const Sprite* sprite, const Rect& dst, Color color = Color::White(), float rotation = 0,
                  bool flip_x = false, bool flip_y = false);
  /// Draws part of a texture (src in the texture's pixels; nullptr for all of it) over dst (reference
  /// pixels). The texture's blend mode is left as it was set.
  void DrawTexture(SDL_Texture* texture, const Rect* src, const Rect& dst, Color color = Color::White(),
                   float rotation = 0, bool flip_x = false, bool flip_y = false);
  /// Fills dst (reference pixels) with colour, blended by its alpha.
  void FillRect(const Rect& dst, Color color);
  /// Whether DrawSprite(sprite, dst, color) unrotated, or FillRect(dst, color) for a null sprite, paints every
  /// pixel of the target opaque, so nothing drawn before it shows. May make the sprite's picture (as the
  /// draw would); false while the picture is not ready.
  bool Covers(const Sprite* sprite, const Rect& dst, Color color) const;
  /// Limits drawing to r (reference pixels) until ClearClip.
  void SetClip(const Rect& r);
  void ClearClip();

  /// The camera the world was drawn through this frame, or nullptr.
  const Camera* camera() const { return camera_; }
  /// A world point's position in reference pixels (through the camera of this frame).
  Vector2 WorldToScreen(Vector2 world) const;
  /// The world point under a position in reference pixels.
  Vector2 ScreenToWorld(Vector2 reference) const;

  /// Reference pixels to target pixels and back.
  Rect ToTarget(const Rect& reference) const;
  Vector2 ToReference(Vector2 target_px) const;

  /// The part of its drawing a pass is asked for now.
  OverlayPart part() const { return part_; }

  // ---- render system use
  /// Large stretched pictures drawn by the software renderer's cheaper way since the context was made.
  int cheapStretches() const { return blend_.draws(); }
  /// Lets go of the scratch texture (the renderer lost its textures, or is going).
  void ReleaseTextures() { blend_.Release(); }
  void Begin(int target_w, int target_h, const Camera* camera, OverlayPart part = OverlayPart::All);

 private:
  /// For a texture stretched over d (target pixels) that reaches past the target: the part on the target
  /// and the texture pixels it shows. False when all of it shows (or none).
  bool VisiblePart(SDL_Texture* texture, const SDL_FRect& d, SDL_FRect& visible, SDL_FRect& part) const;

  SDL_Renderer* renderer_;
  TextureCache* textures_;
  SoftwareBlend blend_;
  const Camera* camera_ = nullptr;
  int target_w_ = 1920, target_h_ = 1080;
  float scale_ = 1;
  OverlayPart part_ = OverlayPart::All;
};

}  // namespace engine
