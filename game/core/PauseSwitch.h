#pragma once
/// Whether the player is held still, and who holds her. The text box, the inventory and the pause panel each
/// keep a hold of their own, so that one letting go never frees her while another still holds her. Every other writer
/// (room events, answer panels, cinematics, the hooks of scene data) assigns a bool, which sets the room's
/// own switch as it always has. Read as a bool, it says whether anything holds her.
namespace game {

enum class PauseHold { text_box, inventory, pause_panel };

class PauseSwitch {
 public:
  PauseSwitch() = default;
  PauseSwitch(const PauseSwitch&) = default;
  PauseSwitch& operator=(const PauseSwitch&) = default;

  operator bool() const { return room_ || text_box_ || inventory_ || pause_panel_; }
  /// The room's own switch; the two holds stay as they are.
  PauseSwitch& operator=(bool on) {
    room_ = on;
    return *this;
  }

  void Hold(PauseHold who, bool on) { *Slot<PauseSwitch, bool>(this, who) = on; }
  bool HeldBy(PauseHold who) const { return *Slot<const PauseSwitch, const bool>(this, who); }
  /// Lets go of the room's switch and of every hold (leaving the room for the menu).
  void ReleaseAll() { room_ = text_box_ = inventory_ = pause_panel_ = false; }

 private:
  bool room_ = false;
  bool text_box_ = false;
  bool inventory_ = false;
  bool pause_panel_ = false;

  template <class Self, class Bool>
  static Bool* Slot(Self* self, PauseHold who) {
    switch (who) {
      case PauseHold::text_box: return &self->text_box_;
      case PauseHold::inventory: return &self->inventory_;
      case PauseHold::pause_panel: break;
    }
    return &self->pause_panel_;
  }
};

}  // namespace game
