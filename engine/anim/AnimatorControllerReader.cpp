// Reads animation controllers from JSON; every fault names the file, the JSON path and what was expected.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Paths.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/render/Sprite.h"

namespace engine {

using json = nlohmann::json;

// Turns the JSON tree of one controller into the vectors of an AnimatorController, replacing names
// by indices into those vectors. Read goes through parameters, clips, state names, state bodies,
// entry and any-state transitions in that order, because later sections look up names stored by
// earlier ones. Faults go to the shared context and reading carries on where it can, so one run
// reports many of them. Parse then compares the error count and drops the whole controller if it
// grew, so half-filled values never reach a caller. Load keeps each controller that passed in a
// static map and hands out plain pointers to it.
class ControllerReader {
 public:
  ControllerReader(AnimatorController& c, LoadContext& ctx) : c_(c), ctx_(ctx) {}

  void Read(const json& root) {
    if (!root.is_object()) return ctx_.Error("", "an object {\"parameters\", \"clips\", \"entry\", \"states\"}", root);
    Keys(root, "", {"parameters", "clips", "entry", "states", "any_state"});
    if (root.contains("parameters")) Parameters(root.at("parameters"));
    if (root.contains("clips")) Clips(root.at("clips"));
    // Without states neither the entry nor any transition could be resolved, so reading ends here
    // instead of adding follow-up errors for each of them.
    if (!root.contains("states") || !root.at("states").is_object() || root.at("states").empty()) {
      ctx_.Error("/states", "an object of states {\"name\": {...}} with at least one state",
                 root.contains("states") ? root.at("states") : json());
      return;
    }
    const json& states = root.at("states");
    // First pass: names only, so that a transition can lead to a state that comes later. A json
    // object iterates in key order, not file order: "walk" written before "idle" still gives idle
    // index 0 and walk index 1.
    for (auto it = states.begin(); it != states.end(); ++it) {
      AnimState s;
      s.name = it.key();
      c_.states_.push_back(std::move(s));
    }
    // Second pass over the same object in the same order, so i matches the index given above.
    // Nothing is added to states_ from here on, which keeps the reference passed to State valid.
    size_t i = 0;
    for (auto it = states.begin(); it != states.end(); ++it, ++i)
      State(it.value(), "/states/" + it.key(), c_.states_[i]);
    if (!root.contains("entry") || !root.at("entry").is_string()) {
      ctx_.Error("/entry", "the name of the state to start in", root.contains("entry") ? root.at("entry") : json());
    } else {
      // A name that is not found leaves entry_ at -1, which is reported at once, so a controller
      // that Parse returns has a valid entry index.
      c_.entry_ = c_.FindState(root.at("entry").get<std::string>());
      if (c_.entry_ < 0) ctx_.Fail("/entry", "no state \"" + root.at("entry").get<std::string>() + "\"");
    }
    if (root.contains("any_state")) {
      const json& list = root.at("any_state");
      if (!list.is_array()) return ctx_.Error("/any_state", "a list of transitions", list);
      for (size_t k = 0; k < list.size(); ++k) {
        AnimTransition t;
        // The transition is moved into the list only when it was read completely; a refused one
        // has already reported its fault.
        if (Transition(list[k], "/any_state/" + std::to_string(k), true, t)) c_.any_state_.push_back(std::move(t));
      }
    }
  }

 private:
  // Catches misspelt entries, which would otherwise be ignored without a word. It reports and lets
  // the caller go on. obj must be a JSON object, since it.key() throws for other kinds, so callers
  // check that first.
  void Keys(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (known) continue;
      std::string list;
      for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
      ctx_.Fail(path + "/" + it.key(), "unknown entry \"" + it.key() + "\" (expected one of " + list + ")");
    }
  }

  // True means that out was written. False means either an absent optional entry, with no error,
  // or a bad value, with one; in both cases out keeps the default it came with. min itself is
  // accepted.
  bool Number(const json& obj, const char* key, const std::string& path, float min, float& out, bool required) {
    if (!obj.contains(key)) {
      if (required) ctx_.Error(path + "/" + key, "a number", json());
      return false;
    }
    const json& v = obj.at(key);
    // The type test has to come first: get<double>() throws on a string or a list.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min) {
      ctx_.Error(path + "/" + key, "a number of at least " + FormatNumber(min), v);
      return false;
    }
    out = v.get<float>();
    return true;
  }
  // Streams drop trailing zeros, so a minimum of 0.001 reads "0.001" in a message, where
  // std::to_string would give "0.001000".
  static std::string FormatNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }

  void Parameters(const json& list) {
    if (!list.is_array()) return ctx_.Error("/parameters", "a list of parameters {\"name\", \"type\"}", list);
    for (size_t i = 0; i < list.size(); ++i) {
      const json& e = list[i];
      const std::string p = "/parameters/" + std::to_string(i);
      if (!e.is_object()) {
        ctx_.Error(p, "a parameter {\"name\", \"type\"}", e);
        continue;
      }
      Keys(e, p, {"name", "type", "default"});
      AnimParam param;
      if (!e.contains("name") || !e.at("name").is_string() || e.at("name").get<std::string>().empty()) {
        ctx_.Error(p + "/name", "a non-empty name", e.contains("name") ? e.at("name") : json());
        continue;
      }
      param.name = e.at("name").get<std::string>();
      // FindParameter sees the parameters accepted so far, so the first of two equal names is kept
      // and the second is the one reported.
      if (c_.FindParameter(param.name) >= 0) {
        ctx_.Fail(p + "/name", "the parameter \"" + param.name + "\" is declared twice");
        continue;
      }
      const std::string type = e.contains("type") && e.at("type").is_string() ? e.at("type").get<std::string>() : "";
      if (type == "float") param.type = AnimParamType::Float;
      else if (type == "int") param.type = AnimParamType::Int;
      else if (type == "bool") param.type = AnimParamType::Bool;
      else if (type == "trigger") param.type = AnimParamType::Trigger;
      else {
        ctx_.Error(p + "/type", "one of \"float\", \"int\", \"bool\", \"trigger\"", e.contains("type") ? e.at("type") : json());
        continue;
      }
      if (e.contains("default")) {
        const json& d = e.at("default");
        // A float parameter takes 1 as well as 1.0, but an int refuses 1.0, because
        // is_number_integer goes by how the number is written. A trigger matches none of the
        // lines, so any default on it is an error.
        const bool ok = (param.type == AnimParamType::Float && d.is_number()) ||
                        (param.type == AnimParamType::Int && d.is_number_integer()) ||
                        (param.type == AnimParamType::Bool && d.is_boolean());
        // After a bad default the parameter is still added below, so that conditions and blends
        // naming it do not report it as missing too.
        if (!ok) {
          ctx_.Error(p + "/default", "a default of the parameter's type (triggers have none)", d);
        } else if (param.type == AnimParamType::Float) {
          param.default_float = d.get<float>();
        } else if (param.type == AnimParamType::Int) {
          param.default_int = d.get<int>();
        } else {
          param.default_bool = d.get<bool>();
        }
      }
      c_.parameters_.push_back(std::move(param));
    }
  }

  // A path below the animated object: "" or names separated by single slashes.
  bool Path(const json& obj, const std::string& p, std::string& out) {
    // A missing path means the same as "": the animated object itself.
    if (!obj.contains("path")) {
      out.clear();
      return true;
    }
    const json& v = obj.at("path");
    if (!v.is_string()) {
      ctx_.Error(p + "/path", "a child path such as \"Door/Solid\", or \"\" for the object itself", v);
      return false;
    }
    out = v.get<std::string>();
    // Refuses "/Door", "Door/" and "Door//Solid", each of which would hold an empty name between
    // or beside the slashes. The empty test guards front() and back(), which must not be called on
    // an empty string.
    if (!out.empty() && (out.front() == '/' || out.back() == '/' || out.find("//") != std::string::npos)) {
      ctx_.Fail(p + "/path", "\"" + out + "\" is not a child path (names separated by single slashes)");
      return false;
    }
    return true;
  }

  // Returns the index of the target with this path and kind, adding it on first use, so tracks
  // that write to the same target share one entry. The same path with and without renderer makes
  // two entries.
  int Binding(const std::string& path, bool renderer) {
    for (size_t i = 0; i < c_.bindings_.size(); ++i)
      if (c_.bindings_[i].path == path && c_.bindings_[i].renderer == renderer) return static_cast<int>(i);
    c_.bindings_.push_back({path, renderer});
    return static_cast<int>(c_.bindings_.size()) - 1;
  }

  void Clips(const json& clips) {
    if (!clips.is_object()) return ctx_.Error("/clips", "an object of clips {\"name\": {...}}", clips);
    for (auto it = clips.begin(); it != clips.end(); ++it) {
      AnimationClip clip;
      clip.name = it.key();
      Clip(it.value(), "/clips/" + it.key(), clip);
      // A clip is stored even when its body had faults, so that states naming it do not add a
      // misleading "no clip" error.
      c_.clips_.push_back(std::move(clip));
    }
  }

  void Clip(const json& e, const std::string& p, AnimationClip& clip) {
    if (!e.is_object()) return ctx_.Error(p, "a clip {\"loop\", \"sprites\", \"tracks\"}", e);
    Keys(e, p, {"loop", "length", "sprites", "tracks"});
    if (e.contains("loop")) {
      if (!e.at("loop").is_boolean()) ctx_.Error(p + "/loop", "true or false", e.at("loop"));
      else clip.loop = e.at("loop").get<bool>();
    }
    // End of the longest track so far, used as the clip's length when the file gives none.
    float longest = 0;
    if (e.contains("sprites")) {
      const json& list = e.at("sprites");
      if (!list.is_array()) ctx_.Error(p + "/sprites", "a list of sprite tracks", list);
      // The array test is repeated in the loop because the error above does not return: the curve
      // tracks below are still read and checked.
      for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
        SpriteTrack t;
        if (SpriteFrames(list[i], p + "/sprites/" + std::to_string(i), t)) {
          longest = std::max(longest, t.length);
          clip.sprites.push_back(std::move(t));
        }
      }
    }
    if (e.contains("tracks")) {
      const json& list = e.at("tracks");
      if (!list.is_array()) ctx_.Error(p + "/tracks", "a list of tracks", list);
      for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
        CurveTrack t;
        if (Curve(list[i], p + "/tracks/" + std::to_string(i), t)) {
          // back() is valid here because Curve returns true only after storing at least one key.
          longest = std::max(longest, t.times.back());
          clip.curves.push_back(std::move(t));
        }
      }
    }
    clip.length = longest;
    // An absent "length" leaves the longest track in place. With four frames of 0.13 s and a curve
    // whose last key is at 0.5 s the clip lasts 0.52 s. A given length replaces that value even
    // when it is shorter.
    Number(e, "length", p, 0, clip.length, false);
  }

  bool SpriteFrames(const json& e, const std::string& p, SpriteTrack& t) {
    if (!e.is_object()) {
      ctx_.Error(p, "a sprite track {\"path\", \"frames\", \"frame_time\" | \"fps\" | \"durations\"}", e);
      return false;
    }
    Keys(e, p, {"path", "frames", "fps", "frame_time", "durations"});
    std::string path;
    if (!Path(e, p, path)) return false;
    if (!e.contains("frames") || !e.at("frames").is_array() || e.at("frames").empty()) {
      ctx_.Error(p + "/frames", "a non-empty list of sprite names", e.contains("frames") ? e.at("frames") : json());
      return false;
    }
    const json& frames = e.at("frames");
    // Kept as a flag rather than an early return, so every missing sprite of the track is reported
    // in one run. A null sprite may be pushed below, but the false result makes Clip discard the
    // track.
    bool ok = true;
    for (size_t i = 0; i < frames.size(); ++i) {
      const std::string fp = p + "/frames/" + std::to_string(i);
      if (!frames[i].is_string()) {
        ctx_.Error(fp, "a sprite name such as \"sprites/player/girl_down_idle_0.svg\"", frames[i]);
        ok = false;
        continue;
      }
      std::string error;
      const Sprite* s = AssetLoader<Sprite>::Load(frames[i].get<std::string>(), error);
      if (!s) {
        ctx_.Fail(fp, error.empty() ? "no sprite \"" + frames[i].get<std::string>() + "\"" : error);
        ok = false;
      }
      t.frames.push_back(s);
    }
    // Counts the timing entries present, so that both none and a mixture such as "fps" with
    // "frame_time" are refused.
    const int timings = static_cast<int>(e.contains("fps")) + static_cast<int>(e.contains("frame_time")) +
                        static_cast<int>(e.contains("durations"));
    if (timings != 1) {
      ctx_.Fail(p, "give exactly one of \"fps\", \"frame_time\" or \"durations\"");
      return false;
    }
    std::vector<float> durations;
    float each = 0;
    if (e.contains("fps")) {
      // The minimum also keeps the division below away from zero. A rate of 8 gives 0.125 s for
      // every frame.
      if (!Number(e, "fps", p, 1e-3f, each, true)) return false;
      durations.assign(frames.size(), 1.0f / each);
    } else if (e.contains("frame_time")) {
      if (!Number(e, "frame_time", p, 1e-4f, each, true)) return false;
      durations.assign(frames.size(), each);
    } else {
      const json& d = e.at("durations");
      // One duration per frame is required, so that starts and frames end up the same length and
      // can share an index.
      if (!d.is_array() || d.size() != frames.size()) {
        ctx_.Error(p + "/durations", "a list of " + std::to_string(frames.size()) + " frame times in seconds", d);
        return false;
      }
      for (size_t i = 0; i < d.size(); ++i) {
        if (!d[i].is_number() || !(d[i].get<double>() > 0) || !std::isfinite(d[i].get<double>())) {
          ctx_.Error(p + "/durations/" + std::to_string(i), "a time in seconds above 0", d[i]);
          return false;
        }
        durations.push_back(d[i].get<float>());
      }
    }
    // Running sum: durations 0.1, 0.2 and 0.3 give starts 0, 0.1 and 0.3 and a length of 0.6. The
    // first start is 0.
    float at = 0;
    for (float d : durations) {
      t.starts.push_back(at);
      at += d;
    }
    t.length = at;
    t.binding = Binding(path, true);
    return ok;
  }

  bool Curve(const json& e, const std::string& p, CurveTrack& t) {
    if (!e.is_object()) {
      ctx_.Error(p, "a track {\"path\", \"property\", \"keys\"}", e);
      return false;
    }
    Keys(e, p, {"path", "property", "keys"});
    std::string path;
    if (!Path(e, p, path)) return false;
    // Built once, on first use. The error text below repeats these names by hand, so a new
    // property has to be added in both places.
    static const std::map<std::string, TrackProperty> kProperties = {
        {"position.x", TrackProperty::PositionX}, {"position.y", TrackProperty::PositionY},
        {"rotation", TrackProperty::Rotation},    {"scale.x", TrackProperty::ScaleX},
        {"scale.y", TrackProperty::ScaleY},       {"scale", TrackProperty::Scale},
        {"color", TrackProperty::Color},          {"color.a", TrackProperty::ColorA},
        {"active", TrackProperty::Active},        {"flip_x", TrackProperty::FlipX}};
    const json* prop = e.contains("property") ? &e.at("property") : nullptr;
    const auto found = prop && prop->is_string() ? kProperties.find(prop->get<std::string>()) : kProperties.end();
    if (found == kProperties.end()) {
      ctx_.Error(p + "/property",
                 "one of \"position.x\", \"position.y\", \"rotation\", \"scale.x\", \"scale.y\", \"scale\", \"color\", "
                 "\"color.a\", \"active\", \"flip_x\"",
                 prop ? *prop : json());
      return false;
    }
    t.property = found->second;
    // Caught while loading because the effect would be hard to trace in play: once the object is
    // inactive, nothing would run to bring it back.
    if (t.property == TrackProperty::Active && path.empty()) {
      ctx_.Fail(p + "/path", "an \"active\" track must name a child: hiding the animated object would stop its animator");
      return false;
    }
    if (!e.contains("keys") || !e.at("keys").is_array() || e.at("keys").empty()) {
      ctx_.Error(p + "/keys", "a non-empty list of keys [time, value]", e.contains("keys") ? e.at("keys") : json());
      return false;
    }
    const json& keys = e.at("keys");
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string kp = p + "/keys/" + std::to_string(i);
      const json& k = keys[i];
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !std::isfinite(k[0].get<double>()) ||
          k[0].get<double>() < 0) {
        ctx_.Error(kp, "a key [time in seconds from 0, value]", k);
        return false;
      }
      const float time = k[0].get<float>();
      // Compares the times as floats, after rounding, so two keys that differ only beyond float
      // precision are refused like equal ones. Keys at 0, 0.5 and 0.5 fail on the third.
      if (!t.times.empty() && !(time > t.times.back())) {
        ctx_.Fail(kp, "key times must increase (" + FormatNumber(time) + " follows " + FormatNumber(t.times.back()) + ")");
        return false;
      }
      const json& v = k[1];
      if (t.property == TrackProperty::Color) {
        Color c;
        std::vector<std::string> errs;
        // The codec reports into a list of its own, so that whatever it says is replaced by one
        // message naming both accepted colour forms.
        LoadContext colour_ctx(ctx_.file(), &errs, nullptr);
        FieldCodec<Color>::Load(v, c, colour_ctx, kp + "/1", FieldMeta{});
        if (!errs.empty()) {
          ctx_.Fail(kp + "/1", "expected a colour [r, g, b, a] from 0 to 1 or \"#rrggbb(aa)\", got " + DescribeJson(v));
          return false;
        }
        // A colour key adds four floats where the other properties add one: the values of key i
        // start at 4 * i, and two keys make eight values.
        t.values.insert(t.values.end(), {c.r, c.g, c.b, c.a});
      } else if (IsStepped(t.property)) {
        if (!v.is_boolean()) {
          ctx_.Error(kp + "/1", "true or false", v);
          return false;
        }
        // Switches share the float array with the other properties, as 1 for true and 0 for false.
        t.values.push_back(v.get<bool>() ? 1.0f : 0.0f);
      } else {
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
          ctx_.Error(kp + "/1", "a number", v);
          return false;
        }
        t.values.push_back(v.get<float>());
      }
      // Added after the value, so times gains one entry for each key whose value was stored.
      t.times.push_back(time);
    }
    t.binding = Binding(path, NeedsRenderer(t.property));
    return true;
  }

  // Clips must have been read before this is called. A result of -1 has already been reported, so
  // callers just store it.
  int ClipRef(const json& v, const std::string& p) {
    if (!v.is_string()) {
      ctx_.Error(p, "the name of a clip", v);
      return -1;
    }
    const int i = c_.FindClip(v.get<std::string>());
    if (i < 0) ctx_.Fail(p, "no clip \"" + v.get<std::string>() + "\" in \"clips\"");
    return i;
  }

  int FloatParam(const json& blend, const char* key, const std::string& p) {
    const json* v = blend.contains(key) ? &blend.at(key) : nullptr;
    if (!v || !v->is_string()) {
      ctx_.Error(p + "/" + key, "the name of a float parameter", v ? *v : json());
      return -1;
    }
    const int i = c_.FindParameter(v->get<std::string>());
    // The index test comes first, as -1 cast to size_t would read far outside the vector.
    if (i < 0 || c_.parameters_[static_cast<size_t>(i)].type != AnimParamType::Float) {
      ctx_.Fail(p + "/" + key, "\"" + v->get<std::string>() + "\" is not a float parameter");
      return -1;
    }
    return i;
  }

  void State(const json& e, const std::string& p, AnimState& s) {
    if (!e.is_object()) return ctx_.Error(p, "a state {\"motion\" or \"blend\", \"transitions\"}", e);
    Keys(e, p, {"motion", "blend", "speed", "transitions"});
    // Zero is accepted and negative speeds are refused. Without the entry the state keeps its
    // default speed of 1.
    Number(e, "speed", p, 0, s.speed, false);
    // The two are equal when both entries are given or neither is, so this one test covers both
    // mistakes.
    if (e.contains("motion") == e.contains("blend")) {
      ctx_.Fail(p, "give a state either a \"motion\" (a clip name) or a \"blend\"");
    } else if (e.contains("motion")) {
      // A failed lookup leaves -1, which IsBlend would take for a blend state. The reported error
      // keeps such a state from leaving Parse.
      s.clip = ClipRef(e.at("motion"), p + "/motion");
    } else {
      const json& b = e.at("blend");
      const std::string bp = p + "/blend";
      if (!b.is_object()) {
        ctx_.Error(bp, "a blend {\"x\", \"y\", \"motions\"}", b);
      } else {
        Keys(b, bp, {"x", "y", "motions"});
        s.blend_x = FloatParam(b, "x", bp);
        s.blend_y = FloatParam(b, "y", bp);
        const json* motions = b.contains("motions") ? &b.at("motions") : nullptr;
        if (!motions || !motions->is_array() || motions->empty()) {
          ctx_.Error(bp + "/motions", "a non-empty list of {\"direction\": [x, y], \"clip\": name}",
                     motions ? *motions : json());
        } else {
          for (size_t i = 0; i < motions->size(); ++i) {
            const json& m = (*motions)[i];
            const std::string mp = bp + "/motions/" + std::to_string(i);
            if (!m.is_object()) {
              ctx_.Error(mp, "{\"direction\": [x, y], \"clip\": name}", m);
              continue;
            }
            Keys(m, mp, {"direction", "clip"});
            BlendMotion bm;
            const json* d = m.contains("direction") ? &m.at("direction") : nullptr;
            // The order matters: each test makes the next one valid, down to reading the two
            // numbers. Lengths under 1e-6 are refused because the vector is divided by its length
            // below.
            if (!d || !d->is_array() || d->size() != 2 || !(*d)[0].is_number() || !(*d)[1].is_number() ||
                Vector2((*d)[0].get<float>(), (*d)[1].get<float>()).Length() < 1e-6f) {
              ctx_.Error(mp + "/direction", "a direction [x, y] other than [0, 0]", d ? *d : json());
              continue;
            }
            const Vector2 dir((*d)[0].get<float>(), (*d)[1].get<float>());
            // Only the direction counts, not the length: [3, 4] has length 5 and is stored as
            // [0.6, 0.8].
            bm.direction = dir / dir.Length();
            bm.clip = m.contains("clip") ? ClipRef(m.at("clip"), mp + "/clip") : -1;
            if (!m.contains("clip")) ctx_.Error(mp + "/clip", "the name of a clip", json());
            s.motions.push_back(bm);
          }
        }
      }
    }
    if (e.contains("transitions")) {
      const json& list = e.at("transitions");
      if (!list.is_array()) return ctx_.Error(p + "/transitions", "a list of transitions", list);
      for (size_t k = 0; k < list.size(); ++k) {
        AnimTransition t;
        if (Transition(list[k], p + "/transitions/" + std::to_string(k), false, t)) s.transitions.push_back(std::move(t));
      }
    }
  }

  // Fills t and returns true when it may be kept. All state names must be known by now. Some
  // faults, such as a bad "to_self", are reported without returning false; the error count still
  // rejects the controller.
  bool Transition(const json& e, const std::string& p, bool any_state, AnimTransition& t) {
    if (!e.is_object()) {
      ctx_.Error(p, "a transition {\"to\", \"when\", \"exit_time\"}", e);
      return false;
    }
    if (any_state) Keys(e, p, {"to", "when", "exit_time", "offset", "to_self"});
    else Keys(e, p, {"to", "when", "exit_time", "offset"});
    if (!e.contains("to") || !e.at("to").is_string()) {
      ctx_.Error(p + "/to", "the name of the target state", e.contains("to") ? e.at("to") : json());
      return false;
    }
    t.to = c_.FindState(e.at("to").get<std::string>());
    if (t.to < 0) {
      ctx_.Fail(p + "/to", "no state \"" + e.at("to").get<std::string>() + "\"");
      return false;
    }
    // True only when a valid number was given, so an exit time of 0 differs from none at all.
    // There is no upper limit: 2.5 is accepted, while the offset below must stay within 0 to 1.
    t.has_exit_time = Number(e, "exit_time", p, 0, t.exit_time, false);
    if (e.contains("offset") && Number(e, "offset", p, 0, t.offset, false) && t.offset > 1) {
      ctx_.Fail(p + "/offset", "the offset is a normalised time from 0 to 1");
      return false;
    }
    if (e.contains("to_self")) {
      if (!e.at("to_self").is_boolean()) ctx_.Error(p + "/to_self", "true or false", e.at("to_self"));
      else t.to_self = e.at("to_self").get<bool>();
    }
    if (e.contains("when")) {
      const json& list = e.at("when");
      if (!list.is_array()) {
        ctx_.Error(p + "/when", "a list of conditions", list);
        return false;
      }
      for (size_t i = 0; i < list.size(); ++i) {
        AnimCondition c;
        if (!Condition(list[i], p + "/when/" + std::to_string(i), c)) return false;
        t.conditions.push_back(c);
      }
    }
    // Checked last, since it needs both the conditions and the exit time to have been read.
    if (t.conditions.empty() && !t.has_exit_time) {
      ctx_.Fail(p, "a transition without conditions needs an \"exit_time\" (it would fire at once, every frame)");
      return false;
    }
    return true;
  }

  bool Condition(const json& e, const std::string& p, AnimCondition& c) {
    if (!e.is_object()) {
      ctx_.Error(p, "a condition {\"param\", ...}", e);
      return false;
    }
    Keys(e, p, {"param", "is", "greater", "less", "equals", "not_equals"});
    if (!e.contains("param") || !e.at("param").is_string()) {
      ctx_.Error(p + "/param", "a parameter name", e.contains("param") ? e.at("param") : json());
      return false;
    }
    const std::string name = e.at("param").get<std::string>();
    c.param = c_.FindParameter(name);
    if (c.param < 0) {
      ctx_.Fail(p + "/param", "no parameter \"" + name + "\" in \"parameters\"");
      return false;
    }
    const AnimParamType type = c_.parameters_[static_cast<size_t>(c.param)].type;
    // Entries besides "param": {"param": "walk", "is": true} has two entries and so one test. An
    // unknown entry counts as well, though Keys has already reported it.
    const int tests = static_cast<int>(e.size()) - 1;
    // Starts each message with the parameter's name and returns false, so that a case can report
    // and leave in one statement.
    auto fail = [&](const std::string& what) {
      ctx_.Fail(p, "\"" + name + "\" " + what);
      return false;
    };
    switch (type) {
      case AnimParamType::Trigger:
        if (tests != 0) return fail("is a trigger: name it alone");
        c.op = AnimCondition::Op::Trigger;
        return true;
      case AnimParamType::Bool:
        if (tests != 1 || !e.contains("is") || !e.at("is").is_boolean()) return fail("is a bool: test it with \"is\": true or false");
        c.op = e.at("is").get<bool>() ? AnimCondition::Op::If : AnimCondition::Op::IfNot;
        return true;
      case AnimParamType::Float:
      case AnimParamType::Int: {
        if (tests != 1) return fail("needs exactly one test");
        const bool is_int = type == AnimParamType::Int;
        // Exactly one test is present at this point, so "greater" and "less" cannot both be there
        // and the choice between them is unambiguous.
        if (e.contains("greater") || e.contains("less")) {
          const char* key = e.contains("greater") ? "greater" : "less";
          if (!e.at(key).is_number()) return fail(std::string("is compared with a number in \"") + key + "\"");
          c.op = e.contains("greater") ? AnimCondition::Op::Greater : AnimCondition::Op::Less;
          // Ints keep their threshold as a float too, so an int may be compared with 1.5.
          c.threshold = e.at(key).get<float>();
          return true;
        }
        if (is_int && (e.contains("equals") || e.contains("not_equals"))) {
          const char* key = e.contains("equals") ? "equals" : "not_equals";
          // A whole number must be written as one: 3 is accepted, 3.0 is not.
          if (!e.at(key).is_number_integer()) return fail(std::string("is compared with a whole number in \"") + key + "\"");
          c.op = e.contains("equals") ? AnimCondition::Op::Equals : AnimCondition::Op::NotEquals;
          c.value = e.at(key).get<int>();
          return true;
        }
        // Reached when the single test does not suit the type, such as "is" on an int or "equals"
        // on a float.
        return fail(is_int ? "is an int: test it with \"greater\", \"less\", \"equals\" or \"not_equals\""
                           : "is a float: test it with \"greater\" or \"less\"");
      }
    }
    return false;
  }

  // Both are references to objects owned by Parse, which uses the reader as a temporary, so they
  // outlive it.
  AnimatorController& c_;
  LoadContext& ctx_;
};

std::unique_ptr<AnimatorController> AnimatorController::Parse(const std::string& file, const std::string& text,
                                                              std::vector<std::string>& errors) {
  // The caller's list may already hold lines from other files. Only growth during this call
  // counts: with two lines before and two after, the controller is returned.
  const size_t first_error = errors.size();
  LoadContext ctx(file, &errors, nullptr);
  json root;
  if (!ParseJson(text, file, root, errors)) return nullptr;
  auto c = std::make_unique<AnimatorController>();
  c->name_ = file;
  ControllerReader(*c, ctx).Read(root);
  if (errors.size() != first_error) return nullptr;
  return c;
}

const AnimatorController* AnimatorController::Load(const std::string& key, std::string& error) {
  // The controllers live on the heap behind unique_ptr, so the pointers handed out stay valid
  // while the map grows. Nothing here removes an entry.
  static std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> library;
  // A hit leaves error untouched. Failures are not stored, so a broken file is read again at the
  // next request.
  if (auto it = library.find(key); it != library.end()) return it->second.get();
  const std::string path = Paths::Resolve(Paths::DataDir(), key, error);
  if (path.empty()) return nullptr;
  std::string text, why;
  if (ReadRegularFile(path, kMaxJsonBytes, Links::Follow, text, why) != ReadStatus::Ok) {
    error = path + ": cannot open the animation controller" + (why.empty() ? "" : " (" + why + ")");
    return nullptr;
  }
  std::vector<std::string> errors;
  // Named with "data/" in front so that messages show where the file lies; after success name_ is
  // set to the bare key.
  auto c = Parse("data/" + key, text, errors);
  if (!c) {
    error.clear();
    // Joins the faults into one string: two of them become "first; second".
    for (const auto& e : errors) error += (error.empty() ? "" : "; ") + e;
    return nullptr;
  }
  c->name_ = key;
  // Taken before the move below, after which c is null.
  const AnimatorController* raw = c.get();
  library.emplace(key, std::move(c));
  return raw;
}

// Exact, case-sensitive search from the front. The reader also calls it while the list is still
// growing, and then it finds only what has been added so far.
int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == n) return static_cast<int>(i);
  return -1;
}

// Names come from the keys of one JSON object, so at most one state can match. The index is what
// entry_ and AnimTransition::to hold, so states_ must not be reordered after reading.
int AnimatorController::FindState(std::string_view n) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == n) return static_cast<int>(i);
  return -1;
}

// The index returned is what a state or blend motion stores as its clip, so the order of clips_
// must stay as it was read.
int AnimatorController::FindClip(std::string_view n) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == n) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
