// A bad recipe stops the build with one message that names the file, the JSON path and what was wanted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/synth/RecipeError.h"
#include "tools/synth/RecipeReader.h"
#include "tools/synth/Renderer.h"

namespace {

// The what text only labels a failing case in the trace. An empty path is the JSON pointer to the
// whole document, and says is a fragment of the message, not all of it.
struct BadRecipe {
  const char* what;
  std::string text;
  std::string path;  // JSON pointer the error must name
  std::string says;
};

// A valid voice spliced into the cases, so that the fault under test is the only one the recipe
// contains.
const std::string kVoice = R"({"osc": "sine", "env": {"a": 0.01, "d": 0.1, "s": 0}})";

TEST(RecipeErrors, NameTheFileThePathAndTheExpectation) {
  // A field that is present but wrong is named by its own path, while a missing field is reported
  // at the object that lacks it, hence the empty path for "seconds". Indices count from 0, and a
  // column is where the token starts: in "D4 E4:two" the fault is the length, yet the column is 4,
  // where E4 begins. In the bar case, 2 + 2 beats put the line at beat 4 in a meter of 3.
  const BadRecipe cases[] = {
      {"syntax", "{\"seconds\": 1,\n  \"layers\": [,]}", "", "invalid JSON at line 2, column"},
      {"a number no double holds", R"({"seconds": 1e999, "layers": []})", "", "number overflow parsing '1e999'"},
      {"misspelt field", R"({"seconds": 1, "layer": []})", "/layer", "unknown field \"layer\""},
      {"misspelt voice field", R"({"seconds": 1, "layers": [{"voice": {"envelope": {}}}]})", "/layers/0/voice/envelope",
       "unknown field"},
      {"wrong type", R"({"seconds": 1, "layers": [{"voice": {"env": {"a": "fast"}}}]})", "/layers/0/voice/env/a",
       "expected a number, got the string \"fast\""},
      {"out of range", R"({"seconds": 1, "peak_db": 0, "layers": [{"voice": "x"}]})", "/peak_db",
       "expected a number from -60 to -1"},
      {"unknown wave", R"({"seconds": 1, "layers": [{"voice": {"osc": "sawtooth"}}]})", "/layers/0/voice/osc",
       "unknown wave \"sawtooth\""},
      {"unknown instrument", R"({"seconds": 1, "instruments": {"bell": )" + kVoice + R"(}, "layers": [{"voice": "bel"}]})",
       "/layers/0/voice", "no instrument named \"bel\" (known: bell)"},
      {"instrument defined through itself", R"({"seconds": 1, "instruments": {"a": {"like": "b"}, "b": {"like": "a"}},
         "layers": [{"voice": "a"}]})", "/instruments/b/like", "defined in terms of itself"},
      {"no length", R"({"layers": [{"voice": )" + kVoice + "}]}", "", "missing required field \"seconds\""},
      {"layer after the end", R"({"seconds": 1, "layers": [{"voice": )" + kVoice + R"(, "at": 2}]})", "/layers/0/at",
       "starts after the clip's end"},
      {"bad note in a layer", R"({"seconds": 1, "layers": [{"voice": )" + kVoice + R"(, "note": "X4"}]})",
       "/layers/0/note", "\"X4\" is not a note"},
      {"bad token in a score", R"({"instruments": {"b": )" + kVoice + R"(},
         "score": {"tempo": 90, "parts": [{"inst": "b", "notes": ["C4:1", "D4 E4:two"]}]}})",
       "/score/parts/0/notes/1", "column 4: \"two\" is not a length"},
      {"bar too long", R"({"instruments": {"b": )" + kVoice + R"(},
         "score": {"tempo": 90, "meter": 3, "parts": [{"inst": "b", "notes": "C4:2 D4:2 | E4:3"}]}})",
       "/score/parts/0/notes", "bar line at beat 4"},
      {"part longer than its section", R"({"instruments": {"b": )" + kVoice + R"(},
         "score": {"tempo": 90, "meter": 3, "sections": {"s": {"bars": 1, "parts": [{"inst": "b", "notes": "C4:6"}]}}}})",
       "/score/sections/s/parts/0/notes", "part lasts 2 bars, longer than the section's 1"},
      {"form names no section", R"({"instruments": {"b": )" + kVoice + R"(},
         "score": {"tempo": 90, "sections": {"s": {"parts": [{"inst": "b", "notes": "C4"}]}}, "form": ["s", "t"]}})",
       "/score/form/1", "no section named \"t\""},
      {"looping score with a length", R"({"loop": true, "seconds": 3, "instruments": {"b": )" + kVoice + R"(},
         "score": {"tempo": 90, "parts": [{"inst": "b", "notes": "C4"}]}})", "/seconds", "sets its own length"},
      {"filter without a cutoff", R"({"seconds": 1, "layers": [{"voice": {"filter": {"type": "lowpass"}}}]})",
       "/layers/0/voice/filter", "missing required field \"cutoff\""},
      {"points going backwards", R"({"seconds": 1, "layers": [{"voice": {"pitch": [[0.5, 1], [0.2, 0]]}}]})",
       "/layers/0/voice/pitch/1/0", "must not go backwards"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // Parsing and rendering share the try block, so a fault raised by either step counts. The
      // path is only a label for the errors here, since the text is passed in directly.
      synth::Render(synth::ParseRecipe(c.text, "sfx/99_test.json"));
      // Records the failure without throwing or returning, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const synth::RecipeError& e) {
      EXPECT_EQ(e.File(), "sfx/99_test.json");
      EXPECT_EQ(e.Path(), c.path) << e.what();
      EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.what();
      // The one line the build prints carries all three.
      EXPECT_EQ(std::string(e.what()).rfind("sfx/99_test.json", 0), 0u) << e.what();
    }
  }
}

// Gives each test a temporary directory holding a real file to import, with one sound voice and
// one with a negative release.
class ImportedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests of this fixture with different names
    // don't share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("synth_import_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The stream below does not create directories, so this has to come first.
    std::filesystem::create_directories(dir_ / "instruments");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // test body reads it. Its first line is a comment, which the import therefore has to accept.
    std::ofstream(dir_ / "instruments" / "shared.json")
        << "// shared voices\n{\"instruments\": {\"bell\": {\"osc\": \"sine\", \"env\": {\"s\": 0, \"d\": 0.2}},\n"
           "  \"broken\": {\"env\": {\"r\": -1}}}}";
  }
  // Runs after a fatal assertion in the test body as well, so the directory does not stay behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ImportedFile, InstrumentsComeFromTheImportAndItsFaultsNameIt) {
  // Serves only as the base for the relative import; neither this file nor the sfx directory is
  // created. On POSIX systems a path through a missing directory cannot be opened, so the ".." has
  // to be resolved on the path itself.
  const std::filesystem::path recipe = dir_ / "sfx" / "01.json";
  // The import also holds "broken", yet this recipe must parse: an instrument nobody uses may not
  // stop it. The "with" object is merged field by field, so d changes from 0.2 to 0.1 while s
  // keeps its 0.
  const auto ok = synth::ParseRecipe(R"({"import": ["../instruments/shared.json"], "seconds": 0.3,
                                         "layers": [{"voice": "bell", "with": {"env": {"d": 0.1}}}]})", recipe);
  ASSERT_EQ(ok.notes.size(), 1u);
  EXPECT_DOUBLE_EQ(ok.notes[0].instrument->env.decay, 0.1);   // overridden by "with"
  EXPECT_DOUBLE_EQ(ok.notes[0].instrument->env.sustain, 0.0); // kept from the import

  try {
    // Using the voice brings out its r of -1, and the error must name the imported file and the
    // path inside it, not the recipe that asked for it.
    synth::ParseRecipe(R"({"import": ["../instruments/shared.json"], "seconds": 0.3, "layers": [{"voice": "broken"}]})",
                       recipe);
    ADD_FAILURE() << "accepted";
  } catch (const synth::RecipeError& e) {
    EXPECT_NE(e.File().find("shared.json"), std::string::npos) << e.what();
    EXPECT_EQ(e.Path(), "/instruments/broken/env/r");
  }

  try {
    synth::ParseRecipe(R"({"import": ["../instruments/missing.json"], "seconds": 0.3, "layers": []})", recipe);
    ADD_FAILURE() << "accepted";
  } catch (const synth::RecipeError& e) {
    // With no file to point into, the error points at the entry in the recipe's import list, and
    // the message carries the name that was not found.
    EXPECT_EQ(e.Path(), "/import/0");
    EXPECT_NE(e.Message().find("missing.json"), std::string::npos) << e.what();
  }
}

TEST(RecipeErrors, AMissingFileIsReportedByName) {
  try {
    // Unlike ParseRecipe, this call is given no text and has to open the file itself.
    synth::LoadRecipe("/nonexistent/sfx/77_none.json");
    ADD_FAILURE() << "accepted";
  } catch (const synth::RecipeError& e) {
    EXPECT_EQ(e.File(), "/nonexistent/sfx/77_none.json");
    EXPECT_NE(e.Message().find("cannot open"), std::string::npos);
  }
}

}  // namespace
