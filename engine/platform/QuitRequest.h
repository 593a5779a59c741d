#pragma once
/// The player asked to quit (the menu's quit action, closing the window): the app loop reads this flag
/// after each frame and ends the program cleanly.

namespace engine {

class QuitRequest {
 public:
  /// Asks the app to end after the current frame. Safe from any callback.
  static void Request() { requested_ = true; }
  /// Whether a quit has been asked for.
  static bool requested() { return requested_; }
  /// Forgets a request (tests).
  static void Clear() { requested_ = false; }

 private:
  static inline bool requested_ = false;
};

}  // namespace engine
