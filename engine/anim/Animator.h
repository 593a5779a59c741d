#pragma once
/// Plays an AnimatorController on its object: parameters set by the game choose the state through the
/// controller's transitions; the state's motion writes sprites, positions, rotation, scale, tints and
/// active flags of the object and its children.
///
/// Animation advances once per frame after Update and its routines (the animation system's AfterUpdate),
/// by Time::deltaTime() (or the unscaled frame time with unscaled_time) times `speed` and the state's
/// speed: first one transition may fire, then time advances, then the pose is written. So a trigger set
/// in FixedUpdate or Update shows in the same frame's picture.
///
/// Disabling the component (or its object) freezes it where it is: no time passes and nothing is written;
/// parameters can still be set and triggers wait. Enabling it again continues from the same state and time.
/// Tracks write only what they animate; a value a state does not animate keeps what it was last given.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatorController;
class SpriteRenderer;
class Graphic;

class Animator : public Component {
 public:
  // ---- scene data
  const AnimatorController* controller = nullptr;  ///< asset "animations/x.json"; not owned
  float speed = 1;             ///< playback rate; below 0 counts as 0
  bool unscaled_time = false;  ///< advance by real frame time (interface overlays that play while time is stopped)

  // ---- parameters (unknown names, or a name of another type, are ignored with one warning per name)
  /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;

  /// Switches to a state at once, at a normalised time (0 = its start); an unknown state is a warning.
  void Play(std::string_view state, float normalized_time = 0);
  /// Finds the child objects and renderers the tracks name again (after children were added or renamed).
  void Rebind();

  // ---- queries (tests and tools)
  /// The current state's name; empty without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const;
  /// The current motion's clip name (for blend states, the chosen direction's clip); empty without one.
  const std::string& currentClipName() const;
  /// Normalised time in the current state: 1 is the end of a one-shot, 2.5 half way through a third loop.
  double normalizedTime() const { return normalized_time_; }

  /// One frame of animation of dt seconds (already scaled by time scale; speed is applied here).
  /// Called by the animation system; tests may call it directly.
  void Advance(float dt);

  ~Animator() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Target {
    Ref<GameObject> object;
    Ref<SpriteRenderer> renderer;
    Ref<Graphic> graphic;  ///< an interface element takes colour tracks when there is no SpriteRenderer
  };

  bool EnsureController();
  int Param(std::string_view name, int type, const char* op) const;
  Value ValueOf(int param) const;
  void Warn(std::string_view name, const char* what) const;
  bool ConditionsHold(const struct AnimTransition& t) const;
  bool TryTransitions();
  void Enter(int state, float offset);
  void ChooseMotion();
  void Bind();
  void WritePose();

  const AnimatorController* bound_controller_ = nullptr;
  std::vector<Value> values_;
  mutable std::vector<std::string> warned_;  ///< names already reported
  std::vector<Target> targets_;
  bool targets_bound_ = false;
  int state_ = -1;
  int motion_ = -1;  ///< clip index being played
  int blend_choice_ = -1;  ///< index into the blend state's motions
  Vector2 facing_;         ///< direction of the last blend motion chosen, kept across states for ties
  bool has_facing_ = false;
  double normalized_time_ = 0;
};

}  // namespace engine
