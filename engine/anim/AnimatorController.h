#pragma once
/// A state machine of animation states read from data/animations/*.json (JSON with comments):
///
///   { "parameters": [ { "name": "walk", "type": "bool" }, { "name": "DirX", "type": "float", "default": 0 },
///                     { "name": "open", "type": "trigger" }, { "name": "stage", "type": "int" } ],
///     "clips": { "walk_down": { "loop": true,
///                  "sprites": [ { "path": "", "frames": ["sprites/player/girl_down_walk_0.svg", ...],
///                                 "frame_time": 0.13 } ],          // or "fps": 8, or "durations": [...]
///                  "tracks": [ { "path": "Solid", "property": "active", "keys": [[0, false]] },
///                              { "path": "", "property": "color", "keys": [[0, [1,1,1,1]], [0.5, [1,1,1,0]]] } ],
///                  "length": 0.52 } },                             // optional: the longest track otherwise
///     "entry": "idle",
///     "states": { "idle": { "motion": "idle_down", "speed": 1,
///                           "transitions": [ { "to": "walk", "when": [ { "param": "walk", "is": true } ] } ] },
///                 "walk": { "blend": { "x": "DirX", "y": "DirY",
///                                      "motions": [ { "direction": [0, -1], "clip": "walk_down" }, ... ] } } },
///     "any_state": [ { "to": "open", "when": [ { "param": "open" } ] } ] }
///
/// Track properties: "position.x", "position.y", "rotation" (degrees), "scale.x", "scale.y", "scale",
/// "color" ([r, g, b, a] keys), "color.a", "active" and "flip_x" (true/false keys, stepped). Conditions:
/// a trigger by name alone; a bool with "is"; a float or int with "greater" or "less"; an int with
/// "equals" or "not_equals". A transition may wait for "exit_time" (normalised time of the state, 1 = the
/// end of a one-shot) and start its target at "offset" (normalised); one without conditions needs an exit
/// time. Any-state transitions skip the state they lead to unless "to_self" is true.
///
/// Controllers are assets: loaded once, owned by the controller library, alive until the program ends.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
struct AssetLoader;

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Float;
  float default_float = 0;
  int default_int = 0;
  bool default_bool = false;
};

struct AnimCondition {
  enum class Op { Trigger, If, IfNot, Greater, Less, Equals, NotEquals };
  int param = -1;
  Op op = Op::Trigger;
  float threshold = 0;  ///< Greater, Less (floats and ints)
  int value = 0;        ///< Equals, NotEquals
};

struct AnimTransition {
  int to = -1;
  std::vector<AnimCondition> conditions;
  bool has_exit_time = false;
  float exit_time = 0;  ///< normalised time of the source state
  float offset = 0;     ///< normalised time at which the target starts
  bool to_self = false; ///< any-state transitions only
};

/// A motion chosen by the direction of two float parameters.
struct BlendMotion {
  Vector2 direction;  ///< unit length
  int clip = -1;
};

struct AnimState {
  std::string name;
  float speed = 1;
  int clip = -1;        ///< a plain state's motion; -1 for a blend state
  int blend_x = -1, blend_y = -1;
  std::vector<BlendMotion> motions;
  std::vector<AnimTransition> transitions;
  bool IsBlend() const { return clip < 0; }
};

/// A target below the animated object that tracks write to.
struct AnimBinding {
  std::string path;        ///< "" for the animated object itself
  bool renderer = false;   ///< the SpriteRenderer on that object rather than the object
};

class AnimatorController {
 public:
  /// Reads a controller from JSON text. file names the source in messages. On failure returns nullptr and
  /// adds one "file: /json/path: problem" line per fault. Sprites are loaded through AssetLoader<Sprite>.
  static std::unique_ptr<AnimatorController> Parse(const std::string& file, const std::string& text,
                                                   std::vector<std::string>& errors);
  /// The library's controller for a key under the data folder ("animations/girl.json"), read on first
  /// request. nullptr, with every fault in error, for a missing, unsafe or broken file.
  static const AnimatorController* Load(const std::string& key, std::string& error);

  const std::string& name() const { return name_; }
  const std::vector<AnimParam>& parameters() const { return parameters_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimState>& states() const { return states_; }
  const std::vector<AnimTransition>& anyStateTransitions() const { return any_state_; }
  const std::vector<AnimBinding>& bindings() const { return bindings_; }
  int entryState() const { return entry_; }

  /// Index of a parameter, a state or a clip by name, or -1.
  int FindParameter(std::string_view n) const;
  int FindState(std::string_view n) const;
  int FindClip(std::string_view n) const;

 private:
  friend class ControllerReader;
  std::string name_;
  std::vector<AnimParam> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimState> states_;
  std::vector<AnimTransition> any_state_;
  std::vector<AnimBinding> bindings_;
  int entry_ = -1;
};

template <>
struct AssetLoader<AnimatorController> {
  /// See AnimatorController::Load.
  static const AnimatorController* Load(const std::string& key, std::string& error) {
    return AnimatorController::Load(key, error);
  }
};

}  // namespace engine
