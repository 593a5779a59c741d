#pragma once
/// The player's own keys and controller buttons: which action a key or button does, changes that keep
/// every action within reach, and the text of the file they are kept in beside the saved game.
///
/// An action is a button ("AButton") or one direction of an axis ("Horizontal" towards -1). Each has its
/// keys and its controller buttons (for an axis, the d-pad; its sticks stay as the defaults give them). The
/// player's file has the layout of data/input.json, without sticks or dead zone:
///
///   { "buttons": [ { "name": "AButton", "keys": ["Space"], "controller_buttons": ["a"] } ],
///     "axes": [ { "name": "Horizontal", "negative_keys": ["Left"], "positive_keys": ["Right"],
///                 "negative_buttons": ["dpleft"], "positive_buttons": ["dpright"] } ] }
///
/// It is read over the defaults: an action the file leaves out keeps its defaults, every list it gives
/// replaces the default list.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

namespace engine {

struct InputAction {
  std::string name;   ///< a button or an axis of the bindings
  int direction = 0;  ///< 0 for a button; -1 or +1 for that half of an axis
  bool operator==(const InputAction&) const = default;
};

enum class BindKind { key, controller_button };

enum class RebindRefusal {
  none,       ///< done
  unchanged,  ///< the action already has it there; nothing changed
  taken,      ///< another action has it (RebindResult::other): one press cannot do two things
  last_one,   ///< the action's only key (or button): without it the action could not be reached
  reserved,   ///< the program's own key (F11, fullscreen)
  unknown,    ///< no such action, or a code that is no key or button
};

struct RebindResult {
  RebindRefusal refusal = RebindRefusal::none;
  InputAction other;  ///< with taken: the action that has it
  bool ok() const { return refusal == RebindRefusal::none; }
};

/// Every action of the bindings: each axis's negative and positive halves, then the buttons, in file order.
std::vector<InputAction> AllActions(const InputBindings& b);
/// The codes (SDL_Scancode or SDL_GameControllerButton) bound to the action, or nullptr for no such action.
const std::vector<int>* CodesOf(const InputBindings& b, const InputAction& a, BindKind kind);
/// The action the code is bound to, if any.
std::optional<InputAction> ActionWith(const InputBindings& b, BindKind kind, int code);
/// Whether the key is the program's own, never bound to an action.
bool IsReservedKey(int scancode);
/// SDL's name for a key or a controller button, as data/input.json writes it ("Space", "dpup"); empty for
/// a code with no name.
std::string CodeName(BindKind kind, int code);
/// The code for such a name, or -1.
int CodeFromName(BindKind kind, const std::string& name);

/// Binds the code to the action in place of the one at slot (slot at or past the end adds it). Refused, and b
/// left as it was, when another action has the code or the key is reserved.
RebindResult Rebind(InputBindings& b, const InputAction& a, BindKind kind, size_t slot, int code);
/// Takes the code at slot away from the action; refused when it is the action's last one of that kind.
RebindResult Unbind(InputBindings& b, const InputAction& a, BindKind kind, size_t slot);

/// Whether every action that the defaults let the player reach is reachable in b: at least one key (and one
/// controller button) where the defaults have one, no key or button doing two actions, no reserved key.
/// why names the first fault.
[[nodiscard]] bool AllReachable(const InputBindings& b, const InputBindings& defaults, std::string& why);

/// The player's file for the bindings b (keys and controller buttons of every action).
std::string PlayerBindingsText(const InputBindings& b);
/// Reads the player's file over the defaults into out. False, out untouched and one "file: /json/path:
/// problem" line per fault in errors, for a file that is not such JSON, names an action or a key the game
/// does not know, or would leave an action out of reach.
[[nodiscard]] bool ParsePlayerBindings(const std::string& file, const std::string& text, const InputBindings& defaults,
                         InputBindings& out, std::vector<std::string>& errors);

}  // namespace engine
