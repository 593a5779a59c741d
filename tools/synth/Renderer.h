#pragma once
/// Mixes a recipe's notes through its effects into a finished clip: DC removed, looped or faded at the
/// edges, normalised below full scale and quantised to 16 bits.
#include <cstdint>
#include <vector>

namespace synth {

struct Recipe;

struct Clip {
  int rate = 22050;
  bool loop = false;
  std::vector<int16_t> samples;  ///< mono
  double peak_db = 0.0;          ///< of the final samples, dBFS
  double rms_db = 0.0;
};

/// Renders recipe; throws RecipeError when it renders silence.
Clip Render(const Recipe& recipe);

}  // namespace synth
