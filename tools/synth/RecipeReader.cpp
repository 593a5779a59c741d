/*
 * Builds a Recipe from JSON text in an order that later steps rely on. Plain settings come first,
 * then imported instruments, then the recipe's own, so the library is filled before the score and
 * layers ask it for voices. The score is read before the delay because its tempo turns a delay
 * given in beats into seconds. Notes hold pointers into the recipe's instruments, so the recipe
 * under construction is passed by reference throughout.
 */
#include "tools/synth/RecipeReader.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "tools/synth/InstrumentLibrary.h"
#include "tools/synth/InstrumentReader.h"
#include "tools/synth/JsonNode.h"
#include "tools/synth/Layers.h"
#include "tools/synth/RecipeError.h"
#include "tools/synth/Score.h"

namespace synth {

namespace {

// Reads in binary mode so the parser gets the file's bytes without newline translation. The label
// is used only in the error.
std::string ReadText(const std::filesystem::path& file, const std::string& label) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecipeError(label, "", "cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The struct's own values serve as fallbacks, so the defaults are kept in ReverbSettings alone.
ReverbSettings ReadReverb(const JsonNode& node) {
  node.ExpectObject({"seconds", "damp", "predelay", "size", "send"});
  ReverbSettings r;
  r.seconds = node.Number("seconds", r.seconds, 0.05, 30.0);
  r.damp = node.Number("damp", r.damp, 0.0, 0.95);
  r.predelay = node.Number("predelay", r.predelay, 0.0, 0.5);
  r.size = node.Number("size", r.size, 0.2, 3.0);
  r.send = node.Number("send", r.send, 0.0, 4.0);
  return r;
}

// A tempo of 0 means the recipe has no score, and then a length in beats is refused.
DelaySettings ReadDelay(const JsonNode& node, double tempo) {
  node.ExpectObject({"seconds", "beats", "feedback", "damp", "send"});
  DelaySettings d;
  if (node.Has("seconds") && node.Has("beats")) node.Get("beats").Fail("a delay has either \"seconds\" or \"beats\"");
  if (const auto b = node.Find("beats")) {
    if (tempo <= 0.0) b->Fail("\"beats\" needs a score with a tempo");
    // One beat lasts 60 / tempo seconds: 0.75 beats at 120 BPM gives 0.375 s.
    d.seconds = b->Number(0.01, 64.0) * 60.0 / tempo;
  } else {
    d.seconds = node.Number("seconds", d.seconds, 0.001, 10.0);
  }
  // The limit stays below 1, the point at which repeats would stop dying away.
  d.feedback = node.Number("feedback", d.feedback, 0.0, 0.95);
  d.damp = node.Number("damp", d.damp, 0.0, 0.95);
  d.send = node.Number("send", d.send, 0.0, 4.0);
  return d;
}

}  // namespace

Recipe ParseRecipe(const std::string& text, const std::filesystem::path& file) {
  const std::string label = file.string();
  const auto label_ptr = std::make_shared<const std::string>(label);
  const nlohmann::json doc = ParseJsonText(text, label);
  const JsonNode root(doc, label_ptr);
  root.ExpectObject({"import", "rate", "seconds", "tail", "loop", "seed", "peak_db", "rms_db", "fade_in", "fade_out",
                     "reverb", "delay", "filter", "instruments", "layers", "score"});

  Recipe recipe;
  recipe.file = label;
  if (const auto rate = root.Find("rate")) recipe.rate = rate->Integer(8000, 96000);
  recipe.loop = root.Bool("loop", false);
  // The seed passes through a double, which holds whole numbers up to this limit exactly; the cast
  // drops any fraction.
  recipe.seed = static_cast<uint64_t>(root.Number("seed", 1.0, 0.0, 4294967295.0));
  recipe.peak_db = root.Number("peak_db", -1.0, -60.0, -1.0);
  if (const auto rms = root.Find("rms_db")) recipe.rms_db = rms->Number(-80.0, -1.0);
  recipe.fade_in = root.Number("fade_in", recipe.fade_in, 0.0, 10.0);
  recipe.fade_out = root.Number("fade_out", recipe.fade_out, 0.0, 10.0);
  if (const auto r = root.Find("reverb")) recipe.reverb = ReadReverb(*r);
  if (const auto f = root.Find("filter")) ReadFilters(*f, recipe.master_filters);

  // Imported documents must outlive the library, which keeps nodes into them.
  std::vector<std::unique_ptr<nlohmann::json>> imported;
  // Constructed after the imported documents and therefore destroyed before them; keep the two
  // declarations in this order.
  InstrumentLibrary library(recipe);
  if (const auto imports = root.Find("import")) {
    imports->ExpectArray();
    for (size_t i = 0; i < imports->Size(); ++i) {
      const JsonNode entry = imports->At(i);
      // Imports are relative to the recipe's folder, not the working directory:
      // "../instruments/house.json" in sfx/door.json becomes instruments/house.json.
      const std::filesystem::path path = (file.parent_path() / entry.String()).lexically_normal();
      // Probing here lets the error point at the import entry; ReadText would name only the file
      // that failed to open.
      std::ifstream probe(path);
      if (!probe) entry.Fail("cannot open the imported file " + path.string());
      const std::string import_label = path.string();
      // The unique_ptr keeps the document at a fixed address when the vector grows, so nodes
      // referring to it stay valid.
      imported.push_back(std::make_unique<nlohmann::json>(ParseJsonText(ReadText(path, import_label), import_label)));
      const JsonNode import_root(*imported.back(), std::make_shared<const std::string>(import_label));
      import_root.ExpectObject({"instruments"});
      library.AddDefinitions(import_root.Get("instruments"));
    }
  }
  if (const auto inst = root.Find("instruments")) library.AddDefinitions(*inst);

  const auto score = root.Find("score");
  const auto seconds = root.Find("seconds");
  double tempo = 0.0;
  if (score) {
    const ScoreResult s = ReadScore(*score, library, recipe, recipe.seed);
    tempo = s.tempo;
    // A looping score must last exactly as long as its form, or the repeat would fall off the
    // beat; hence neither "seconds" nor "tail" may alter it.
    if (recipe.loop) {
      if (seconds) seconds->Fail("a looping score sets its own length; remove \"seconds\"");
      if (root.Has("tail")) root.Get("tail").Fail("a loop has no tail: what rings past the end wraps to the start");
      recipe.seconds = s.seconds;
    } else {
      // An explicit length wins. Otherwise a 4 s score with the default tail gives a 5 s clip,
      // leaving room for the last notes to ring.
      recipe.seconds = seconds ? seconds->Number(0.001, 3600.0) : s.seconds + root.Number("tail", 1.0, 0.0, 60.0);
    }
  } else {
    if (!seconds) root.Fail("missing required field \"seconds\" (a recipe without a score states its length)");
    if (root.Has("tail")) root.Get("tail").Fail("\"tail\" only extends a score");
    recipe.seconds = seconds->Number(0.001, 3600.0);
  }
  if (const auto d = root.Find("delay")) recipe.delay = ReadDelay(*d, tempo);
  if (const auto layers = root.Find("layers")) ReadLayers(*layers, library, recipe, recipe.seed);
  if (!score && !root.Has("layers")) root.Fail("a recipe needs \"layers\" or a \"score\"");
  // A score holding only rests passes the check above and is stopped here.
  if (recipe.notes.empty()) root.Fail("the recipe plays no notes");
  // Moving the recipe leaves the deque's elements in place, so the notes' instrument pointers
  // survive. A copied Recipe would have notes that still point into the original.
  return recipe;
}

Recipe LoadRecipe(const std::filesystem::path& file) {
  return ParseRecipe(ReadText(file, file.string()), file);
}

}  // namespace synth
