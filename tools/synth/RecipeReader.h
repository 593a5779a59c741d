#pragma once
/// Turns a recipe file into a Recipe. The top level of a recipe:
///
///   "import":      ["../instruments/house.json"]   files of shared "instruments", relative to this one
///   "rate":        22050                           samples per second
///   "seconds":     1.5                             length; a score sets its own (plus "tail" unless looping)
///   "loop":        false                           true renders circularly, so the end flows into the start
///   "seed":        1                               every random choice follows from it
///   "peak_db":     -1                              normalised peak, at most -1 dBFS
///   "rms_db":      -24                             optional loudness target, never above the peak limit
///   "fade_in", "fade_out": seconds                 edges of one-shots (loops need none)
///   "reverb":      {seconds, damp, predelay, size, send}
///   "delay":       {seconds | beats, feedback, damp, send}
///   "filter":      master filters, as in an instrument
///   "instruments": {"name": {voice fields}}
///   "layers":      [..]  see Layers.h             "score": {..}  see Score.h
#include <filesystem>
#include <string>

#include "tools/synth/Recipe.h"

namespace synth {

/// Reads and parses the recipe at file, with its imports. Throws RecipeError naming the file and JSON path.
Recipe LoadRecipe(const std::filesystem::path& file);

/// Parses recipe text; file names it in errors and is the base for imports (it need not exist).
Recipe ParseRecipe(const std::string& text, const std::filesystem::path& file);

}  // namespace synth
