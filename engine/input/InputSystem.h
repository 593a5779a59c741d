#pragma once
/// The devices behind Input: the keyboard, SDL game controllers (hot-plugged), the mouse and touches, the
/// bindings that name them, and the once-per-frame latch.
///
/// The app owns the SDL event loop: it passes every event to HandleEvent, then runs the frame. BeginFrame
/// latches the frame's input (axes, button states and their down/up edges, pointers, controller list),
/// records it when a recording runs, or takes it from the recording being replayed. Install() makes the
/// world call BeginFrame first in every frame (World's first step, "input is polled"); without Install,
/// call BeginFrame yourself once per frame before anything reads input. Never both.
///
/// Controller sticks below the bindings' dead zone (0.1 of full travel by default) read 0; past it the
/// stick gives its own value. All controllers drive the same axes and buttons.
#include <string>

union SDL_Event;

namespace engine {

struct InputBindings;

/// How the player's own bindings came in at start.
enum class PlayerBindingsStatus { defaults, loaded, unreadable };

class InputSystem {
 public:
  /// Registers the once-per-frame latch with the world. Idempotent.
  static void Install();
  static void Uninstall();

  /// Takes one SDL event: keys, controller buttons, axes and hot-plug, mouse, touches, focus loss
  /// (which lets go of every held key so none sticks). Events of other kinds are ignored.
  static void HandleEvent(const SDL_Event& e);
  /// Latches this frame's input. Call once per frame, before the fixed steps (Install does it).
  static void BeginFrame();

  /// Loads data/input.json (under Paths::DataDir()). See LoadBindingsFile.
  static bool LoadDefaultBindings();
  /// Loads a bindings file. On failure logs every error (file and JSON path) and keeps the bindings it had.
  [[nodiscard]] static bool LoadBindingsFile(const std::string& path);
  /// Uses these bindings from now on; every button starts released.
  static void SetBindings(const InputBindings& b);
  static const InputBindings& bindings();
  /// Other keys and buttons for the same names (the player's remapping): held buttons, injection and
  /// recordings go on untouched. Bindings with other names are set as SetBindings does.
  static void ChangeBindings(const InputBindings& b);
  /// The bindings the last LoadBindingsFile gave (data/input.json), under the player's own.
  static const InputBindings& defaultBindings();

  /// Reads the player's own bindings (Rebinding.h) over the defaults and remembers the path for
  /// SavePlayerBindings. A missing file gives the defaults quietly. One that cannot be used (not the
  /// player's bindings, a key the game does not know, an action left out of reach, a link or a FIFO) gives
  /// the defaults, every fault in the log with a line saying so, and is set aside as path.unreadable-N, so
  /// the next change does not write over what the player wrote by hand. When the game's own bindings did
  /// not load, the file is left alone.
  static PlayerBindingsStatus LoadPlayerBindings(const std::string& path);
  static PlayerBindingsStatus playerBindingsStatus();
  /// Writes the bindings in use to the player's file atomically (a crash leaves the old file). False, with
  /// one warning, when it cannot be written or no player's file was read.
  [[nodiscard]] static bool SavePlayerBindings();

  /// The window size and where the 16:9 view lies in it (window pixels), for reference coordinates of
  /// pointers. Until told otherwise the window is 1920x1080 with the view filling it.
  static void SetWindowLayout(int window_w, int window_h, int view_x, int view_y, int view_w, int view_h);

  /// Opens every connected game controller SDL knows (SDL also announces them by events at start).
  static void RefreshControllers();

  /// Lets go of everything (keys, buttons, pointers, injections), closes the controllers and stops any
  /// recording or replay; bindings stay. For tests and a clean restart.
  static void Reset();
};

}  // namespace engine
