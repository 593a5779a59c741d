// porcelain-synth: renders the game's sound recipes into WAV or Ogg Vorbis files at build time.
//
//   porcelain-synth [-v] RECIPE.json OUT.wav|OUT.ogg       render one recipe (-v prints length and levels)
//   porcelain-synth --manifest OUT.json --root DIR WAV...  list generated clips for the game
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/synth/Manifest.h"
#include "tools/synth/Ogg.h"
#include "tools/synth/RecipeError.h"
#include "tools/synth/RecipeReader.h"
#include "tools/synth/Renderer.h"
#include "tools/synth/Wav.h"

namespace {

// Returns 2 so that callers can pass it on as the exit code, distinct from the 1 used for failed
// runs.
int Usage() {
  std::fprintf(stderr,
               "usage: porcelain-synth [-v] RECIPE.json OUT.wav|OUT.ogg\n"
               "       porcelain-synth --manifest OUT.json --root DIR WAV...\n");
  return 2;
}

int RunManifest(const std::vector<std::string>& args) {
  // Here args[0] is --manifest itself, args[1] the output and args[3] the root. Four arguments are
  // enough, so an empty list of clips still produces a manifest.
  if (args.size() < 4 || args[2] != "--root") return Usage();
  std::vector<std::filesystem::path> wavs(args.begin() + 4, args.end());
  try {
    const std::string text = synth::BuildManifest(args[3], wavs);
    std::string error;
    if (!synth::WriteFileAtomically(args[1], std::vector<uint8_t>(text.begin(), text.end()), error)) {
      std::fprintf(stderr, "porcelain-synth: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "porcelain-synth: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--manifest") return RunManifest(args);
  bool verbose = false;
  if (!args.empty() && args[0] == "-v") {
    verbose = true;
    // Dropping the flag leaves the recipe at args[0] and the output at args[1] in both cases; -v
    // is recognised only in first place.
    args.erase(args.begin());
  }
  if (args.size() != 2) return Usage();
  try {
    const synth::Recipe recipe = synth::LoadRecipe(args[0]);
    const synth::Clip clip = synth::Render(recipe);
    std::string error;
    // The match is case-sensitive and any other name gets WAV data, including OUT.OGG. A bare
    // ".ogg" is also too short to count.
    const bool ogg = args[1].size() > 4 && args[1].ends_with(".ogg");
    const std::vector<uint8_t> bytes = ogg ? synth::EncodeOgg(clip, synth::kMusicQuality) : synth::EncodeWav(clip);
    // Loading, rendering and encoding are finished by now, so an exception in any of them leaves
    // an existing output file as it was.
    if (!synth::WriteFileAtomically(args[1], bytes, error)) {
      std::fprintf(stderr, "porcelain-synth: %s\n", error.c_str());
      return 1;
    }
    if (verbose) {
      std::printf("%s: %.3f s%s, %zu notes, peak %.1f dBFS, rms %.1f dBFS\n", args[0].c_str(),
                  static_cast<double>(clip.samples.size()) / clip.rate, clip.loop ? " (loop)" : "",
                  recipe.notes.size(), clip.peak_db, clip.rms_db);
    }
  } catch (const synth::RecipeError& e) {
    // A RecipeError is printed as it stands, while the handler below puts the program name and
    // recipe path in front of other messages.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "porcelain-synth: %s: %s\n", args[0].c_str(), e.what());
    return 1;
  }
  return 0;
}
