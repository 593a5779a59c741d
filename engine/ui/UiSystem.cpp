/*
 * Runs the interface's frame: it turns pointers, navigation axes and SDL events into calls on
 * controls and draws the canvases through overlay passes of the render system. BeginFrame makes
 * sure the passes exist, then ProcessInput gathers the raycast targets in drawing order, and
 * presses, releases and hover look them up through Raycast and Resolve. For drawing, Plan applies
 * the control states and records which graphics belong to which part, and DrawPart follows that
 * record. Captures, hover and focus last from frame to frame until OnWorldReset clears them.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RenderContextPainter.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiLists.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/WorldCanvas.h"

namespace engine {
namespace {

// What a control's hooks run is game code; a failure there ends that one action, never the frame.
template <class F>
void Guard(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("interface ") + what + " stopped: " + e.what());
  } catch (...) {
    Log::Error(std::string("interface ") + what + " stopped");
  }
}

}  // namespace

UiSystem& UiSystem::Get() {
  static UiSystem system;
  return system;
}

void UiSystem::Install() {
  // Re-adding puts the interface after whatever is installed now (the input latch above all).
  World::Get().RemoveSystem(&Get());
  World::Get().AddSystem(&Get());
  Get().EnsureOverlayPass();
}

void UiSystem::Uninstall() {
  UiSystem& s = Get();
  const auto& systems = World::Get().systems();
  // The pointer is only compared here, not followed: a render system no longer in the world's list
  // may have been freed.
  if (s.render_ && std::find(systems.begin(), systems.end(), s.render_) != systems.end()) {
    s.render_->RemoveOverlayPass(s.pass_id_);
    s.render_->RemoveOverlayPass(s.world_pass_id_);
  }
  s.render_ = nullptr;
  s.pass_id_ = 0;
  s.world_pass_id_ = 0;
  World::Get().RemoveSystem(&s);
}

void UiSystem::ReleaseRendererResources() {
  Text::ForgetAllTextures();
  // With no last renderer, DrawPart adopts the next one it meets without forgetting the textures a
  // second time.
  Get().last_renderer_ = nullptr;
}

void UiSystem::SetViewLayout(int view_x, int view_y, int view_w, int view_h) {
  // The view's size is a divisor when mouse positions are mapped in HandleEvent, so it is kept at
  // 1 or more.
  Get().view_ = {static_cast<float>(view_x), static_cast<float>(view_y), static_cast<float>(std::max(view_w, 1)),
                 static_cast<float>(std::max(view_h, 1))};
}

void UiSystem::AttachTo(RenderSystem& render) {
  const auto& systems = World::Get().systems();
  // A render system made where the last one was has the same address but not its passes.
  if (render_ == &render && render.HasOverlayPass(pass_id_)) return;
  // Moving to another render system takes the passes off the old one, but only while the world
  // still lists it.
  if (render_ && render_ != &render && std::find(systems.begin(), systems.end(), render_) != systems.end()) {
    render_->RemoveOverlayPass(pass_id_);
    render_->RemoveOverlayPass(world_pass_id_);
  }
  render_ = &render;
  world_pass_id_ = render.AddOverlayPass(
      [](RenderContext& context) {
        // World canvases are drawn as seen by a camera, so without one this pass draws nothing,
        // and its plan says so too.
        if (const Camera* camera = context.camera()) {
          RenderContextPainter painter(context);
          WorldCanvas::DrawAll(painter, *camera);
        }
      },
      WorldCanvas::kOverlayOrder,
      [](RenderContext& context) {
        RenderSystem::OverlayPlan plan;
        const Camera* camera = context.camera();
        plan.draws = camera && WorldCanvas::DrawsAny(*camera);
        return plan;
      });
  // The last callback does more than answer: Plan also stores the ranges that DrawPart uses when
  // the first callback draws.
  pass_id_ = render.AddOverlayPass(
      [](RenderContext& context) {
        RenderContextPainter painter(context);
        UiSystem::Get().DrawPart(painter, context.part());
      },
      kOverlayOrder,
      [](RenderContext& context) {
        const RenderContextPainter painter(context);
        const FramePlan p = UiSystem::Get().Plan(painter);
        RenderSystem::OverlayPlan plan;
        plan.draws = p.draws;
        plan.covers = p.covers;
        plan.soft_lead = p.soft_lead;
        return plan;
      });
}

void UiSystem::EnsureOverlayPass() {
  const auto& systems = World::Get().systems();
  // Only one in the world may be asked for its passes: another may have been freed. One at a freed one's
  // address without our passes is a new one.
  if (render_ && (std::find(systems.begin(), systems.end(), render_) == systems.end() ||
                  !render_->HasOverlayPass(pass_id_))) {
    // Its renderer is on the way out and takes the text textures with it.
    render_ = nullptr;
    pass_id_ = 0;
    world_pass_id_ = 0;
    ReleaseRendererResources();
  }
  if (render_) return;
  // The first render system in the world's list is taken. If there is none, render_ stays null and
  // the next BeginFrame looks again.
  for (WorldSystem* s : systems) {
    if (auto* r = dynamic_cast<RenderSystem*>(s)) {
      AttachTo(*r);
      return;
    }
  }
}

void UiSystem::BeginFrame() {
  EnsureOverlayPass();
  ProcessInput(Input::pointers());
}

void UiSystem::OnWorldReset() {
  for (Capture& c : captures_) c = Capture{};
  hovered_ = nullptr;
  focused_ = nullptr;
  repeater_.Reset();
  suppress_submit_ = false;
  // Both lists name objects of the world being reset, so they must not outlive it.
  hits_.clear();
  sorted_.clear();
}

// ---------------------------------------------------------------- layout and hits

void UiSystem::SortCanvases() {
  sorted_.clear();
  for (Canvas* c : UiLists::canvases.items()) {
    if (c->isActiveAndEnabled() && c->IsRoot()) sorted_.push_back(c);
  }
  // std::sort does not keep the order of equal elements, so the enabling serial decides; otherwise
  // canvases of the same sorting order could swap places between frames.
  std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sorting_order != b->sorting_order) return a->sorting_order < b->sorting_order;
    return a->enableSerial() < b->enableSerial();
  });
}

Graphic* UiSystem::Raycast(Vector2 at) const {
  // Hits are stored in drawing order, so searching from the back finds the topmost graphic first.
  // Where canvases of order 0 and 5 overlap, the one of order 5 wins.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (it->rect.Contains(at.x, at.y)) return it->graphic;
  }
  return nullptr;
}

UiSystem::Handler UiSystem::Resolve(Graphic* hit) const {
  Handler h;
  if (!hit) return h;
  // Climbs from the graphic to the control that owns it, so a press on a button's label reaches
  // the button. A control that is not interactable is still returned, and callers must check for
  // that.
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (auto* j = go->GetComponent<Joystick>(); j && j->isActiveAndEnabled()) {
      h.joystick = j;
      return h;
    }
    if (auto* s = go->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) {
      h.selectable = s;
      return h;
    }
    // Tested after the object's own components, so a control on the canvas object itself is still
    // found, but none above it.
    if (go->GetComponent<Canvas>()) break;
  }
  return h;
}

// ---------------------------------------------------------------- input

void UiSystem::ProcessInput(std::span<const Pointer> pointers) {
  SortCanvases();
  hits_.clear();
  for (Canvas* c : sorted_) {
    WalkTree(
        *c->gameObject(), CanvasNode(*c),
        [this](GameObject& go, const LayoutNode& node) {
          const Rect screen = node.Screen();
          for (const auto& comp : go.components()) {
            if (auto* rl = dynamic_cast<RectLayout*>(comp.get())) {
              rl->SetLastScreenRect(screen);
            } else if (auto* g = dynamic_cast<Graphic*>(comp.get())) {
              if (g->enabled() && g->raycast_target) hits_.push_back({g, screen});
            }
          }
        },
        [](GameObject&) {});
  }

  // Toggles whose is_on was written directly report it now, before anything clicks them.
  scratch_.clear();
  // Reporting runs hooks that may enable or disable controls and so change the live list; the loop
  // below therefore walks a copy.
  for (Selectable* s : UiLists::selectables.items()) scratch_.push_back(s);
  for (const Ref<Selectable>& r : scratch_) {
    if (auto* t = dynamic_cast<Toggle*>(r.get()); t && t->hasUnreportedChange())
      Guard("switch change", [t] { t->ReportFieldChange(); });
  }

  std::array<bool, kMaxPointers> listed{};
  for (const Pointer& p : pointers) {
    // The id is the index into captures_, so others are skipped.
    if (p.id < 0 || p.id >= kMaxPointers) continue;
    Capture& cap = captures_[static_cast<size_t>(p.id)];
    listed[static_cast<size_t>(p.id)] = true;
    if (p.pressed) {
      // A new press while the old capture is still held means its release never came; the old one
      // ends without a click.
      if (cap.active) PointerReleased(p, cap, false);
      PointerPressed(p, cap);
    }
    // Dragging comes before the release below, so the stick gets the pointer's last position
    // before its drag ends.
    if (Joystick* j = cap.joystick.get(); j && cap.active && (p.down || p.released)) j->Drag(p.reference);
    // A tap pressed and released within one frame passes through both the press above and this
    // release, and so still clicks. A pointer that is merely no longer down lets go without
    // clicking.
    if (p.released || !p.down) PointerReleased(p, cap, p.released);
  }
  // A pointer that vanished without its release (input reset, focus loss) lets go without clicking.
  for (size_t i = 0; i < captures_.size(); ++i) {
    // The default pointer's position does not matter, since without a click it is not looked at.
    if (!listed[i] && captures_[i].active) PointerReleased(Pointer{}, captures_[i], false);
  }

  UpdateHover(pointers);
  Navigate();
}

void UiSystem::PointerPressed(const Pointer& p, Capture& cap) {
  const Handler h = Resolve(Raycast(p.reference));
  // A press anywhere but on the field being edited ends the editing, before any selection changes.
  if (InputField* f = focused_.get(); f && h.selectable != f) Guard("end of editing", [f] { f->DeactivateInputField(); });
  EventSystem* es = EventSystem::current();
  if (h.joystick) {
    cap.active = true;
    cap.joystick = h.joystick;
    h.joystick->BeginDrag(p.id, p.reference);
    return;
  }
  // A control that is not interactable captures nothing, yet still keeps the press from clearing
  // the selection at the end.
  if (h.selectable && h.selectable->IsInteractable()) {
    cap.active = true;
    cap.selectable = h.selectable;
    h.selectable->SetPointerPressed(true);
    Selectable* s = h.selectable;
    // Both calls share one guard, so a failure while selecting also skips OnPointerDown.
    Guard("press", [es, s] {
      if (es) es->SetSelectedGameObject(s->gameObject());
      s->OnPointerDown();
    });
    return;
  }
  // A press on nothing that can be selected takes the selection away, as on any desktop interface.
  if (es && !h.selectable) es->SetSelectedGameObject(nullptr);
}

void UiSystem::PointerReleased(const Pointer& p, Capture& cap, bool click) {
  Joystick* j = cap.joystick.get();
  Selectable* s = cap.selectable.get();
  // Cleared before any hook runs, so game code called from the click finds the pointer already let
  // go.
  cap = Capture{};
  if (j && j->pointerId() >= 0) j->EndDrag();
  if (!s) return;
  s->SetPointerPressed(false);
  // A click needs the release to resolve to the control that was pressed; sliding off before
  // letting go cancels it. The lookup uses the hits gathered at the start of this input pass.
  if (click && s->IsInteractable() && Resolve(Raycast(p.reference)).selectable == s)
    Guard("click", [s] { s->OnPointerClick(); });
}

void UiSystem::UpdateHover(std::span<const Pointer> pointers) {
  // Starts from the position last given by mouse events or SetHoverPosition; a listed pointer with
  // id 0 overrides it for this pass.
  bool known = hover_known_;
  Vector2 at = hover_;
  for (const Pointer& p : pointers) {
    if (p.id == 0) {
      known = true;
      at = p.reference;
    }
  }
  Selectable* now = known ? Resolve(Raycast(at)).selectable : nullptr;
  Selectable* before = hovered_.get();
  if (before && before != now) before->SetHovered(false);
  if (now) now->SetHovered(true);  // again each frame: a control switched off and on forgets it
  hovered_ = now;
}

void UiSystem::SetHoverPosition(bool over_window, Vector2 at) {
  hover_known_ = over_window;
  hover_ = at;
}

void UiSystem::Navigate() {
  EventSystem* es = EventSystem::current();
  // While a field is edited, the keys belong to its text. The repeater is reset so that a
  // direction held through the editing does not count as an ongoing repeat afterwards.
  if (!es || !es->send_navigation_events || focused_.get()) {
    repeater_.Reset();
    return;
  }
  const Vector2 axes{Input::GetAxisRaw(es->horizontal_axis), Input::GetAxisRaw(es->vertical_axis)};
  MoveDirection d{};
  // True only when a move is due now, and d is used only then; the repeater is updated on each
  // call that gets here so it can time its delays.
  if (repeater_.Update(axes, es->move_threshold, Time::realtimeSinceStartup(), es->repeat_delay,
                       es->input_actions_per_second, d)) {
    const auto& all = UiLists::selectables.items();
    if (Selectable* cur = es->currentSelectable()) {
      if (Selectable* next = FindSelectable(*cur, d, all))
        Guard("selection", [es, next] { es->SetSelectedGameObject(next->gameObject()); });
    } else {
      // Nothing selected yet (or the selection was switched off): the first press only picks a start.
      Selectable* pick = nullptr;
      // The configured first object wins if it is active and navigable; otherwise the earliest
      // enabled navigable control is picked.
      if (GameObject* first = es->first_selected_game_object.get(); first && first->activeInHierarchy()) {
        if (Selectable* s = first->GetComponent<Selectable>(); s && s->IsNavigable()) pick = s;
      }
      for (size_t i = 0; !pick && i < all.size(); ++i) {
        if (all[i]->IsNavigable()) pick = all[i];
      }
      if (pick) Guard("selection", [es, pick] { es->SetSelectedGameObject(pick->gameObject()); });
    }
  }

  // The Enter that closed a field may still be held for several frames. Submit stays blocked until
  // the button is seen up, so that press cannot reach the control.
  if (suppress_submit_ && !Input::GetButton(es->submit_button)) suppress_submit_ = false;
  if (!suppress_submit_ && Input::GetButtonDown(es->submit_button)) {
    // The selection is asked for again because the move above may have changed it in this same
    // frame.
    if (Selectable* cur = es->currentSelectable(); cur && cur->IsInteractable()) Guard("submit", [cur] { cur->OnSubmit(); });
  }
}

// ---------------------------------------------------------------- events

void UiSystem::HandleEvent(const SDL_Event& e) {
  UiSystem& s = Get();
  switch (e.type) {
    case SDL_TEXTINPUT:
      if (InputField* f = s.focused_.get()) {
        // The length is bounded by the event's fixed array, so the read stays inside it even
        // without a terminator.
        const std::string_view typed(e.text.text, strnlen(e.text.text, sizeof e.text.text));
        Guard("typing", [f, typed] { f->Insert(typed); });
      }
      break;
    case SDL_KEYDOWN:
      s.HandleKey(e);
      break;
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches, and those must not set a hover position.
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        s.hover_known_ = true;
        // Window pixels become reference pixels. With the view at x 100 and 960 wide, a mouse at
        // 580 gives 480 * 1920 / 960 = 960, the middle of the screen.
        s.hover_ = {(static_cast<float>(e.motion.x) - s.view_.x) * kReferenceWidth / s.view_.w,
                    (static_cast<float>(e.motion.y) - s.view_.y) * kReferenceHeight / s.view_.h};
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) s.hover_known_ = false;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture of the renderer is lost; the lines are rasterised again at the next draw.
      Text::ForgetAllTextures();
      break;
    default:
      break;
  }
}

void UiSystem::HandleKey(const SDL_Event& e) {
  InputField* f = focused_.get();
  if (f) Guard("typing", [this, f, &e] { EditKey(*f, e); });
}

void UiSystem::EditKey(InputField& field, const SDL_Event& e) {
  InputField* f = &field;
  switch (e.key.keysym.sym) {
    case SDLK_BACKSPACE: f->Backspace(); break;
    case SDLK_DELETE: f->DeleteForward(); break;
    case SDLK_LEFT: f->MoveCaret(-1); break;
    case SDLK_RIGHT: f->MoveCaret(1); break;
    case SDLK_HOME: f->MoveCaretToStart(); break;
    case SDLK_END: f->MoveCaretToEnd(); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // The same key is the submit input; it must not open the field again in this frame.
      suppress_submit_ = true;
      f->DeactivateInputField();
      break;
    case SDLK_ESCAPE: f->Cancel(); break;
    default: break;
  }
}

void UiSystem::SetFocusedField(InputField* f) {
  InputField* old = focused_.get();
  // The new field is stored before the old one is told to stop: if that leads to ClearFocusedField
  // for the old field, it no longer matches and the new focus survives.
  focused_ = f;
  if (old && old != f) old->DeactivateInputField();
}

void UiSystem::ClearFocusedField(InputField* f) {
  // A field may give up only its own focus, never one that has since passed to another.
  if (focused_.get() == f) focused_ = nullptr;
}

// ---------------------------------------------------------------- drawing

void UiSystem::ApplyControlStates() {
  for (Selectable* s : UiLists::selectables.items()) {
    // Refresh comes before ApplyState, so the state is shown on an up-to-date field.
    if (auto* f = dynamic_cast<InputField*>(s)) f->Refresh();  // the text field may have been written directly
    s->ApplyState();
  }
}

void UiSystem::Draw(UiPainter& painter) {
  // Any stored plan is dropped, so a direct draw applies states and sorts afresh and is not cut to
  // an earlier frame's range.
  planned_ = false;
  DrawPart(painter, OverlayPart::All);
}

UiSystem::FramePlan UiSystem::Plan(const UiPainter& painter) {
  // The controls' colours and sprites are what the cover and the lead are judged by.
  ApplyControlStates();
  SortCanvases();
  kinds_.clear();
  // Index of the last graphic that hides the whole screen, counted across all canvases; -1 means
  // none.
  int cover = -1;
  bool caret = false;
  for (Canvas* c : sorted_) {
    ForEachGraphic(*c->gameObject(), CanvasNode(*c), [&](Graphic& g, const UiDrawInfo& where) {
      // 0 draws nothing, 1 is soft, 2 is sharp.
      const uint8_t kind = g.DrawsNothing() ? 0 : (g.Soft() ? 1 : 2);
      // The size before the push is this graphic's own index. Later covers overwrite earlier ones,
      // since the last one hides all that came before it.
      if (kind != 0 && g.CoversScreen(painter, where)) cover = static_cast<int>(kinds_.size());
      kinds_.push_back(kind);
    });
  }
  if (InputField* f = focused_.get(); f && f->isActiveAndEnabled()) caret = true;
  FramePlan p;
  p.covers = cover >= 0;
  // Drawing starts at the cover itself, or at the first graphic without one.
  p.first = std::max(cover, 0);
  const int n = static_cast<int>(kinds_.size());
  for (int i = p.first; i < n; ++i) p.draws = p.draws || kinds_[static_cast<size_t>(i)] != 0;
  // The soft lead: the soft pictures before anything sharp (a caret is sharp and could be anywhere).
  p.lead_end = p.first;
  if (!p.covers && !caret) {
    // Kinds 1, 0, 1, 2, 1 without a cover or caret give a lead_end of 3: the first three form the
    // lead and the rest starts at the sharp one.
    while (p.lead_end < n && kinds_[static_cast<size_t>(p.lead_end)] != 2) {
      p.soft_lead = p.soft_lead || kinds_[static_cast<size_t>(p.lead_end)] == 1;
      ++p.lead_end;
    }
  }
  // Graphics that draw nothing do not make a lead by themselves, so the range falls back to empty
  // and the rest starts at first.
  if (!p.soft_lead) p.lead_end = p.first;
  plan_ = p;
  planned_ = true;
  return p;
}

void UiSystem::DrawPart(UiPainter& painter, OverlayPart part) {
  if (SDL_Renderer* r = painter.renderer(); r && r != last_renderer_) {
    // A change of renderer makes the old textures unusable. The first renderer ever seen has none
    // to forget, and painters without a renderer leave this record alone.
    if (last_renderer_) Text::ForgetAllTextures();
    last_renderer_ = r;
  }
  DrawRange range;
  // A plan's indices count graphics in the order of sorted_, so with a plan the list is used as
  // Plan left it, without sorting again.
  if (planned_) {
    // The rest picks up exactly where the lead stopped, so no graphic is drawn twice or missed; a
    // full draw starts at the first one that can show.
    range.from = part == OverlayPart::Rest ? plan_.lead_end : plan_.first;
    if (part == OverlayPart::SoftLead) range.to = plan_.lead_end;
  } else {
    ApplyControlStates();
    SortCanvases();
  }
  // After the soft lead the plan is kept, because the rest still needs it.
  if (part != OverlayPart::SoftLead) planned_ = false;  // the next frame plans again
  // The count starts again with the lead or a full draw, and the rest adds to it, so it covers the
  // whole frame.
  if (part != OverlayPart::Rest) drawn_ = 0;
  for (Canvas* c : sorted_) {
    // One range is shared by all canvases because the plan's indices run on from one canvas to the
    // next.
    drawn_ += DrawTree(painter, *c->gameObject(), CanvasNode(*c), &range);
    if (range.next >= range.to) break;  // the soft lead is drawn; the rest comes later
  }
}

}  // namespace engine
