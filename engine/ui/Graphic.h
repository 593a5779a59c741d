#pragma once
/// Base of the interface's visible elements (Image, Text): a colour, whether pointers hit it, and a draw
/// into the rect its RectLayout gives. Controls tint their target graphic for their state (normal,
/// highlighted, pressed, selected, disabled) and a toggle hides its check mark, both without touching the
/// scene-data colour.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class UiPainter;

/// Where a graphic is drawn this frame.
struct UiDrawInfo {
  Rect screen;          ///< reference pixels of the 1920x1080 picture
  Rect local;           ///< the same rect in the object's own layout space
  float scale_x = 1;    ///< screen pixels per local unit
  float scale_y = 1;
  float rotation = 0;   ///< degrees counter-clockwise (the object's world rotation)
};

class Graphic : public Component {
 public:
  // ---- scene data
  Color color = Color::White();
  /// Pointers pressing inside the rect hit this graphic (and the control it belongs to); hits stop here.
  bool raycast_target = true;

  /// Draws the element; called by the canvas pass only while the component is enabled on an active object.
  virtual void Draw(UiPainter& painter, const UiDrawInfo& where) = 0;

  /// The colour drawn: color times the control state's tint, with alpha 0 while hidden by a toggle.
  Color DrawColor() const;

  // ---- what the frame's plan asks before anything is drawn
  /// Whether Draw would paint every pixel of the picture opaque (a backdrop over the whole screen): nothing
  /// drawn before it shows, so none of it is drawn.
  virtual bool CoversScreen(const UiPainter& /*painter*/, const UiDrawInfo& /*where*/) const { return false; }
  /// Whether Draw would show nothing (hidden, transparent, an empty text).
  virtual bool DrawsNothing() const { return DrawColor().a <= 0; }
  /// A soft picture (smoke, haze), which looks the same drawn at the world's lower resolution.
  virtual bool Soft() const { return false; }

  // ---- controls' use (runtime, never copied)
  void SetStateTint(const Color& c) { state_tint_ = c; }
  const Color& stateTint() const { return state_tint_; }
  /// A toggle's check mark is hidden this way while the toggle is off.
  void SetShown(bool shown) { shown_ = shown; }
  bool shown() const { return shown_; }

 private:
  Color state_tint_ = Color::White();
  bool shown_ = true;
};

}  // namespace engine
