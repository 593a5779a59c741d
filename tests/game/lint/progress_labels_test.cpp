// The names the code uses for flags, values, sounds and music against the start scene's labelled lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/Progress.h"
#include "game/lint/GameLint.h"

namespace game {
namespace {

// Builds the four label lists from the game's own tables, spoils a fresh copy in one way per case
// and compares the complete list of errors with the expected one. LabelsOf takes the labels out of
// a table, AsNamed bundles the lists as the start scene would hold them, and Check runs the
// comparison and returns its errors. The tests load no scene: the path is passed in as text and
// opens each message. The last two tests cover the check for spare flags and the wording of names.
template <class Table>
std::vector<std::string> LabelsOf(const Table& table) {
  std::vector<std::string> out;
  for (const auto& row : table) out.emplace_back(row.label);
  return out;
}

// The lists are filled in by position and all come from LabelsOf with the same type, so a wrong
// order here would still compile.
StartLabels AsNamed() {
  return {LabelsOf(kFlagLabels), LabelsOf(kValueLabels), LabelsOf(kSfxLabels), LabelsOf(kMusicLabels)};
}

std::vector<std::string> Check(const StartLabels& data) {
  std::vector<std::string> errors;
  CheckProgressLabels("scenes/start.json", data, errors);
  return errors;
}

TEST(ProgressLabels, ListsLabelledAsTheNamesPass) { EXPECT_TRUE(Check(AsNamed()).empty()); }

TEST(ProgressLabels, ALabelThatDiffersOrAMovedEntryNamesTheEntry) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*edit)(StartLabels&);
    std::vector<std::string> expected;
  };
  // A wrong length gives one error, and labels are compared only where both lists have an entry.
  // With flag 58 erased, "spare 59" moves to 58 and index 59 is gone, so there is one length error
  // and one label error.
  const Case cases[] = {
      {"a flag relabelled", [](StartLabels& d) { d.flags[49] = "clock done"; },
       {"scenes/start.json: events/49: flag 49 'clock solved' is labelled \"clock done\" here"}},
      {"two sounds swapped", [](StartLabels& d) { std::swap(d.sounds[13], d.sounds[14]); },
       {"scenes/start.json: effect_sounds/13: sound 13 'item' is labelled \"door\" here",
        "scenes/start.json: effect_sounds/14: sound 14 'door' is labelled \"item\" here"}},
      {"a music piece dropped from the end", [](StartLabels& d) { d.music.pop_back(); },
       {"scenes/start.json: background_sounds: 17 entries, but the game names 18 (game/core/Progress.h)"}},
      {"a value added", [](StartLabels& d) { d.values.push_back("new value"); },
       {"scenes/start.json: events_int: 3 entries, but the game names 2 (game/core/Progress.h)"}},
      // Dropping an entry in the middle shifts every later one: each shows, so the cause is plain.
      {"a flag removed from the middle", [](StartLabels& d) { d.flags.erase(d.flags.begin() + 58); },
       {"scenes/start.json: events: 59 entries, but the game names 60 (game/core/Progress.h)",
        "scenes/start.json: events/58: flag 58 'spare 58' is labelled \"spare 59\" here"}},
  };
  for (const Case& c : cases) {
    // A new copy for each case keeps the edits from adding up.
    StartLabels data = AsNamed();
    c.edit(data);
    EXPECT_EQ(Check(data), c.expected) << c.what;
  }
}

TEST(ProgressLabels, DataUsingASpareFlagIsAnErrorNamingIt) {
  // Only the first use is an error: 47 is not a spare flag, the third 52 is a music index, and 75
  // lies beyond the sixty flags.
  const std::vector<engine::IndexUse> uses = {
      {"scenes/room_09.json", "/objects/4/components/1/fields/index_event", "flag", 52},
      {"scenes/room_09.json", "/objects/5/components/1/fields/index_event", "flag", 47},
      {"scenes/room_09.json", "/objects/6/components/1/fields/index_sound", "music", 52},
      {"scenes/room_09.json", "/objects/7/components/1/fields/index_event", "flag", 75},  // the size check's
  };
  std::vector<std::string> errors;
  CheckSpareFlags(uses, errors);
  EXPECT_EQ(errors, std::vector<std::string>{"scenes/room_09.json: /objects/4/components/1/fields/index_event: flag 52 "
                                             "'spare 52' is spare: name it in game/core/Progress.h and in the start "
                                             "scene before a room uses it"});
}

TEST(ProgressLabels, NamesForMessages) {
  EXPECT_EQ(NameOf("flag", 49), "flag 49 'clock solved'");
  EXPECT_EQ(NameOf("sound", 14), "sound 14 'door'");
  EXPECT_EQ(NameOf("music", 2), "music 2 'the house is listening'");
  EXPECT_EQ(NameOf("value", 1), "value 1 'carried soul'");
  // The flags run from 0 to 59, so 60 has no label and just the kind and number remain; an unknown
  // kind such as "pool" is written the same way.
  EXPECT_EQ(NameOf("flag", 60), "flag 60");
  EXPECT_EQ(NameOf("pool", 0), "pool 0");
}

}  // namespace
}  // namespace game
