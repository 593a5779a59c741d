/*
 * Runs a state machine over the controller's data and writes the resulting pose to scene objects.
 * The setters store parameters in values_, which shares its indices with the controller's
 * parameter list; Advance then binds targets if needed, lets a transition fire, picks the motion,
 * moves time and writes the pose. targets_ runs parallel to the controller's bindings, and motion_
 * indexes its clips. Every path that uses this state goes through EnsureController first or checks
 * bound_controller_, because the public controller pointer can be changed at any moment.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

PORCELAIN_COMPONENT(Animator) {
  t.Field("controller", &Animator::controller, "the animation controller, \"animations/x.json\"");
  t.Field("speed", &Animator::speed, "playback rate; below 0 counts as 0");
  t.Field("unscaled_time", &Animator::unscaled_time,
          "advance by real frame time (interface overlays that play while time is stopped)");
  t.MethodFn<std::string>("SetTrigger", [](Animator& a, const std::string& n) { a.SetTrigger(n); });
  t.MethodFn<std::string>("ResetTrigger", [](Animator& a, const std::string& n) { a.ResetTrigger(n); });
  // No time is passed on, so a Play made through this entry starts the state at 0.
  t.MethodFn<std::string>("Play", [](Animator& a, const std::string& n) { a.Play(n); });
}

namespace {

// Margin for comparing direction scores, so that float rounding does not decide between two
// equally close directions.
constexpr float kTie = 1e-5f;

const char* TypeName(int type) {
  switch (static_cast<AnimParamType>(type)) {
    case AnimParamType::Float: return "float";
    case AnimParamType::Int: return "int";
    case AnimParamType::Bool: return "bool";
    case AnimParamType::Trigger: return "trigger";
  }
  return "?";
}

// The name queries return references, so their empty answer needs a string that outlives the call.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

// The system's list holds raw pointers, so the animator must leave it before its memory goes. If
// OnDisable has already removed it, this finds nothing and does nothing.
Animator::~Animator() { AnimationSystem::Remove(this); }

void Animator::OnEnable() {
  AnimationSystem::Install();
  AnimationSystem::Add(this);
}

void Animator::OnDisable() { AnimationSystem::Remove(this); }

// ---------------------------------------------------------------- parameters

void Animator::Warn(std::string_view name, const char* what) const {
  // The name alone is the key: after a warning about a missing parameter, a state or child path of
  // the same name is not reported either. The list is mutable because the const getters warn as
  // well.
  for (const auto& w : warned_)
    if (w == name) return;
  warned_.emplace_back(name);
  const GameObject* go = gameObject();
  Log::Warning("Animator on '" + (go ? go->name() : std::string("?")) + "': " + what + " \"" + std::string(name) +
               "\"" + (controller ? " in " + controller->name() : std::string(" (no controller)")));
}

// Turns a name into an index into the controller's parameters, or -1 when the controller, the name
// or the expected type does not match. On -1 the setters change nothing and the getters receive a
// zero Value from ValueOf.
int Animator::Param(std::string_view name, int type, const char* op) const {
  if (!controller) {
    Warn(name, op);
    return -1;
  }
  const int i = controller->FindParameter(name);
  if (i < 0) {
    Warn(name, "no parameter");
    return -1;
  }
  const AnimParamType actual = controller->parameters()[static_cast<size_t>(i)].type;
  if (static_cast<int>(actual) != type) {
    // The message is built only on the first mistake per name.
    for (const auto& w : warned_)
      if (w == name) return -1;
    const std::string what = std::string(op) + " on a " + TypeName(static_cast<int>(actual)) + " parameter";
    Warn(name, what.c_str());
    return -1;
  }
  return i;
}

Animator::Value Animator::ValueOf(int param) const {
  if (param < 0 || !controller) return {};
  // Stored values count only while they belong to the present controller. Before the first
  // binding, or just after the pointer was changed, the parameter's defaults answer instead, so a
  // const getter need not bind anything.
  if (bound_controller_ == controller && static_cast<size_t>(param) < values_.size())
    return values_[static_cast<size_t>(param)];
  const AnimParam& p = controller->parameters()[static_cast<size_t>(param)];
  return {p.default_float, p.default_int, p.default_bool};
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Param(name, static_cast<int>(AnimParamType::Trigger), "SetTrigger");
  // EnsureController must come before the write: values_ may still be empty or sized for an
  // earlier controller, and binding later would overwrite the trigger with its default.
  if (i >= 0 && EnsureController()) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Param(name, static_cast<int>(AnimParamType::Trigger), "ResetTrigger");
  if (i >= 0 && EnsureController()) values_[static_cast<size_t>(i)].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Param(name, static_cast<int>(AnimParamType::Bool), "SetBool");
  if (i >= 0 && EnsureController()) values_[static_cast<size_t>(i)].b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = Param(name, static_cast<int>(AnimParamType::Float), "SetFloat");
  if (i >= 0 && EnsureController()) values_[static_cast<size_t>(i)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = Param(name, static_cast<int>(AnimParamType::Int), "SetInteger");
  if (i >= 0 && EnsureController()) values_[static_cast<size_t>(i)].i = value;
}

bool Animator::GetBool(std::string_view name) const {
  return ValueOf(Param(name, static_cast<int>(AnimParamType::Bool), "GetBool")).b;
}

float Animator::GetFloat(std::string_view name) const {
  return ValueOf(Param(name, static_cast<int>(AnimParamType::Float), "GetFloat")).f;
}

int Animator::GetInteger(std::string_view name) const {
  return ValueOf(Param(name, static_cast<int>(AnimParamType::Int), "GetInteger")).i;
}

// ---------------------------------------------------------------- states

bool Animator::EnsureController() {
  // For a controller already bound, state_ stays at -1 if it had no entry state, and the animator
  // then does nothing.
  if (controller == bound_controller_) return controller && state_ >= 0;
  // Recorded before the entry state is checked, so a controller without one is reset once and not
  // on each call. facing_ is left alone and carries over to the new controller.
  bound_controller_ = controller;
  values_.clear();
  targets_.clear();
  targets_bound_ = false;
  state_ = motion_ = blend_choice_ = -1;
  normalized_time_ = 0;
  if (!controller || controller->entryState() < 0) return false;
  // One value per parameter in the controller's own order, so an index from Param or from a
  // condition fits both lists.
  for (const AnimParam& p : controller->parameters()) values_.push_back({p.default_float, p.default_int, p.default_bool});
  Enter(controller->entryState(), 0);
  return true;
}

void Animator::Play(std::string_view state, float normalized_time) {
  // Binding comes first so that a Play before the first frame lasts; otherwise the first Advance
  // would bind the controller and enter its entry state instead.
  if (!EnsureController()) {
    Warn(state, "Play without a controller:");
    return;
  }
  const int s = controller->FindState(state);
  if (s < 0) {
    Warn(state, "no state");
    return;
  }
  // This changes the state but writes no pose. The next Advance does that, and may first take a
  // transition out of the new state.
  Enter(s, std::max(0.0f, normalized_time));
}

void Animator::Enter(int state, float offset) {
  state_ = state;
  normalized_time_ = offset;
  // The old index refers to another state's motions, and clearing it makes ChooseMotion pick
  // afresh even without input.
  blend_choice_ = -1;
  ChooseMotion();
}

// Sets motion_ for the current state. A plain state has one clip; a blend state shows the single
// motion whose direction best matches its two parameters, with no mixing of clips.
void Animator::ChooseMotion() {
  const AnimState& s = controller->states()[static_cast<size_t>(state_)];
  if (!s.IsBlend()) {
    motion_ = s.clip;
    return;
  }
  const Vector2 p(ValueOf(s.blend_x).f, ValueOf(s.blend_y).f);
  const float len = p.Length();
  // The direction to match: the parameters, or with no input the facing already shown.
  Vector2 want;
  // Only the direction of the input matters: (3, 4) becomes (0.6, 0.8). Near-zero input is not
  // divided; it keeps the choice made in this state, or in a newly entered state falls back to
  // facing_, then to the first motion.
  if (len > 1e-6f) want = p / len;
  else if (blend_choice_ >= 0) return;
  else if (has_facing_) want = facing_;
  else want = s.motions.front().direction;

  auto dot = [](Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; };
  int best = 0;
  // The dot product of two unit vectors is at least -1, so the first motion beats this start
  // value.
  float best_score = -2;
  for (size_t i = 0; i < s.motions.size(); ++i) {
    const float score = dot(want, s.motions[i].direction);
    // A later motion must win by more than kTie, so among equals the first in the list is taken.
    if (score > best_score + kTie) {
      best_score = score;
      best = static_cast<int>(i);
    }
  }
  // On a tie (an exact diagonal between four directions) the facing already shown stays.
  if (has_facing_) {
    float kept_score = -2;
    for (size_t i = 0; i < s.motions.size(); ++i) {
      const float score = dot(want, s.motions[i].direction);
      // Motions within kTie of the best compete on closeness to facing_. Input (1, 1) scores about
      // 0.707 for both right (1, 0) and up (0, 1); if up was showing, closeness is 0 for right and
      // 1 for up, so up stays.
      if (score >= best_score - kTie) {
        const float closeness = dot(facing_, s.motions[i].direction);
        if (closeness > kept_score + kTie) {
          kept_score = closeness;
          best = static_cast<int>(i);
        }
      }
    }
  }
  blend_choice_ = best;
  // The motion's own direction is stored, not the input, so the next tie is judged against what is
  // on screen.
  facing_ = s.motions[static_cast<size_t>(best)].direction;
  has_facing_ = true;
  motion_ = s.motions[static_cast<size_t>(best)].clip;
}

// All conditions must hold, and an empty list holds at once. values_ is indexed directly, so
// EnsureController must have succeeded before this is called.
bool Animator::ConditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    const Value& v = values_[static_cast<size_t>(c.param)];
    const bool is_int = controller->parameters()[static_cast<size_t>(c.param)].type == AnimParamType::Int;
    // Greater and Less accept int and float parameters through this one number, while Equals and
    // NotEquals below compare the integer field.
    const float number = is_int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.op) {
      case AnimCondition::Op::Trigger:
      case AnimCondition::Op::If: ok = v.b; break;
      case AnimCondition::Op::IfNot: ok = !v.b; break;
      case AnimCondition::Op::Greater: ok = number > c.threshold; break;
      case AnimCondition::Op::Less: ok = number < c.threshold; break;
      case AnimCondition::Op::Equals: ok = v.i == c.value; break;
      case AnimCondition::Op::NotEquals: ok = v.i != c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::TryTransitions() {
  auto fires = [this](const AnimTransition& t) {
    // normalized_time_ is not wrapped for loops, so an exit time of 0.75 stays passed in later
    // rounds, for example at 2.1.
    return (!t.has_exit_time || normalized_time_ >= t.exit_time) && ConditionsHold(t);
  };
  const AnimTransition* chosen = nullptr;
  for (const AnimTransition& t : controller->anyStateTransitions()) {
    // Without this skip, a condition that stays true would re-enter the current state every frame
    // and hold it at its start.
    if (t.to == state_ && !t.to_self) continue;
    if (fires(t)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen) {
    // The state's own transitions are tried only if no any-state transition fired; in both lists
    // the first match wins, so their order is their priority.
    for (const AnimTransition& t : controller->states()[static_cast<size_t>(state_)].transitions) {
      if (fires(t)) {
        chosen = &t;
        break;
      }
    }
  }
  // Triggers tested along the way remain set for a later frame.
  if (!chosen) return false;
  // A trigger is used up by the transition that tested it.
  for (const AnimCondition& c : chosen->conditions)
    if (c.op == AnimCondition::Op::Trigger) values_[static_cast<size_t>(c.param)].b = false;
  Enter(chosen->to, chosen->offset);
  return true;
}

// ---------------------------------------------------------------- frame

void Animator::Advance(float dt) {
  if (!EnsureController()) return;
  if (!targets_bound_) Bind();
  // Exit times are tested against the time reached last frame, so a one-shot that passes 1 in this
  // frame shows its end pose before an exit at 1 can fire.
  TryTransitions();
  // Looked up after the transition, which may have changed state_.
  const AnimState& s = controller->states()[static_cast<size_t>(state_)];
  // Parameters may have changed since the last frame. normalized_time_ is kept, so a turn
  // continues at the same phase in the new direction's clip.
  if (s.IsBlend()) ChooseMotion();
  // The clamp covers the animator's speed; a negative state speed makes the rate negative, and the
  // test below then holds time still.
  const float rate = std::max(0.0f, speed) * s.speed;
  const float length = motion_ >= 0 ? controller->clips()[static_cast<size_t>(motion_)].length : 0;
  if (dt > 0 && rate > 0) {
    // Time is counted in clip lengths: 0.02 s at rate 1 in a 0.5 s clip adds 0.04.
    if (length > 0) normalized_time_ += static_cast<double>(dt) * rate / length;
    else normalized_time_ = std::max(normalized_time_, 1.0);  // a still pose is complete at once
  }
  WritePose();
}

// The search itself waits for the next Advance, so several calls in one frame cost a single
// search.
void Animator::Rebind() { targets_bound_ = false; }

void Animator::Bind() {
  // Set before the search, so a missing child is not looked for again each frame; Rebind or a new
  // controller starts another search.
  targets_bound_ = true;
  targets_.assign(controller->bindings().size(), Target{});
  GameObject* self = gameObject();
  if (!self) return;
  for (size_t i = 0; i < controller->bindings().size(); ++i) {
    const AnimBinding& b = controller->bindings()[i];
    GameObject* go = self;
    size_t start = 0;
    // Goes down one child per path part. For "Door/Solid" the first pass takes "Door" and moves
    // start to 5, the second takes "Solid" and ends the loop. An empty path skips the loop and
    // leaves the object itself.
    while (go && start < b.path.size()) {
      const size_t slash = b.path.find('/', start);
      const std::string name = b.path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      Transform* child = go->transform().Find(name.c_str());
      go = child ? child->gameObject() : nullptr;
      start = slash == std::string::npos ? b.path.size() : slash + 1;
    }
    if (!go) {
      Warn(b.path, "no child object");
      // The entry stays empty but keeps its place, since tracks index targets_ by binding number.
      continue;
    }
    targets_[i].object = go;
    if (b.renderer) {
      targets_[i].renderer = go->GetComponent<SpriteRenderer>();
      // Overlays drawn by the interface (the smoke transition) fade through their element's colour.
      if (!targets_[i].renderer) targets_[i].graphic = go->GetComponent<Graphic>();
      if (!targets_[i].renderer && !targets_[i].graphic) Warn(b.path.empty() ? std::string_view(self->name()) : std::string_view(b.path), "no SpriteRenderer on");
    }
  }
}

void Animator::WritePose() {
  // A state without a clip writes nothing, so the last pose stays.
  if (motion_ < 0) return;
  const AnimationClip& clip = controller->clips()[static_cast<size_t>(motion_)];
  float t = 0;
  if (clip.length > 0) {
    // A loop keeps the fraction: 2.25 in a 0.8 s clip gives 0.25 and t = 0.2 s. A one-shot stops
    // at 1, its last moment.
    const double n = clip.loop ? normalized_time_ - std::floor(normalized_time_) : std::min(normalized_time_, 1.0);
    t = static_cast<float>(n * clip.length);
  }
  for (const SpriteTrack& track : clip.sprites) {
    SpriteRenderer* r = targets_[static_cast<size_t>(track.binding)].renderer.get();
    if (!r) continue;
    const Sprite* s = track.At(t);
    if (r->sprite != s) r->sprite = s;
  }
  // Curves are written in list order, so a ColorA track placed after a Color track on the same
  // target replaces the alpha that one wrote.
  for (const CurveTrack& track : clip.curves) {
    const Target& target = targets_[static_cast<size_t>(track.binding)];
    if (NeedsRenderer(track.property)) {
      SpriteRenderer* r = target.renderer.get();
      if (!r) {
        // An interface element takes the two colour properties; a FlipX track has no effect on it.
        if (Graphic* g = target.graphic.get()) {
          if (track.property == TrackProperty::Color) g->color = track.SampleColor(t);
          else if (track.property == TrackProperty::ColorA) g->color.a = track.Sample(t);
        }
        continue;
      }
      if (track.property == TrackProperty::Color) r->color = track.SampleColor(t);
      else if (track.property == TrackProperty::ColorA) r->color.a = track.Sample(t);
      else r->flip_x = track.Sample(t) > 0.5f;
      continue;
    }
    GameObject* go = target.object.get();
    if (!go) continue;
    const float v = track.Sample(t);
    Transform& tr = go->transform();
    switch (track.property) {
      case TrackProperty::PositionX:
      case TrackProperty::PositionY: {
        // X and Y come as separate tracks, so the present position is read and one axis replaced,
        // leaving the others as they were.
        Vector3 p = tr.localPosition();
        float& axis = track.property == TrackProperty::PositionX ? p.x : p.y;
        if (axis != v) {
          axis = v;
          tr.SetLocalPosition(p);
        }
        break;
      }
      case TrackProperty::Rotation:
        if (tr.localRotation() != v) tr.SetLocalRotation(v);
        break;
      case TrackProperty::ScaleX:
      case TrackProperty::ScaleY:
      case TrackProperty::Scale: {
        Vector2 s = tr.localScale();
        const Vector2 before = s;
        // Scale passes both tests and sets both axes; ScaleX and ScaleY each pass one and keep the
        // other axis.
        if (track.property != TrackProperty::ScaleY) s.x = v;
        if (track.property != TrackProperty::ScaleX) s.y = v;
        if (!(s == before)) tr.SetLocalScale(s);
        break;
      }
      case TrackProperty::Active: {
        // The sampled value is a float, so 0.5 is the dividing line: 1 shows the object, 0 hides
        // it.
        const bool on = v > 0.5f;
        if (go->activeSelf() != on) go->SetActive(on);
        break;
      }
      default:
        break;
    }
  }
}

// ---------------------------------------------------------------- queries

const std::string& Animator::currentStateName() const {
  if (!controller || bound_controller_ != controller || state_ < 0) {
    // Until the present controller is bound, the answer is the entry state it would start in, so
    // the name is right even before the first frame.
    if (controller && controller->entryState() >= 0) return controller->states()[static_cast<size_t>(controller->entryState())].name;
    return Empty();
  }
  return controller->states()[static_cast<size_t>(state_)].name;
}

bool Animator::IsInState(std::string_view state) const { return currentStateName() == state; }

const std::string& Animator::currentClipName() const {
  // Unlike the state name, the clip has no answer before binding, since motion_ may still index
  // the clips of an earlier controller.
  if (!controller || bound_controller_ != controller || motion_ < 0) return Empty();
  return controller->clips()[static_cast<size_t>(motion_)].name;
}

}  // namespace engine
