#pragma once
/// Whether the player is held still, and who holds her. The text box and the inventory each keep a hold of
/// their own, so that one letting go never frees her while the other still holds her. Every other writer
/// (room events, answer panels, cinematics, the hooks of scene data) assigns a bool, which sets the room's
/// own switch as it always has. Read as a bool, it says whether anything holds her.
namespace game {

enum class PauseHold { text_box, inventory };

class PauseSwitch {
 public:
  PauseSwitch() = default;
  PauseSwitch(const PauseSwitch&) = default;
  PauseSwitch& operator=(const PauseSwitch&) = default;

  operator bool() const { return room_ || text_box_ || inventory_; }
  /// The room's own switch; the two holds stay as they are.
  PauseSwitch& operator=(bool on) {
    room_ = on;
    return *this;
  }

  void Hold(PauseHold who, bool on) { (who == PauseHold::text_box ? text_box_ : inventory_) = on; }
  bool HeldBy(PauseHold who) const { return who == PauseHold::text_box ? text_box_ : inventory_; }
  /// Lets go of the room's switch and of both holds (leaving the room for the menu).
  void ReleaseAll() { room_ = text_box_ = inventory_ = false; }

 private:
  bool room_ = false;
  bool text_box_ = false;
  bool inventory_ = false;
};

}  // namespace game
