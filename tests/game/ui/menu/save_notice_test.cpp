// The menu's line about the saved game: what the player is told when the save cannot be continued or
// nothing is saved, and what Continue does then.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/save/GameDataCodec.h"
#include "game/core/save/SaveSystem.h"
#include "game/ui/menu/SaveNotice.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

// Puts a save on disk, or makes saving impossible, then boots the menu and compares the SaveNotice
// object's Text with the strings its SaveNotice component holds. The disk has to be prepared
// before BootToMenu, because the line is read straight after it. Pressing Continue or NewGame then
// shows, through the active build index and the bytes on disk, what became of the game and its
// save.
constexpr const char* kLine = "MenuCanvas/Front/SaveNotice";

class SaveNoticeTest : public MenuTest {
 protected:
  // Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, not an
  // error.
  static std::vector<std::uint8_t> OnDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Place(const GameData& d) {
    const std::vector<std::uint8_t> bytes = EncodeGameData(d).bytes;
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the menu boots.
    std::ofstream(SaveSystem::Path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static engine::Button* MenuButton(const char* name) {
    return Get<engine::Button>(std::string("MenuCanvas/Front/Buttons/") + name);
  }
};

TEST_F(SaveNoticeTest, ASaveOfAnotherVersionIsSaidOnTheMenuAndContinueStaysUntilANewGame) {
  Place(GameData({true}, 57, 1, {0, 1}, {}, {}, {2, 0, 0}, true));  // room 57: a later version's
  const std::vector<std::uint8_t> saved = OnDisk(SaveSystem::Path());
  BootToMenu(platform::windows);
  const SaveNotice* notice = Get<SaveNotice>(kLine);
  engine::Text* line = Get<engine::Text>(kLine);
  // The tests' system speaks Italian.
  ASSERT_FALSE(notice->cannot_continue_italian.empty());
  EXPECT_EQ(line->text, notice->cannot_continue_italian);
  // Taken before the press, because the text stays the same and only the colour shows that
  // Continue was answered.
  const engine::Color before = line->color;

  MenuButton("Continue")->Press();
  StepFrames(2);
  EXPECT_EQ(ActiveBuildIndex(), 1) << "a new game the player did not ask for is not started";
  EXPECT_EQ(line->text, notice->cannot_continue_italian);
  EXPECT_NE(line->color.r, before.r) << "the press is answered on screen";
  EXPECT_EQ(OnDisk(SaveSystem::Path()), saved);

  MenuButton("NewGame")->Press();
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 2);
  EXPECT_EQ(OnDisk(SaveSystem::Path() + ".unreadable-1"), saved) << "kept aside, as it was";
  // Loading the menu again makes a new line object, so it is looked up afresh below instead of
  // through the earlier pointer.
  ASSERT_TRUE(engine::Harness::LoadBuildIndex(1));
  StepFrames(1);
  EXPECT_EQ(Get<engine::Text>(kLine)->text, "") << "nothing to say once the new game is saved";
}

TEST_F(SaveNoticeTest, NothingSavedIsSaidOnTheMenuAndTheSavedGameStillContinues) {
  struct Case {
    const char* label;
    std::function<void()> make;
    // A pointer to member lets the table name the wanted text before any SaveNotice exists; it is
    // read from the booted menu's notice later.
    std::string SaveNotice::*italian;
  };
  const Case cases[] = {
      {"a folder that cannot be written",
       [] {
         Place(GameData({true}, 4, 1, {0, 1}, {}, {}, {2, 0, 0}, true));
         SaveSystem::SetFolder(SaveSystem::Folder(), /*writable=*/false);
       },
       &SaveNotice::read_only_italian},
      {"an unreadable save that cannot be set aside",
       [] {
         std::ofstream(SaveSystem::Path()) << "unreadable";
         // Takes the names .unreadable-1 to .unreadable-10000, the pattern under which an
         // unreadable save is set aside. Each file is closed at once, so the loop does not run out
         // of descriptors.
         for (int n = 1; n <= 10000; ++n)
           ::close(::open((SaveSystem::Path() + ".unreadable-" + std::to_string(n)).c_str(), O_WRONLY | O_CREAT, 0600));
       },
       &SaveNotice::not_saving_italian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Restart();
    c.make();
    BootToMenu(platform::windows);
    const SaveNotice* notice = Get<SaveNotice>(kLine);
    // An empty expected text would match an empty line and let the case pass with nothing said.
    ASSERT_FALSE((notice->*c.italian).empty());
    EXPECT_EQ(Get<engine::Text>(kLine)->text, notice->*c.italian);
    MenuButton("Continue")->Press();
    StepFrames(1);
    // Unlike with the save of room 57, where Continue stays on build index 1, here it leaves the
    // menu.
    EXPECT_NE(ActiveBuildIndex(), 1) << "the game in memory goes on";
  }
}

TEST_F(SaveNoticeTest, AllIsWellAndTheLineIsEmpty) {
  // Nothing is placed or locked here, which makes this the baseline for the messages in the tests
  // above.
  BootToMenu(platform::windows);
  EXPECT_EQ(Get<engine::Text>(kLine)->text, "");
}

}  // namespace
}  // namespace game
