/*
 * Looks up, changes, checks and serialises the key and controller button lists held in an
 * InputBindings. Lookups and edits reach a list through one helper, so an action name and
 * direction pick the same list everywhere. Edits are checked before anything is written, so a
 * refused change leaves the bindings as they were. Reading the player's text goes parse, merge
 * over a copy of the defaults, check the whole result, and only then hand it out. The functions
 * keep no state of their own; SDL supplies the names that stand for codes in the text.
 */
#include "engine/input/Rebinding.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

// Returns a pointer into b itself, so writing through it changes the bindings, and adding or
// removing buttons or axes in b can leave it dangling. Whether it is null depends on the name and
// direction alone, never on kind; callers that have checked one kind rely on that for the other.
std::vector<int>* Codes(InputBindings& b, const InputAction& a, BindKind kind) {
  const bool key = kind == BindKind::key;
  if (a.direction == 0) {
    for (ButtonBinding& bb : b.buttons)
      if (bb.name == a.name) return key ? &bb.keys : &bb.controller_buttons;
    return nullptr;
  }
  for (AxisBinding& ab : b.axes) {
    if (ab.name != a.name) continue;
    if (a.direction < 0) return key ? &ab.negative_keys : &ab.negative_buttons;
    return key ? &ab.positive_keys : &ab.positive_buttons;
  }
  return nullptr;
}

std::string Describe(const InputAction& a) {
  if (a.direction == 0) return "\"" + a.name + "\"";
  return "\"" + a.name + "\" towards " + (a.direction < 0 ? "-1" : "+1");
}

const char* KeyName(int code) { return SDL_GetScancodeName(static_cast<SDL_Scancode>(code)); }
const char* PadName(int code) {
  return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code));
}

// Only what has a name can be written to the player's file and read back.
bool Nameable(BindKind kind, int code) {
  // The range is tested before SDL is asked. A code inside the range can still be nameless: SDL
  // then gives an empty string for a key, so the text is tested as well as the pointer.
  if (kind == BindKind::key) {
    if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return false;
    const char* n = KeyName(code);
    return n && *n;
  }
  if (code < 0 || code >= SDL_CONTROLLER_BUTTON_MAX) return false;
  const char* n = PadName(code);
  return n && *n;
}

json Names(BindKind kind, const std::vector<int>& codes) {
  json list = json::array();
  for (int c : codes) list.push_back(CodeName(kind, c));
  return list;
}

}  // namespace

std::vector<InputAction> AllActions(const InputBindings& b) {
  std::vector<InputAction> out;
  for (const AxisBinding& a : b.axes) {
    out.push_back({a.name, -1});
    out.push_back({a.name, +1});
  }
  for (const ButtonBinding& bb : b.buttons) out.push_back({bb.name, 0});
  return out;
}

// The const_cast only lets the lookup be shared: Codes writes nothing, and the result is const
// again for the caller.
const std::vector<int>* CodesOf(const InputBindings& b, const InputAction& a, BindKind kind) {
  return Codes(const_cast<InputBindings&>(b), a, kind);
}

std::optional<InputAction> ActionWith(const InputBindings& b, BindKind kind, int code) {
  for (const InputAction& a : AllActions(b)) {
    const std::vector<int>* codes = CodesOf(b, a, kind);
    // No null test is needed, because the actions were listed from this same b and so each one is
    // found.
    for (int c : *codes)
      if (c == code) return a;
  }
  return std::nullopt;
}

std::string CodeName(BindKind kind, int code) {
  // This must come first, since building a std::string from a null name is undefined behaviour.
  if (!Nameable(kind, code)) return {};
  return kind == BindKind::key ? KeyName(code) : PadName(code);
}

// Failure is -1 and not 0, because 0 is a real controller button (SDL's "a").
int CodeFromName(BindKind kind, const std::string& name) {
  if (kind == BindKind::key) {
    const SDL_Scancode s = SDL_GetScancodeFromName(name.c_str());
    return s == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(s);
  }
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(b);
}

bool IsReservedKey(int scancode) {
  // The window's own: it switches fullscreen before any action hears it (engine/render/Window).
  return scancode == SDL_SCANCODE_F11;
}

RebindResult Rebind(InputBindings& b, const InputAction& a, BindKind kind, size_t slot, int code) {
  std::vector<int>* codes = Codes(b, a, kind);
  if (!codes || !Nameable(kind, code)) return {RebindRefusal::unknown, {}};
  if (kind == BindKind::key && IsReservedKey(code)) return {RebindRefusal::reserved, {}};
  // The search covers the whole of b, including the action being changed, so past this point the
  // code is bound nowhere and writing it cannot create a duplicate.
  if (const std::optional<InputAction> owner = ActionWith(b, kind, code)) {
    // Already hers (in this slot or another): a key is bound once.
    if (*owner == a) return {RebindRefusal::unchanged, {}};
    return {RebindRefusal::taken, *owner};
  }
  // With keys {Space, Return}, slot 1 replaces Return, while slot 2 or 7 appends a third key.
  if (slot < codes->size()) (*codes)[slot] = code;
  else codes->push_back(code);
  return {};
}

RebindResult Unbind(InputBindings& b, const InputAction& a, BindKind kind, size_t slot) {
  std::vector<int>* codes = Codes(b, a, kind);
  if (!codes) return {RebindRefusal::unknown, {}};
  // Tested before the last-one rule, so an empty list or a slot past the end reports unchanged,
  // not last_one.
  if (slot >= codes->size()) return {RebindRefusal::unchanged, {}};
  if (codes->size() == 1) return {RebindRefusal::last_one, {}};
  // Later codes move down one slot: removing slot 0 of {Space, Return} makes Return slot 0, so
  // slot numbers taken earlier no longer fit.
  codes->erase(codes->begin() + static_cast<std::ptrdiff_t>(slot));
  return {};
}

bool AllReachable(const InputBindings& b, const InputBindings& defaults, std::string& why) {
  for (const BindKind kind : {BindKind::key, BindKind::controller_button}) {
    const char* what = kind == BindKind::key ? "key" : "controller button";
    // Starts afresh for each kind, because scancodes and controller buttons are separate number
    // ranges: key 4 and button 4 do not clash.
    std::vector<std::pair<int, InputAction>> seen;
    // Walks the actions of the defaults, not of b, so an action missing from b is noticed.
    for (const InputAction& a : AllActions(defaults)) {
      const std::vector<int>* mine = CodesOf(b, a, kind);
      const std::vector<int>* given = CodesOf(defaults, a, kind);
      if (!mine) {
        why = Describe(a) + " is missing";
        return false;
      }
      // An empty list is a fault only where the defaults had something; an action with no default
      // controller button may stay without one.
      if (mine->empty() && !given->empty()) {
        why = Describe(a) + " has no " + what + " left";
        return false;
      }
      for (int c : *mine) {
        if (!Nameable(kind, c)) {
          why = Describe(a) + " has a " + what + " with no name (" + std::to_string(c) + ")";
          return false;
        }
        if (kind == BindKind::key && IsReservedKey(c)) {
          why = "the key \"" + CodeName(kind, c) + "\" of " + Describe(a) + " is the window's own (fullscreen)";
          return false;
        }
        // Codes of the current action are in seen too, so one listed twice for the same action is
        // refused as well.
        for (const auto& [code, owner] : seen) {
          if (code == c) {
            why = "the " + std::string(what) + " \"" + CodeName(kind, c) + "\" does both " + Describe(owner) +
                  " and " + Describe(a);
            return false;
          }
        }
        seen.emplace_back(c, a);
      }
    }
  }
  return true;
}

std::string PlayerBindingsText(const InputBindings& b) {
  json root = json::object();
  json buttons = json::array();
  for (const ButtonBinding& bb : b.buttons) {
    // nlohmann makes an object from a brace list whose elements are all pairs starting with a
    // string; breaking that pattern in one entry would turn the whole into an array.
    buttons.push_back({{"name", bb.name},
                       {"keys", Names(BindKind::key, bb.keys)},
                       {"controller_buttons", Names(BindKind::controller_button, bb.controller_buttons)}});
  }
  json axes = json::array();
  for (const AxisBinding& a : b.axes) {
    axes.push_back({{"name", a.name},
                    {"negative_keys", Names(BindKind::key, a.negative_keys)},
                    {"positive_keys", Names(BindKind::key, a.positive_keys)},
                    {"negative_buttons", Names(BindKind::controller_button, a.negative_buttons)},
                    {"positive_buttons", Names(BindKind::controller_button, a.positive_buttons)}});
  }
  root["axes"] = std::move(axes);
  root["buttons"] = std::move(buttons);
  // The leading // line is not strict JSON, so whatever parses this text has to accept comments.
  return "// The player's own keys and controller buttons, written by the game's options (Controls).\n" +
         root.dump(2) + "\n";
}

bool ParsePlayerBindings(const std::string& file, const std::string& text, const InputBindings& defaults,
                         InputBindings& out, std::vector<std::string>& errors) {
  InputBindings mine;
  if (!InputBindings::Parse(file, text, mine, errors)) return false;
  // errors may already hold lines from the caller, so only growth from here on counts as a failed
  // merge.
  const size_t first_error = errors.size();
  InputBindings merged = defaults;
  for (size_t i = 0; i < mine.buttons.size(); ++i) {
    const ButtonBinding& bb = mine.buttons[i];
    std::vector<int>* keys = Codes(merged, {bb.name, 0}, BindKind::key);
    if (!keys) {
      errors.push_back(file + ": /buttons/" + std::to_string(i) + "/name: the game has no button \"" + bb.name + "\"");
      // Carries on to the next entry so that one pass reports every unknown name.
      continue;
    }
    *keys = bb.keys;
    *Codes(merged, {bb.name, 0}, BindKind::controller_button) = bb.controller_buttons;
  }
  for (size_t i = 0; i < mine.axes.size(); ++i) {
    const AxisBinding& ab = mine.axes[i];
    // One half and one kind are enough to test: all four lists belong to the same axis entry.
    if (!Codes(merged, {ab.name, -1}, BindKind::key)) {
      errors.push_back(file + ": /axes/" + std::to_string(i) + "/name: the game has no axis \"" + ab.name + "\"");
      continue;
    }
    *Codes(merged, {ab.name, -1}, BindKind::key) = ab.negative_keys;
    *Codes(merged, {ab.name, +1}, BindKind::key) = ab.positive_keys;
    *Codes(merged, {ab.name, -1}, BindKind::controller_button) = ab.negative_buttons;
    *Codes(merged, {ab.name, +1}, BindKind::controller_button) = ab.positive_buttons;
  }
  if (errors.size() != first_error) return false;
  std::string why;
  // Checked after merging because clashes can come from defaults the file left out: if Space is
  // AButton's default and the file gives Space to another button without listing AButton, both
  // hold it and the file is refused.
  if (!AllReachable(merged, defaults, why)) {
    errors.push_back(file + ": " + why + ", so some action could not be reached");
    return false;
  }
  out = std::move(merged);
  return true;
}

}  // namespace engine
