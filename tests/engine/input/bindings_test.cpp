// The game's keys come from data/input.json; a broken bindings file must say where it is broken and leave
// the previous bindings working.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "engine/input/InputBindings.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

using namespace testing_input;

// The empty subclass only gives these tests their own suite name; InputFixture's SetUp loads the
// default bindings and resets the input state before each one. The parser tests below use plain
// TEST, since Parse works only on the text and the objects handed to it.
class BindingsTest : public InputFixture {};

TEST_F(BindingsTest, GameButtonsFollowTheKeysOfTheDataFile) {
  struct Case {
    SDL_Scancode key;
    const char* button;
  };
  const Case cases[] = {
      {SDL_SCANCODE_SPACE, "AButton"}, {SDL_SCANCODE_RETURN, "AButton"}, {SDL_SCANCODE_KP_ENTER, "AButton"},
      {SDL_SCANCODE_X, "XButton"},         {SDL_SCANCODE_ESCAPE, "StartButton"}, {SDL_SCANCODE_P, "StartButton"},
      {SDL_SCANCODE_E, "R1"},              {SDL_SCANCODE_Q, "L1"},
  };
  const char* all[] = {"AButton", "XButton", "StartButton", "R1", "L1"};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    Press(c.key);
    Frame();
    // Just one name in the list equals c.button, so this checks both sides: for E, R1 must read
    // true and the other four false.
    for (const char* name : all) EXPECT_EQ(Input::GetButton(name), std::string(name) == c.button) << name;
    // The release needs a frame of its own, as input is latched when a frame starts. Space, Return
    // and keypad Enter all drive AButton, so a key left held would make the next row pass by
    // itself.
    Release(c.key);
    Frame();
    EXPECT_FALSE(Input::GetButton(c.button));
  }
}

TEST_F(BindingsTest, ArrowsAndWasdDriveTheAxes) {
  struct Case {
    SDL_Scancode key;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {SDL_SCANCODE_LEFT, -1, 0}, {SDL_SCANCODE_A, -1, 0}, {SDL_SCANCODE_RIGHT, 1, 0}, {SDL_SCANCODE_D, 1, 0},
      {SDL_SCANCODE_UP, 0, 1},    {SDL_SCANCODE_W, 0, 1},  {SDL_SCANCODE_DOWN, 0, -1}, {SDL_SCANCODE_S, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    Press(c.key);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);  // no smoothing
    Release(c.key);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
  }
  // Opposite keys cancel; a diagonal is two full axes (the game does not normalise).
  Press(SDL_SCANCODE_LEFT);
  // D rather than Right, so the cancelling pair comes from the arrows and the letters: -1 and +1
  // on one axis give 0.
  Press(SDL_SCANCODE_D);
  Press(SDL_SCANCODE_UP);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
}

TEST(BindingsParse, ErrorsNameTheFileAndTheJsonPath) {
  struct Case {
    const char* text;
    const char* where;  // expected in the message, after the file name
  };
  // Each text has one mistake. Indices in the paths count from 0, so a name used twice is reported
  // at its second entry, /buttons/1/name.
  const Case cases[] = {
      {"{ \"axes\": [ ", "not valid JSON"},
      {"[1, 2]", "bad.json: /: expected an object"},
      {R"({"buttons": [{"name": "AButton", "keys": ["Spacebar"]}]})", "bad.json: /buttons/0/keys/0: unknown key name \"Spacebar\""},
      {R"({"buttons": [{"name": "AButton", "controller_buttons": ["triangle"]}]})", "/buttons/0/controller_buttons/0: unknown controller button"},
      {R"({"buttons": [{"name": "AButton", "keyz": ["Space"]}]})", "/buttons/0/keyz: unknown entry"},
      {R"({"buttons": [{"name": "AButton"}, {"name": "AButton"}]})", "/buttons/1/name: \"AButton\" is already bound"},
      {R"({"buttons": [{"keys": ["Space"]}]})", "/buttons/0/name: expected a non-empty name"},
      {R"({"axes": [{"name": "H", "controller_axes": [{"axis": "stick"}]}]})", "/axes/0/controller_axes/0/axis"},
      {R"({"axes": [{"name": "H", "controller_axes": [{"axis": "leftx", "invert": 1}]}]})", "/axes/0/controller_axes/0/invert: expected true or false"},
      {R"({"axes": [{"name": "H", "positive_keys": "Right"}]})", "/axes/0/positive_keys: expected a list of key names"},
      {R"({"axes": {"name": "H"}})", "/axes: expected a list"},
      {R"({"stick_dead_zone": 1.5})", "/stick_dead_zone: expected a number from 0"},
      {R"({"mouse": true})", "/mouse: unknown entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InputBindings b;
    // Set before the parse so that the last check of the loop can tell whether a failed parse
    // wrote to b.
    b.stick_dead_zone = 0.25f;
    std::vector<std::string> errors;
    EXPECT_FALSE(InputBindings::Parse("bad.json", c.text, b, errors));
    // Must be an ASSERT: front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.where), std::string::npos) << errors.front();
    // rfind with position 0 can match only at the start, which makes this a "begins with" test.
    EXPECT_EQ(errors.front().rfind("bad.json: ", 0), 0u) << errors.front();
    EXPECT_EQ(b.stick_dead_zone, 0.25f) << "a failed parse must leave the bindings untouched";
  }
}

TEST(BindingsParse, CommentsAndEveryErrorOfAFileAreReported) {
  InputBindings b;
  std::vector<std::string> errors;
  // The leading // line is not standard JSON, so success shows that the parser accepts comments.
  EXPECT_TRUE(InputBindings::Parse("ok.json", "// bindings\n{\"buttons\": [{\"name\": \"A\", \"keys\": [\"Space\"]}]}", b, errors));
  ASSERT_EQ(b.buttons.size(), 1u);
  EXPECT_EQ(b.buttons[0].keys, std::vector<int>{SDL_SCANCODE_SPACE});

  errors.clear();
  EXPECT_FALSE(InputBindings::Parse(
      "bad.json", R"({"buttons": [{"name": "A", "keys": ["Nope", "Space", "Nada"]}]})", b, errors));
  // "Nope" and "Nada" give one error each although the valid "Space" stands between them, so
  // parsing goes on after the first bad key.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(BindingsTest, ABrokenFileKeepsThePreviousBindings) {
  const std::string path = test_support::ScratchPath("input_test_broken_bindings.json");
  {
    // The inner block closes the stream, so the text is on disk before LoadBindingsFile reads it.
    std::ofstream out(path);
    out << R"({"buttons": [{"name": "AButton", "keys": ["Spcae"]}]})";
  }
  EXPECT_FALSE(InputSystem::LoadBindingsFile(path));
  EXPECT_NE(Log::Captured().find(path + ": /buttons/0/keys/0"), std::string::npos) << Log::Captured();
  EXPECT_FALSE(InputSystem::LoadBindingsFile(path + ".missing"));
  EXPECT_NE(Log::Captured().find("cannot open the input bindings file"), std::string::npos);

  // The broken file names only AButton. R1 answering to E therefore shows that the earlier set is
  // still in use after both failed loads.
  Press(SDL_SCANCODE_E);
  Frame();
  EXPECT_TRUE(Input::GetButton("R1"));
}

}  // namespace
}  // namespace engine
