#pragma once
/// The interface's part of the frame: pointer presses, drags and clicks, mouse hover, keyboard and
/// controller navigation and submit, typed text for the focused input field, and drawing every canvas.
///
/// Input runs in BeginFrame, after the input latch and before the physics steps, so hooks of clicks and
/// selection changes run before the frame's FixedUpdate and Update, and the joystick's values are fresh for
/// every physics step of the frame. Install it after InputSystem::Install (Install puts it after the
/// systems already there). Drawing is an overlay pass of the render system, registered by itself as soon
/// as a RenderSystem is in the world (or explicitly with AttachTo); headless runs never draw.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Pointer.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Navigation.h"

union SDL_Event;
struct SDL_Renderer;

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class InputField;
class Joystick;
class RenderSystem;
class Selectable;
class UiPainter;
struct LayoutNode;

class UiSystem final : public WorldSystem {
 public:
  /// Interface passes draw after other overlay passes of lower order.
  static constexpr int kOverlayOrder = 100;

  static UiSystem& Get();
  /// Adds the interface to the frame (after the systems already installed). Idempotent.
  static void Install();
  static void Uninstall();

  /// Takes one SDL event (call it for every event, next to InputSystem::HandleEvent): text input and editing
  /// keys go to the focused input field, mouse motion drives hover, a lost render device has the text
  /// rasterised again. Other events are ignored.
  static void HandleEvent(const SDL_Event& e);
  /// Where the 16:9 picture lies in the window (window pixels), for mouse hover positions. Until told
  /// otherwise the picture is 1920x1080 at the origin.
  static void SetViewLayout(int view_x, int view_y, int view_w, int view_h);
  /// Forgets every text texture; call before the renderer is destroyed (it frees them).
  static void ReleaseRendererResources();

  /// Draws through this render system's overlay passes (instead of the first one found in the world): the
  /// world canvases (WorldCanvas::kOverlayOrder) and the screen canvases (kOverlayOrder).
  void AttachTo(RenderSystem& render);

  void BeginFrame() override;
  void OnWorldReset() override;

  /// Runs this frame's interface input from these pointers (BeginFrame passes the input module's).
  void ProcessInput(std::span<const Pointer> pointers);
  /// Draws every canvas through painter.
  void Draw(UiPainter& painter);

  /// What drawing the canvases this frame would show, worked out before the world is drawn (the render
  /// pass's plan): the last graphic that covers the whole picture opaque, and the soft pictures the
  /// canvases begin with (smoke over the world with nothing sharp under it).
  struct FramePlan {
    bool covers = false;     ///< a graphic covers the picture: DrawPart begins with it
    bool draws = false;      ///< anything is drawn (from the cover on)
    bool soft_lead = false;  ///< the canvases begin with soft pictures
    int first = 0;           ///< the first graphic drawn, in drawing order across the canvases
    int lead_end = 0;        ///< the graphic after the soft lead (first when there is none)
  };
  FramePlan Plan(const UiPainter& painter);
  /// Draws the part of the canvases the render pass asks for, by the plan of this frame (everything as
  /// Draw does when no plan was made since the last draw).
  void DrawPart(UiPainter& painter, OverlayPart part);

  /// The top-most graphic that pointers hit at a position (reference pixels), as of the last layout pass.
  Graphic* Raycast(Vector2 at) const;
  /// Mouse hover position in reference pixels (tests and tools; HandleEvent sets it from mouse motion).
  void SetHoverPosition(bool over_window, Vector2 at);

  InputField* focusedField() const { return focused_.get(); }
  // ---- input field use
  void SetFocusedField(InputField* f);
  void ClearFocusedField(InputField* f);

  /// Graphics drawn by the last Draw.
  int drawnGraphics() const { return drawn_; }

 private:
  struct Hit {
    Graphic* graphic;
    Rect rect;
  };
  struct Handler {
    Selectable* selectable = nullptr;
    Joystick* joystick = nullptr;
  };
  struct Capture {
    Ref<Selectable> selectable;
    Ref<Joystick> joystick;
    bool active = false;
  };

  void EnsureOverlayPass();
  void ApplyControlStates();
  void SortCanvases();
  Handler Resolve(Graphic* hit) const;
  void PointerPressed(const Pointer& p, Capture& cap);
  void PointerReleased(const Pointer& p, Capture& cap, bool click);
  void UpdateHover(std::span<const Pointer> pointers);
  void Navigate();
  void HandleKey(const SDL_Event& e);
  void EditKey(InputField& field, const SDL_Event& e);

  std::vector<Canvas*> sorted_;
  std::vector<Hit> hits_;
  std::vector<Ref<Selectable>> scratch_;
  std::array<Capture, kMaxPointers> captures_{};
  Ref<Selectable> hovered_;
  Ref<InputField> focused_;
  MoveRepeater repeater_;
  bool suppress_submit_ = false;
  bool hover_known_ = false;
  Vector2 hover_{};
  Rect view_{0, 0, 1920, 1080};
  RenderSystem* render_ = nullptr;
  int pass_id_ = 0;
  int world_pass_id_ = 0;
  SDL_Renderer* last_renderer_ = nullptr;
  int drawn_ = 0;
  FramePlan plan_;
  bool planned_ = false;      ///< plan_ is this frame's, not yet drawn by a part other than the soft lead
  std::vector<uint8_t> kinds_;  ///< per graphic of the plan: 0 draws nothing, 1 soft, 2 sharp
};

}  // namespace engine
