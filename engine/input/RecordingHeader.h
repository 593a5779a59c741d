#pragma once
/// What a run needs besides its input to be replayed exactly: the game is deterministic given the virtual
/// clock's frame length and the Random seed, so both travel in the recording's header.
#include <cstdint>

namespace engine {

struct RecordingHeader {
  uint64_t seed = 0;           ///< the seed Random was given when the run started
  double frame_length = 0.02;  ///< seconds of the virtual clock per frame
};

}  // namespace engine
