// Every JSON file the game reads (scenes, prefabs, the scene list, settings, bindings, animation
// controllers, materials, the player's window.json) fails the same way: one message naming the file, never
// an exception that ends the program, and never a walk of the document deep enough to end the stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/app/WindowPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/Settings.h"
#include "engine/render/Material.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Feeds bad JSON text to nine readers and checks the error that each gives back. The readers
// report in different ways (a list, a single string, the log), so a table of small adapters turns
// each result into a list of strings, and one loop can cross every reader with every kind of bad
// text. The fixture points Paths at a scratch data folder, so names relative to it reach the files
// a test has just written. Objects that a scene load leaves in staging are dropped between cases.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Takes roots from the back and asks for the list again each time, so the loop ends only because
// DestroyImmediate removes the root from the scene at once.
void DropStaging() {
  World& w = World::Get();
  while (!w.stagingScene().roots.empty()) w.DestroyImmediate(w.stagingScene().roots.back());
}

class JsonReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    // A template cached by an earlier test under the same path could otherwise answer in place of
    // the file written here.
    SceneLoader::ClearPrefabCache();
    Log::SetQuiet(true);
    Log::SetCapture(20);
    data = test_support::ScratchPath("data");
    fs::create_directories(data + "/prefabs");
    // Read before SetDataDir replaces it, so that teardown can give later tests their old folder
    // back.
    saved_data = Paths::DataDir();
    Paths::SetDataDir(data);
  }
  void TearDown() override {
    Paths::SetDataDir(saved_data);
    SceneLoader::ClearPrefabCache();
    // LoadLinks puts its result in Settings, which outlives the fixture.
    Settings::Clear();
    World::Reset();
    Log::SetCapture(0);
  }

 public:
  // Public because the adapters in Readers() are not members of the fixture. The stream is a
  // temporary, so the text is flushed and the file closed before the path is returned. The folder
  // in rel must exist already; SetUp makes only prefabs.
  std::string Write(const std::string& rel, const std::string& text) {
    const std::string path = data + "/" + rel;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::string data, saved_data;
};

// One reader: writes text as its file (name), reads it, returns every error it gave (or logged).
struct Reader {
  const char* name;  // the file's name, which every error must carry
  // Gets the fixture for its Write; the adapters for door.json and vignette parse the text
  // directly and leave it unused.
  std::function<std::vector<std::string>(JsonReadersTest&, const std::string& text)> read;
};

std::vector<Reader> Readers() {
  using Errors = std::vector<std::string>;
  return {
      {"plain.json",
       [](JsonReadersTest& t, const std::string& text) {
         Errors e;
         nlohmann::json j;
         ReadJsonFile(t.Write("plain.json", text), "plain.json", j, e);
         return e;
       }},
      {"scene.json",
       [](JsonReadersTest& t, const std::string& text) {
         t.Write("scene.json", text);
         return SceneLoader::LoadIntoStaging("scene.json").errors;
       }},
      {"prefabs/thing.json",
       [](JsonReadersTest& t, const std::string& text) {
         Errors e;
         t.Write("prefabs/thing.json", text);
         SceneLoader::LoadPrefab("prefabs/thing.json", e);
         return e;
       }},
      {"build.json",
       [](JsonReadersTest& t, const std::string& text) {
         Errors e;
         std::vector<SceneEntry> list;
         SceneLoader::LoadBuildList(t.Write("build.json", text), list, e);
         return e;
       }},
      {"links.json",
       [](JsonReadersTest& t, const std::string& text) {
         Errors e;
         Settings::LoadLinks(t.Write("links.json", text), e);
         return e;
       }},
      {"input.json",
       [](JsonReadersTest& t, const std::string& text) {
         Errors e;
         InputBindings b;
         InputBindings::LoadFile(t.Write("input.json", text), b, e);
         return e;
       }},
      {"door.json",
       [](JsonReadersTest&, const std::string& text) {
         Errors e;
         AnimatorController::Parse("door.json", text, e);
         return e;
       }},
      {"vignette",
       [](JsonReadersTest&, const std::string& text) {
         std::string error;
         Material::Parse("vignette", text, error);
         // Wrapped even when empty, so a parse without an error gives a list of one empty string.
         // The test then fails on the missing name, not on an empty list.
         return Errors{error};
       }},
      {"window.json",
       [](JsonReadersTest& t, const std::string& text) {
         // The capture still holds messages from earlier cases, and one of those could match in
         // place of the message wanted here.
         Log::ClearCaptured();
         LoadWindowPrefs(t.Write("window.json", text));
         return Errors{Log::Captured()};
       }},
  };
}

TEST_F(JsonReadersTest, EveryReaderTurnsEveryJsonFailureIntoOneErrorNamingItsFile) {
  struct Bad {
    const char* label;
    std::string text;
    const char* says;
  };
  // 1e999 is past the largest double, about 1.8e308. In the case one past the limit, the object
  // around the arrays is itself a level: 256 arrays inside it make 257.
  const std::vector<Bad> bads = {
      {"a number too large for a double", "{\"width\": 1e999, \"objects\": []}", "number overflow"},
      {"a number too small for a double", "[-1e999]", "number overflow"},
      {"nested 50,000 deep", Nested(50000), "nested more than 256 deep"},
      {"nested one past the limit", "{\"a\": " + Nested(kMaxJsonDepth) + "}", "nested more than 256 deep"},
      {"cut off", "{\"objects\": [", "syntax error"},
  };
  for (const Reader& reader : Readers()) {
    for (const Bad& bad : bads) {
      SCOPED_TRACE(std::string(reader.name) + ", " + bad.label);
      std::vector<std::string> errors;
      ASSERT_NO_THROW(errors = reader.read(*this, bad.text));
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].find(reader.name), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(bad.says), std::string::npos) << errors[0];
      DropStaging();
    }
  }
}

TEST_F(JsonReadersTest, NestingUpToTheLimitIsReadAndLargeFilesAreRefusedUnread) {
  std::vector<std::string> errors;
  nlohmann::json j;
  // errors is empty when the read succeeds; errors[0] is evaluated only when the expectation
  // fails.
  EXPECT_TRUE(ReadJsonFile(Write("deep.json", Nested(kMaxJsonDepth)), "deep.json", j, errors)) << errors[0];
  // A file past the size limit is refused from its size alone.
  {
    std::ofstream big(data + "/big.json", std::ios::binary);
    // The brackets bring the file to two bytes past the limit. It is still valid JSON, an empty
    // array with spaces in it, so nothing but its size can have it refused.
    big << "[" << std::string(kMaxJsonBytes, ' ') << "]";
  }
  EXPECT_FALSE(ReadJsonFile(data + "/big.json", "big.json", j, errors));
  EXPECT_NE(errors.back().find("big.json: cannot be read"), std::string::npos) << errors.back();
  EXPECT_NE(errors.back().find("more than the 16777216"), std::string::npos) << errors.back();
}

TEST_F(JsonReadersTest, AValueOfTheWrongTypeIsTheFilesErrorWhereverItStands) {
  struct Case {
    const char* label;
    std::function<std::vector<std::string>()> read;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"an object's name in a scene",
       [&] {
         // The child's name is wrong too, but the first error must be the parent's.
         Write("scene.json", R"({"objects": [{"name": 5, "children": [{"name": []}]}]})");
         return SceneLoader::LoadIntoStaging("scene.json").errors;
       },
       "scene.json: /objects/0/name: expected a string, got a number 5"},
      {"a scene's name in the scene list",
       [&] {
         std::vector<std::string> e;
         std::vector<SceneEntry> list;
         SceneLoader::LoadBuildList(Write("build.json", R"({"scenes": [{"index": 0, "path": "a.json", "name": 5}]})"),
                                    list, e);
         return e;
       },
       "build.json: /scenes/0/name: expected a string, got a number 5"},
      {"a build index past 32 bits",
       [&] {
         std::vector<std::string> e;
         std::vector<SceneEntry> list;
         // 4294967298 is 2^32 + 2, so cut to 32 bits it would pass for build index 2.
         SceneLoader::LoadBuildList(Write("build.json", R"({"scenes": [{"index": 4294967298, "path": "a.json"}]})"),
                                    list, e);
         return e;
       },
       "build.json: /scenes/0/index: expected a build index from 0 to 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> errors;
    ASSERT_NO_THROW(errors = c.read());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    DropStaging();
  }
}

}  // namespace
}  // namespace engine
