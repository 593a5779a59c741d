// The cloud text: built from the game's state exactly, read back only when the whole text fits the running
// game's lists; a refused text changes nothing, an accepted one replaces the progress and is saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/online/CloudText.h"
#include "game/online/PlayGames_Manager.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

// Checks the cloud text first as a plain conversion between a CloudState and a string, then as it
// passes through a PlayGames_Manager working on a live GameManager. The conversion tests use a
// small shape of three flags, two values and eight catalogue items, so a whole text has 3 + 2 + 5
// = 10 pieces before the "&" and the held items after it. The fixture tests take their text from
// GetDataToStore, hand it whole or damaged to LoadDataFromCloud, and compare the manager's fields,
// the status line and the save on disk.
constexpr CloudLimits kLimits{3, 2, 8};

// The pieces follow this order in the text, so instance_pos is the last one before the "&". Both
// lists have the lengths kLimits asks for; a change here also changes the expected strings below.
CloudState Example() {
  CloudState s;
  s.flags = {true, false, true};
  s.values = {5, 0};
  s.hour = 0;
  s.min = 12;
  s.seg = 7;
  s.last_scene = 4;
  s.instance_pos = 3;
  s.items = {2, 5};
  return s;
}

TEST(CloudText, IsBuiltPieceByPiece) {
  CloudState s = Example();
  EXPECT_EQ(BuildCloudText(s), "1|0|1|5|0|0|12|7|4|3&2|5");
  s.items.clear();
  // 2147483647 is the largest int32_t and is written in full; the reading table refuses
  // 2147483648, one above it.
  s.values = {-5, 2147483647};
  EXPECT_EQ(BuildCloudText(s), "1|0|1|-5|2147483647|0|12|7|4|3&-");
}

TEST(CloudText, ReadsWhatTheGameWritesAndRefusesEverythingElse) {
  // Both lists default to empty so that a refused row needs only its text and false; they are
  // compared for accepted rows only.
  struct Case {
    const char* text;
    bool accepted;
    std::vector<bool> flags = {};
    std::vector<int32_t> items = {};
  } cases[] = {
      {"1|0|1|5|0|0|12|7|4|3&2|5", true, {true, false, true}, {2, 5}},
      {"1|0|1|5|0|0|12|7|4|3&-", true, {true, false, true}, {}},
      {"1|0|1|5|0|0|12|7|4|3&2|5|", true, {true, false, true}, {2, 5}},  // a "|" after the last item
      {"2|7|1|5|0|0|12|7|4|3&0", true, {false, false, true}, {0}},        // only 1 sets a flag
      {"1|0|1|-5|0|0|12|7|4|3|99|x|&7", true, {true, false, true}, {7}},  // pieces after the needed ones
      {"0|0|0|0|0|0|0|0|0|0&7|7", true, {false, false, false}, {7, 7}},
      {"", false},                               // an empty slot
      {"1|0|1|5|0|0|12|7|4|3", false},           // no "&"
      {"1|0|1|5|0|0|12|7|4|3&2&5", false},       // two
      {"1|0|1|5|0|0|12|7|4&2", false},           // a piece short
      {"&-", false},
      {"1|0|a|5|0|0|12|7|4|3&2", false},         // not integers
      {"1|0|1.5|5|0|0|12|7|4|3&2", false},
      {"1||1|5|0|0|12|7|4|3&2", false},
      {"1|0|+1|5|0|0|12|7|4|3&2", false},
      {"1|0| 1|5|0|0|12|7|4|3&2", false},
      {"1|0|1|5|0|0|12|7|4|-&2", false},
      {"1|0|1|2147483648|0|0|12|7|4|3&2", false},
      {"1|0|1|5|0|0|12|7|4|5&2", false},         // no entry side 5
      {"1|0|1|5|0|0|12|7|4|-1&2", false},
      {"1|0|1|5|0|0|12|7|4|3&8", false},         // outside the catalogue of 8
      {"1|0|1|5|0|0|12|7|4|3&-1", false},
      {"1|0|1|5|0|0|12|7|4|3&2|x", false},
      {"1|0|1|5|0|0|12|7|4|3&2||5", false},
      {"1|0|1|5|0|0|12|7|4|3&", false},          // no items is "-", not nothing
      {"1|0|1|5|0|0|12|7|4|3&--", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const auto s = ParseCloudText(c.text, kLimits, &why);
    // A wrong verdict ends the test at this row; the message carries the row's text from the trace
    // and any reason the parser gave.
    ASSERT_EQ(s.has_value(), c.accepted) << why;
    if (!s) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(s->flags, c.flags);
    EXPECT_EQ(s->items, c.items);
  }
  // The table compares only flags and items, so the remaining fields are checked here. Each has a
  // different number, so two fields read in swapped order would show.
  const auto s = ParseCloudText("1|0|1|-5|9|1|12|7|4|3&-", kLimits);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->values, (std::vector<int32_t>{-5, 9}));
  EXPECT_EQ(s->hour, 1);
  EXPECT_EQ(s->min, 12);
  EXPECT_EQ(s->seg, 7);
  EXPECT_EQ(s->last_scene, 4);
  EXPECT_EQ(s->instance_pos, 3);
}

TEST(CloudText, TheListsOfTheRunningGameDecideHowMuchIsRead) {
  // Four flags need 4 + 2 + 5 = 11 pieces, and this text has 10.
  EXPECT_FALSE(ParseCloudText("1|0|1|5|0|0|12|7|4|3&-", {4, 2, 8}));  // a build with one more flag
  // Two flags need nine pieces: flags 1 and 0, values 1 and 5, hour 0, min 0, seg 12, last_scene
  // 7, instance_pos 4. The shifted text is still accepted because 4 is a valid entry side.
  const auto fewer = ParseCloudText("1|0|1|5|0|0|12|7|4|3&-", {2, 2, 8});
  ASSERT_TRUE(fewer);  // one flag fewer: every piece moves up by one, and the last is not read
  EXPECT_EQ(fewer->values, (std::vector<int32_t>{1, 5}));
  EXPECT_EQ(fewer->instance_pos, 4);
}

class CloudApplyTest : public GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    GameManager::SetPlatformOverride(platform::android);
    gm = MakeManagerOnly();
    engine::GameObject* go = engine::GameObject::Create("PlayGames");
    pg = go->AddComponent<PlayGames_Manager>();
    line = engine::GameObject::Create("Status")->AddComponent<engine::Text>();
    pg->debug_text = line;
  }
  void TearDown() override {
    // The override is static, so it would outlive the fixture if it were not cleared here.
    GameManager::SetPlatformOverride(std::nullopt);
    GameTestBase::TearDown();
  }
  // Reads the save in binary, so two results match only if the file is the same byte for byte. A
  // file that can't be opened gives an empty string.
  std::string SaveBytes() {
    std::ifstream in(SaveSystem::Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  GameManager* gm = nullptr;
  PlayGames_Manager* pg = nullptr;
  engine::Text* line = nullptr;
};

TEST_F(CloudApplyTest, TheStoredTextIsTheGamesStateAndAFetchOfItGivesTheStateBack) {
  gm->SetFlag(ProgressFlag::lamps_solved, true);
  gm->SetFlag(ProgressFlag::clock_solved, true);
  gm->SetValue(ProgressValue::bear_puzzle_state, 3);
  gm->hour = 1;
  gm->min = 2;
  gm->seg = 3;
  gm->last_scene = 4;
  gm->instance_pos = InstanceDirPlayerPos::left;
  gm->player_items = {gm->all_items[1], gm->all_items[4]};
  const std::string text = pg->GetDataToStore();
  EXPECT_EQ(pg->status(), "Data Loaded");
  EXPECT_EQ(text.substr(0, 4), "1|0|");
  // Reads as hour 1, min 2, seg 3, last_scene 4, left written as 3, then the held items as their
  // positions in all_items.
  EXPECT_NE(text.find("|1|2|3|4|3&1|4"), std::string::npos) << text;
  // Counting bars treats the last state piece and the first item as one, since "&" joins them. The
  // two items therefore add just one to the flags, values and five single fields.
  EXPECT_EQ(std::count(text.begin(), text.end(), '|') + 1,
            static_cast<std::ptrdiff_t>(gm->events.size() + gm->events_int.size() + 5 + 1));

  // Clears the progress set above, so the values checked after the fetch have to come from the
  // text.
  gm->ResetData();
  gm->player_items = {gm->all_items[7]};  // held now, not in the fetched state: it goes
  gm->player_dir_look = {0.5f, -0.5f};
  gm->postproccesing_active = true;
  pg->LoadDataFromCloud(text);
  EXPECT_TRUE(gm->Flag(ProgressFlag::clock_solved));
  EXPECT_EQ(gm->Value(ProgressValue::bear_puzzle_state), 3);
  EXPECT_EQ(gm->last_scene, 4);
  EXPECT_EQ(gm->instance_pos, InstanceDirPlayerPos::left);
  ASSERT_EQ(gm->player_items.size(), 2u);
  EXPECT_EQ(gm->player_items[1], gm->all_items[4]);
  EXPECT_EQ(line->text, "Data Loaded!");

  // The local save holds the fetched state, with the facing and option that were in memory.
  LoadResult saved = SaveSystem::LoadData();
  ASSERT_EQ(saved.status, LoadStatus::Loaded);
  EXPECT_TRUE(saved.data->events_done[Index(ProgressFlag::clock_solved)]);
  EXPECT_EQ(saved.data->index_room, 4);
  EXPECT_EQ(saved.data->item_index, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(saved.data->look_dir, (std::vector<float>{0.5f, -0.5f}));
  EXPECT_TRUE(saved.data->postprocess);
  // playTime holds hour, min and seg, in that order.
  EXPECT_EQ(saved.data->playTime, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(CloudApplyTest, ARefusedTextChangesNeitherTheStateNorTheSave) {
  gm->SetFlag(ProgressFlag::bear_puzzle_solved, true);
  gm->player_items = {gm->all_items[2]};
  // Puts a real save on disk first; with no file, both byte strings would be empty and match
  // without proving anything.
  gm->SaveData();
  const std::string before = SaveBytes();
  std::string good = pg->GetDataToStore();
  // Set after GetDataToStore, which writes its own status; a refusal must leave this line as it
  // stands.
  line->text = "Loading data from cloud...";
  // The list's size is one past its last valid index, so only the item makes this text
  // unacceptable.
  const std::string bad_item = good.substr(0, good.find('&')) + "&" + std::to_string(gm->all_items.size());
  for (const std::string& text : {std::string(), good.substr(0, good.find('&')), std::string("1|0&-"),
                                  "x" + good, bad_item}) {
    SCOPED_TRACE(text);
    pg->LoadDataFromCloud(text);
    EXPECT_TRUE(gm->Flag(ProgressFlag::bear_puzzle_solved));
    ASSERT_EQ(gm->player_items.size(), 1u);
    EXPECT_EQ(line->text, "Loading data from cloud...");
    EXPECT_EQ(SaveBytes(), before);
  }
}

TEST_F(CloudApplyTest, OnlySpanishPlayersReadTheSpanishMessage) {
  const std::string text = pg->GetDataToStore();
  // The first entry is spelled as a pair to fix the list's element type; the braced entries after
  // it convert to that type.
  for (auto [lang, expected] : {std::pair{Language::spanish, "¡Datos cargados correctamente!"},
                                {Language::english, "Data Loaded!"}, {Language::italian, "Data Loaded!"}}) {
    gm->language_ = lang;
    pg->LoadDataFromCloud(text);
    EXPECT_EQ(line->text, expected);
  }
}

}  // namespace
}  // namespace game
