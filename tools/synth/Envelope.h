#pragma once
/// Attack, decay, sustain, release. Decay and release fall exponentially but land exactly on their target
/// at the stated time, so no note ends on a step.

namespace synth {

struct Envelope {
  double attack = 0.005;  ///< seconds, linear rise
  double decay = 0.1;     ///< seconds from full level to sustain
  double sustain = 1.0;   ///< level held while the note is on, 0..1
  double release = 0.05;  ///< seconds from the level at note-off to silence

  /// Level at t seconds after note-on, for a note held for gate seconds.
  double Level(double t, double gate) const;
  /// Seconds after note-on when the note is silent for good.
  double Length(double gate) const;

 private:
  double HeldLevel(double t) const;
};

}  // namespace synth
