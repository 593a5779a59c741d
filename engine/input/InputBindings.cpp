/*
 * Turns the JSON bindings text into named axes and buttons whose sources are SDL numbers. LoadFile
 * reads the text and hands it to Parse, which walks the axes and then the buttons into a local
 * result, using the helpers to check keys, read names and translate them through SDL. Problems go
 * through one LoadContext into the caller's error list, and the walk goes on after most of them,
 * so one load can report several mistakes. The result reaches the caller only if that list has not
 * grown.
 */
#include "engine/input/InputBindings.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Reports entries the parser would otherwise pass over without a word, since it looks up only the
// names it knows. A button with "key" instead of "keys" fails at "/buttons/0/key", and the message
// lists the allowed names. The value must be an object, because it.key() throws for array
// iterators; callers test that first.
bool CheckKeys(const json& obj, const std::string& path, std::initializer_list<const char*> allowed, LoadContext& ctx) {
  bool ok = true;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) {
      std::string list;
      for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
      ctx.Fail(path + "/" + it.key(), "unknown entry \"" + it.key() + "\" (expected one of " + list + ")");
      ok = false;
    }
  }
  return ok;
}

// Reads a list of names through a lookup that returns a negative value for names it does not know.
template <class Lookup>
void ReadNames(const json& obj, const char* key, const std::string& path, const char* what, Lookup lookup,
               std::vector<int>& out, LoadContext& ctx) {
  // A missing list is allowed and leaves out empty.
  if (!obj.contains(key)) return;
  const json& list = obj.at(key);
  const std::string p = path + "/" + key;
  if (!list.is_array()) return ctx.Error(p, std::string("a list of ") + what + " names", list);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string ip = p + "/" + std::to_string(i);
    if (!list[i].is_string()) {
      ctx.Error(ip, std::string("a ") + what + " name", list[i]);
      continue;
    }
    const std::string name = list[i].get<std::string>();
    const int v = lookup(name);
    // Only negative values mean unknown: 0 is a real SDL number, for example the A button or the
    // left stick's x axis.
    if (v < 0) {
      ctx.Fail(ip, std::string("unknown ") + what + " name \"" + name + "\"");
      continue;
    }
    out.push_back(v);
  }
}

// SDL's unknown scancode is 0, which ReadNames would accept as a key, so it is turned into -1
// here.
int KeyFromName(const std::string& n) {
  const SDL_Scancode s = SDL_GetScancodeFromName(n.c_str());
  return s == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(s);
}
int PadButtonFromName(const std::string& n) {
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
  return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(b);
}
int PadAxisFromName(const std::string& n) {
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(n.c_str());
  return a == SDL_CONTROLLER_AXIS_INVALID ? -1 : static_cast<int>(a);
}

// Reads the required name and refuses a repeat within the same list, because lookups such as
// FindAxis stop at the first match and would not reach a second slot. Axes and buttons pass
// separate seen lists, so an axis and a button may share a name.
bool ReadName(const json& entry, const std::string& path, std::vector<std::string>& seen, std::string& out,
              LoadContext& ctx) {
  if (!entry.contains("name") || !entry.at("name").is_string() || entry.at("name").get<std::string>().empty()) {
    ctx.Error(path + "/name", "a non-empty name", entry.contains("name") ? entry.at("name") : json());
    return false;
  }
  out = entry.at("name").get<std::string>();
  for (const auto& s : seen) {
    if (s == out) {
      ctx.Fail(path + "/name", "\"" + out + "\" is already bound above");
      return false;
    }
  }
  seen.push_back(out);
  return true;
}

}  // namespace

bool InputBindings::Parse(const std::string& file, const std::string& text, InputBindings& out,
                          std::vector<std::string>& errors) {
  // The caller's list may already hold errors from elsewhere. If it starts with 2 entries, success
  // means it still has 2 at the end, not that it is empty.
  const size_t first_error = errors.size();
  LoadContext ctx(file, &errors, nullptr);
  json root;
  if (!ParseJson(text, file, root, errors)) return false;
  if (!root.is_object()) {
    ctx.Error("", "an object {\"axes\": [...], \"buttons\": [...]}", root);
    return false;
  }
  CheckKeys(root, "", {"stick_dead_zone", "axes", "buttons"}, ctx);

  InputBindings b;
  if (root.contains("stick_dead_zone")) {
    const json& dz = root.at("stick_dead_zone");
    // The upper end is excluded: 0 and 0.25 pass, 1 and -0.1 are reported. Without the entry, the
    // default in InputBindings stands.
    if (!dz.is_number() || !(dz.get<double>() >= 0.0 && dz.get<double>() < 1.0)) {
      ctx.Error("/stick_dead_zone", "a number from 0 up to (not including) 1", dz);
    } else {
      b.stick_dead_zone = dz.get<float>();
    }
  }

  std::vector<std::string> seen_axes, seen_buttons;
  if (root.contains("axes")) {
    const json& axes = root.at("axes");
    if (!axes.is_array()) ctx.Error("/axes", "a list of axes {\"name\": ..., ...}", axes);
    // The loop repeats the is_array test because size() also counts the entries of an object and
    // is 1 for a number or a string; a value of the wrong kind is reported once and then skipped.
    for (size_t i = 0; axes.is_array() && i < axes.size(); ++i) {
      const json& e = axes[i];
      const std::string p = "/axes/" + std::to_string(i);
      if (!e.is_object()) {
        ctx.Error(p, "an axis {\"name\": ..., ...}", e);
        continue;
      }
      CheckKeys(e, p, {"name", "negative_keys", "positive_keys", "controller_axes", "negative_buttons",
                       "positive_buttons"}, ctx);
      AxisBinding a;
      // The result is not tested: after a bad name the rest of the axis is still checked and
      // added, and the recorded error keeps the whole result from being handed out.
      ReadName(e, p, seen_axes, a.name, ctx);
      ReadNames(e, "negative_keys", p, "key", KeyFromName, a.negative_keys, ctx);
      ReadNames(e, "positive_keys", p, "key", KeyFromName, a.positive_keys, ctx);
      ReadNames(e, "negative_buttons", p, "controller button", PadButtonFromName, a.negative_buttons, ctx);
      ReadNames(e, "positive_buttons", p, "controller button", PadButtonFromName, a.positive_buttons, ctx);
      if (e.contains("controller_axes")) {
        const json& list = e.at("controller_axes");
        const std::string lp = p + "/controller_axes";
        if (!list.is_array()) ctx.Error(lp, "a list of {\"axis\": \"leftx\", \"invert\": false}", list);
        for (size_t k = 0; list.is_array() && k < list.size(); ++k) {
          const json& ca = list[k];
          const std::string cp = lp + "/" + std::to_string(k);
          if (!ca.is_object()) {
            ctx.Error(cp, "{\"axis\": \"leftx\", \"invert\": false}", ca);
            continue;
          }
          CheckKeys(ca, cp, {"axis", "invert"}, ctx);
          ControllerAxisBinding cb;
          // A missing axis, one that is not a string and a name SDL does not know all become -1
          // and share the one message below.
          const int axis = ca.contains("axis") && ca.at("axis").is_string()
                               ? PadAxisFromName(ca.at("axis").get<std::string>())
                               : -1;
          if (axis < 0) {
            ctx.Error(cp + "/axis", "a controller axis name (\"leftx\", \"lefty\", ...)",
                      ca.contains("axis") ? ca.at("axis") : json());
            continue;
          }
          cb.axis = axis;
          if (ca.contains("invert")) {
            if (!ca.at("invert").is_boolean()) ctx.Error(cp + "/invert", "true or false", ca.at("invert"));
            else cb.invert = ca.at("invert").get<bool>();
          }
          a.controller_axes.push_back(cb);
        }
      }
      b.axes.push_back(std::move(a));
    }
  }
  if (root.contains("buttons")) {
    const json& buttons = root.at("buttons");
    if (!buttons.is_array()) ctx.Error("/buttons", "a list of buttons {\"name\": ..., ...}", buttons);
    for (size_t i = 0; buttons.is_array() && i < buttons.size(); ++i) {
      const json& e = buttons[i];
      const std::string p = "/buttons/" + std::to_string(i);
      if (!e.is_object()) {
        ctx.Error(p, "a button {\"name\": ..., ...}", e);
        continue;
      }
      CheckKeys(e, p, {"name", "keys", "controller_buttons"}, ctx);
      ButtonBinding bb;
      ReadName(e, p, seen_buttons, bb.name, ctx);
      ReadNames(e, "keys", p, "key", KeyFromName, bb.keys, ctx);
      ReadNames(e, "controller_buttons", p, "controller button", PadButtonFromName, bb.controller_buttons, ctx);
      b.buttons.push_back(std::move(bb));
    }
  }
  // One error anywhere rejects the whole file. out is not assigned before this point, so after a
  // failure the caller still has the bindings it passed in.
  if (errors.size() != first_error) return false;
  out = std::move(b);
  return true;
}

bool InputBindings::LoadFile(const std::string& path, InputBindings& out, std::vector<std::string>& errors) {
  std::string text, why;
  // The read is limited to kMaxJsonBytes and follows links. The reason is added in brackets only
  // when there is one, and the path also serves as the file name in Parse's messages.
  if (ReadRegularFile(path, kMaxJsonBytes, Links::Follow, text, why) != ReadStatus::Ok) {
    errors.push_back(path + ": cannot open the input bindings file" + (why.empty() ? "" : " (" + why + ")"));
    return false;
  }
  return Parse(path, text, out, errors);
}

}  // namespace engine
