// The player's own controls: a change that would leave an action out of reach is refused and changes
// nothing; the file beside the save gives back exactly what was set, and one that cannot be used gives the
// game's own controls, says so and is kept aside.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "engine/input/InputBindings.h"
#include "engine/input/Rebinding.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

using namespace testing_input;

// These helpers turn SDL's names into codes and prepare scratch files. The tests edit a copy of
// the bindings with Rebind and Unbind, and compare whole sets through PlayerBindingsText.
class RebindingTest : public InputFixture {
 protected:
  // Inside this fixture the name hides the event builder Key from the support header; Press and
  // Release still use that one. A name SDL does not know gives 0, the code of the "no key at all"
  // row.
  static int Key(const char* name) { return SDL_GetScancodeFromName(name); }
  // SDL gives -1 for a name it does not know, and the table below reads -1 as "take away", so a
  // misspelt name would turn a Rebind row into an Unbind row.
  static int Pad(const char* name) { return SDL_GameControllerGetButtonFromString(name); }
  // The result of CodesOf is dereferenced unchecked, so the action must be one that b has.
  static std::vector<int> KeysOf(const InputBindings& b, const InputAction& a) { return *CodesOf(b, a, BindKind::key); }

  // Empties the folder first, so files left by an earlier run or an earlier row cannot change what
  // a load finds.
  std::string Folder(const char* name) {
    const std::string dir = test_support::ScratchPath(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // caller goes on to load it.
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(RebindingTest, AChangeThatLeavesAnActionOutOfReachIsRefusedAndChangesNothing) {
  // The number is 0 for a button and the direction, -1 or +1, for an axis: walking left is the
  // negative side of Horizontal.
  const InputAction act{"AButton", 0}, left{"Horizontal", -1}, zoom_in{"L1", 0};
  struct Case {
    const char* what;
    InputAction action;
    BindKind kind;
    // Position in the action's list of codes for that kind. AButton has three keys in slots 0 to
    // 2, so slot 3 adds a fourth instead of replacing one.
    size_t slot;
    int code;  // -1: take what is in the slot away
    RebindRefusal refusal;
    // The action that already holds the code; compared only when the refusal is "taken", so other
    // rows leave it empty.
    InputAction other;
  };
  const Case cases[] = {
      {"a free key", act, BindKind::key, 0, Key("K"), RebindRefusal::none, {}},
      {"a free key added", act, BindKind::key, 3, Key("K"), RebindRefusal::none, {}},
      {"a key of zoom in", act, BindKind::key, 0, Key("Q"), RebindRefusal::taken, zoom_in},
      {"a key of walking left", act, BindKind::key, 0, Key("A"), RebindRefusal::taken, left},
      {"the fullscreen key", left, BindKind::key, 0, Key("F11"), RebindRefusal::reserved, {}},
      {"its own other key", act, BindKind::key, 0, Key("Return"), RebindRefusal::unchanged, {}},
      {"no key at all", act, BindKind::key, 0, 0, RebindRefusal::unknown, {}},
      {"an action the game lacks", {"Jump", 0}, BindKind::key, 0, Key("K"), RebindRefusal::unknown, {}},
      {"a pad button of the inventory", act, BindKind::controller_button, 0, Pad("y"), RebindRefusal::taken,
       {"YButton", 0}},
      {"a d-pad direction of walking", zoom_in, BindKind::controller_button, 0, Pad("dpup"), RebindRefusal::taken,
       {"Vertical", +1}},
      {"a free pad button", zoom_in, BindKind::controller_button, 0, Pad("b"), RebindRefusal::none, {}},
      {"the only key of zoom in taken away", zoom_in, BindKind::key, 0, -1, RebindRefusal::last_one, {}},
      {"the only pad button of act taken away", act, BindKind::controller_button, 0, -1, RebindRefusal::last_one, {}},
      {"a second key taken away", act, BindKind::key, 1, -1, RebindRefusal::none, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row, so an accepted change cannot make a later row's key taken or
    // free.
    InputBindings b = InputSystem::defaultBindings();
    const InputBindings before = b;
    const RebindResult r =
        c.code < 0 ? Unbind(b, c.action, c.kind, c.slot) : Rebind(b, c.action, c.kind, c.slot, c.code);
    EXPECT_EQ(r.refusal, c.refusal);
    std::string why;
    // Checked after accepted and refused changes alike: whatever the outcome, the bindings must
    // leave each action within reach.
    EXPECT_TRUE(AllReachable(b, InputSystem::defaultBindings(), why)) << why;
    if (r.refusal == RebindRefusal::taken) {
      EXPECT_EQ(r.other, c.other);
    }
    if (!r.ok()) {
      EXPECT_EQ(PlayerBindingsText(b), PlayerBindingsText(before)) << "a refused change changed something";
    } else if (c.code >= 0) {
      // Looks the new code up in reverse, from code to action, to confirm where the change landed.
      EXPECT_EQ(ActionWith(b, c.kind, c.code), c.action);
    }
  }
  InputBindings b = InputSystem::defaultBindings();
  // K takes the place of Space in slot 0, while Return and keypad Enter keep their order behind
  // it.
  ASSERT_TRUE(Rebind(b, act, BindKind::key, 0, Key("K")).ok());
  EXPECT_EQ(KeysOf(b, act), (std::vector<int>{Key("K"), Key("Return"), Key("Keypad Enter")})) << "not in its slot";
}

// What the player set comes back at the next start; with no file, the game's own controls.
TEST_F(RebindingTest, ThePlayersFileBesideTheSaveGivesBackWhatWasSet) {
  const std::string path = Folder("rebinding_round_trip") + "/bindings.json";
  // Nothing is there to read yet, but the call still matters: SavePlayerBindings below takes no
  // path, and the test expects it to write to this one.
  EXPECT_EQ(InputSystem::LoadPlayerBindings(path), PlayerBindingsStatus::defaults);
  EXPECT_EQ(PlayerBindingsText(InputSystem::bindings()), PlayerBindingsText(InputSystem::defaultBindings()));

  // A copy: the edits below have no effect on the running input until ChangeBindings hands the
  // whole set over.
  InputBindings b = InputSystem::bindings();
  ASSERT_TRUE(Rebind(b, {"AButton", 0}, BindKind::key, 0, Key("K")).ok());
  ASSERT_TRUE(Rebind(b, {"Horizontal", -1}, BindKind::key, 1, Key("J")).ok());
  ASSERT_TRUE(Unbind(b, {"StartButton", 0}, BindKind::key, 1).ok());
  ASSERT_TRUE(Rebind(b, {"L1", 0}, BindKind::controller_button, 0, Pad("b")).ok());
  InputSystem::ChangeBindings(b);
  ASSERT_TRUE(InputSystem::SavePlayerBindings());
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // Puts the defaults back in memory, so the player's changes found after the next load can only
  // have come from the file.
  InputSystem::SetBindings(InputSystem::defaultBindings());
  EXPECT_EQ(InputSystem::LoadPlayerBindings(path), PlayerBindingsStatus::loaded);
  EXPECT_EQ(PlayerBindingsText(InputSystem::bindings()), PlayerBindingsText(b));
  Press(SDL_SCANCODE_K);
  Press(SDL_SCANCODE_J);
  Frame();
  EXPECT_TRUE(Input::GetButton("AButton"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  // Let go of the new keys first; K still held would keep AButton down and spoil the check that
  // Space no longer acts.
  Release(SDL_SCANCODE_K);
  Release(SDL_SCANCODE_J);
  Press(SDL_SCANCODE_SPACE);
  Press(SDL_SCANCODE_P);
  Frame();
  EXPECT_FALSE(Input::GetButton("AButton")) << "Space still acts";
  EXPECT_FALSE(Input::GetButton("StartButton")) << "P still pauses";
}

// Hand-edited or damaged: the game's own controls, one line in the log naming the file, and the file kept
// aside so the next change does not write over it. An action the file leaves out keeps its defaults.
TEST_F(RebindingTest, AnUnreadableFileGivesTheGamesOwnControlsAndIsKeptAside) {
  struct Case {
    const char* what;
    // An ordinary blocking open of a FIFO waits for a writer, and none comes here, so a load that
    // opened it that way would hang the test.
    const char* text;  // nullptr: a FIFO
    const char* logged;
  };
  // A file can clash with bindings it does not mention: giving Q to XButton fails because L1, left
  // out of the file, keeps its default Q.
  const Case cases[] = {
      {"not JSON", "{\"buttons\": [", "bindings.json"},
      {"a key the game does not know", R"({"buttons": [{"name": "AButton", "keys": ["Spcae"]}]})", "/buttons/0/keys/0"},
      {"an action the game lacks", R"({"buttons": [{"name": "Jump", "keys": ["K"]}]})", "no button \"Jump\""},
      {"an action without keys", R"({"buttons": [{"name": "XButton", "keys": [], "controller_buttons": ["x"]}]})",
       "\"XButton\" has no key left"},
      {"one key for two actions", R"({"buttons": [{"name": "XButton", "keys": ["Q"], "controller_buttons": ["x"]}]})",
       "does both"},
      {"the fullscreen key", R"({"buttons": [{"name": "XButton", "keys": ["F11"], "controller_buttons": ["x"]}]})",
       "fullscreen"},
      {"a FIFO", nullptr, "bindings.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty folder keeps the name of the set-aside file at .unreadable-1 in every
    // row.
    const std::string dir = Folder("rebinding_unreadable");
    const std::string path = dir + "/bindings.json";
    if (c.text) Write(path, c.text);
    else ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Without this, "the game's own controls are in use" could be found in the lines of an earlier
    // row.
    Log::ClearCaptured();
    EXPECT_EQ(InputSystem::LoadPlayerBindings(path), PlayerBindingsStatus::unreadable);
    EXPECT_EQ(PlayerBindingsText(InputSystem::bindings()), PlayerBindingsText(InputSystem::defaultBindings()));
    EXPECT_NE(Log::Captured().find(c.logged), std::string::npos) << Log::Captured();
    EXPECT_NE(Log::Captured().find("the game's own controls are in use"), std::string::npos) << Log::Captured();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(path + ".unreadable-1")) << "not kept aside";
    // With the bad file moved away, the path is free again, and saving the defaults there must
    // give a file that loads.
    ASSERT_TRUE(InputSystem::SavePlayerBindings());
    EXPECT_EQ(InputSystem::LoadPlayerBindings(path), PlayerBindingsStatus::loaded) << "the next start reads it";
  }

  const std::string path = Folder("rebinding_partial") + "/bindings.json";
  // Only R1 is named, so K must reach R1 while Space stays with AButton from the defaults.
  Write(path, R"({"buttons": [{"name": "R1", "keys": ["K"], "controller_buttons": ["b"]}]})");
  EXPECT_EQ(InputSystem::LoadPlayerBindings(path), PlayerBindingsStatus::loaded);
  EXPECT_EQ(ActionWith(InputSystem::bindings(), BindKind::key, Key("K")), (InputAction{"R1", 0}));
  EXPECT_EQ(ActionWith(InputSystem::bindings(), BindKind::key, Key("Space")), (InputAction{"AButton", 0}));

  // When the game's own bindings gave nothing, the player's file is not to blame and stays where it is.
  const std::string none = Folder("rebinding_no_defaults") + "/input.json";
  // An empty object parses without error but defines no actions, so the load succeeds and leaves
  // defaults against which no player file could be judged.
  Write(none, "{}");
  ASSERT_TRUE(InputSystem::LoadBindingsFile(none));
  EXPECT_EQ(InputSystem::LoadPlayerBindings(path), PlayerBindingsStatus::defaults);
  EXPECT_TRUE(std::filesystem::exists(path)) << "the player's file was set aside for the game's own fault";
}

}  // namespace
}  // namespace engine
