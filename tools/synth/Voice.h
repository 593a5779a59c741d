#pragma once
/// Renders one note of an instrument into the mix buses.
#include <vector>

namespace synth {

struct NoteEvent;

/// The three buses every note feeds: direct sound, reverb send and delay send, all the same length.
struct Buses {
  std::vector<float> dry, reverb, delay;
};

struct SendDefaults {
  double reverb = 0.0;
  double delay = 0.0;
};

/// Adds note into buses, starting at its start sample and truncated at the buses' end.
void RenderNote(const NoteEvent& note, int rate, const SendDefaults& sends, Buses& buses);

/// Seconds from a note's start until it is silent.
double NoteLength(const NoteEvent& note);

}  // namespace synth
