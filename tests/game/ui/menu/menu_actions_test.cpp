// What the menu's controls do, pressed the way a player presses them: new game and continue, the
// developer's jump, the language, the options panel and its switches, the links and quitting.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/platform/QuitRequest.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/save/SaveSystem.h"
#include "game/core/save/SaveValidation.h"
#include "game/online/PlayGames_Manager.h"
#include "game/ui/menu/UIOptions.h"
#include "game/ui/menu/UI_SelectLanguage.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

constexpr const char* kButtons = "MenuCanvas/Front/Buttons";
constexpr const char* kPanel = "MenuCanvas/OptionsPanel";

// The helpers look their objects up on each call instead of keeping them, so they stay right after
// the menu scene is loaded again. A missing object or component throws MissingObject from Get.
class MenuActionsTest : public MenuTest {
 protected:
  static UIOptions* Options() { return Get<UIOptions>("Menu"); }
  static UI_SelectLanguage* Select() { return Get<UI_SelectLanguage>("Menu"); }
  static engine::Button* MenuButton(const char* name) { return Get<engine::Button>(std::string(kButtons) + "/" + name); }
  // Reads in binary so that two reads can be compared byte for byte. A file that cannot be opened
  // gives an empty string, which is why callers check for that before comparing.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  /// What the save file on disk says now.
  static GameData ReadSave() {
    // The limits come from the running game's own lists, so the file is read against the same
    // counts of flags, values and items that the game has now.
    const GameManager& gm = GM();
    SaveLimits limits;
    limits.flag_count = gm.events.size();
    limits.value_count = gm.events_int.size();
    limits.item_count = gm.all_items.size();
    LoadResult r = SaveSystem::LoadData(limits);
    EXPECT_EQ(r.status, LoadStatus::Loaded);
    // A failed load is reported by the check above, and the caller then goes on with a default
    // GameData instead of reading through an empty result.
    return r.data ? *r.data : GameData{};
  }
};

// A game in progress: the player was last in room 4, with flags and values set, two items held and an hour
// and ten minutes played; saved as such.
void PlayedGame(GameManager& gm) {
  // Everything set here differs from a fresh game, which has room 2, a bear puzzle value of 0 and
  // no items, so a reset that misses one of them shows up. It is passed to BootToMenu as
  // before_menu, so the save is written before the menu scene exists.
  gm.last_scene = 4;
  for (ProgressFlag f : {ProgressFlag::lamps_solved, ProgressFlag::clock_solved, ProgressFlag::lipstick})
    gm.SetFlag(f, true);
  gm.SetValue(ProgressValue::bear_puzzle_state, 3);
  gm.player_items = {gm.all_items[0], gm.all_items[2]};
  // One hour and ten minutes is 4200 seconds, far above the 3 seconds a new game may show after
  // two seconds of play.
  gm.hour = 1;
  gm.min = 10;
  gm.SaveData();
}

TEST_F(MenuActionsTest, NewGameResetsThenLoadsTheFirstRoomAndContinueLoadsTheSavedOne) {
  BootToMenu(platform::windows, PlayedGame);
  // New game is the first selected control: the controller's A submits it; over a played game it asks
  // first, on its No, and the stick moves up to the Yes.
  engine::Harness::PressButton("AButton");
  ASSERT_TRUE(Obj("MenuCanvas/NewGameQuestion")->activeSelf()) << "New game did not ask";
  // The axis is held for one frame and then released for one, which makes a single step up from
  // the No to the Yes.
  engine::Harness::SetAxis("Vertical", 1);
  StepFrames(1);
  engine::Harness::SetAxis("Vertical", 0);
  StepFrames(1);
  // Stops the test here if the selection did not move, because the next A would then press the No
  // and the later failures would hide the cause.
  ASSERT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), Obj("MenuCanvas/NewGameQuestion/Yes"));
  engine::Harness::PressButton("AButton");
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 2);
  GameManager& gm = GM();
  EXPECT_EQ(gm.last_scene, 2);
  for (ProgressFlag f : {ProgressFlag::lamps_solved, ProgressFlag::clock_solved, ProgressFlag::lipstick})
    EXPECT_FALSE(gm.Flag(f)) << Label(f);
  EXPECT_EQ(gm.Value(ProgressValue::bear_puzzle_state), 0);
  EXPECT_TRUE(gm.player_items.empty()) << "she still holds the last game's items";
  // The reset must reach the disk as well as the memory, so the same facts are checked again in
  // the file as the new game left it.
  const GameData file = ReadSave();
  EXPECT_EQ(file.index_room, 2);
  EXPECT_FALSE(file.events_done.at(Index(ProgressFlag::lamps_solved)));
  EXPECT_TRUE(file.item_index.empty());
  EXPECT_EQ(file.events_value.at(Index(ProgressValue::bear_puzzle_state)), 0);
  StepSeconds(2.0);
  // Adds the three counters into seconds. Two seconds were stepped, so 2 is the least allowed, and
  // 3 leaves room for the frames before; the old 1h 10m carried over would give at least 4200.
  const int played = gm.hour * 3600 + gm.min * 60 + gm.seg;
  EXPECT_GE(played, 2) << "the play-time counter runs";
  EXPECT_LE(played, 3) << "the play time did not start from nothing";

  // Back to the menu and Continue: the saved room, which after the reset is the first one.
  ASSERT_TRUE(engine::Harness::LoadBuildIndex(1));
  StepFrames(1);
  MenuButton("Continue")->Press();
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 2);
}

// New game over a played game asks, and a No (the button, a stray A on it, X or Escape) leaves the save
// byte for byte as it was, the game in memory as it was, and the menu as it was, on New game. Over a game
// never played it starts at once.
TEST_F(MenuActionsTest, NewGameOverAPlayedGameAsksAndANoTouchesNothing) {
  BootToMenu(platform::windows, PlayedGame);
  // Taken after the boot, so anything written while the game started is already in it and only the
  // declined new games are measured.
  const std::string saved = ReadFile(SaveSystem::Path());
  ASSERT_FALSE(saved.empty());
  // Both pointers are kept through the loop, which works because a No never leaves the menu scene.
  // After the Restart below they must not be used.
  engine::GameObject* question = Obj("MenuCanvas/NewGameQuestion");
  engine::GameObject* new_game = Obj(std::string(kButtons) + "/NewGame");
  // One pass for each way of saying No. The first presses the No button directly, and the others
  // go through the input; A means No only because the question starts with the No selected.
  for (const char* no : {"the button", "AButton", "XButton", "StartButton"}) {
    SCOPED_TRACE(no);
    MenuButton("NewGame")->Press();
    StepFrames(1);
    ASSERT_TRUE(question->activeSelf()) << "New game did not ask over a played game";
    EXPECT_FALSE(Obj("MenuCanvas/Front")->activeSelf()) << "the menu's buttons stay behind the question";
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), Obj("MenuCanvas/NewGameQuestion/No"));
    if (std::string(no) == "the button") {
      Get<engine::Button>("MenuCanvas/NewGameQuestion/No")->Press();
    } else {
      engine::Harness::PressButton(no);
    }
    StepFrames(1);
    EXPECT_FALSE(question->activeSelf());
    EXPECT_TRUE(Obj("MenuCanvas/Front")->activeSelf());
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), new_game);
    EXPECT_EQ(ActiveBuildIndex(), 1);
    EXPECT_EQ(ReadFile(SaveSystem::Path()), saved) << "the declined new game touched the save";
    EXPECT_EQ(GM().last_scene, 4);
    EXPECT_TRUE(GM().Flag(ProgressFlag::clock_solved));
    EXPECT_EQ(GM().player_items.size(), 2u);
  }

  // Restart gives a new save folder, so this game has no earlier play to lose and the press goes
  // straight to room 2.
  Restart();
  BootToMenu(platform::windows);
  MenuButton("NewGame")->Press();
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 2) << "a game never played was asked about";
}

TEST_F(MenuActionsTest, AMissingControlEndsItsOwnTestAndNotTheProgram) {
  BootToMenu(platform::windows);
  // Get throws while looking the button up, so Press is never reached on a null pointer.
  EXPECT_THROW(MenuButton("NoSuchButton")->Press(), MenuTest::MissingObject);
  // The object at this path exists, so this takes the other way out of Get, where the component is
  // missing.
  EXPECT_THROW(Get<engine::Toggle>(kButtons), MenuTest::MissingObject) << "an object without the component";
}

TEST_F(MenuActionsTest, ContinueLoadsTheSavedRoomWithoutResetting) {
  // The room and flag are changed in memory only, with no SaveData, after the save was read.
  // Continue must therefore follow last_scene as the game manager holds it and leave the flag set.
  BootToMenu(platform::windows, [](GameManager& gm) {
    gm.last_scene = 4;
    gm.SetFlag(ProgressFlag::lamps_solved, true);
  });
  MenuButton("Continue")->Press();
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 4);
  EXPECT_TRUE(GM().Flag(ProgressFlag::lamps_solved));
}

TEST_F(MenuActionsTest, ContinueToARoomMissingFromTheSceneListLeavesTheMenuUsable) {
  BootToMenu(platform::windows, [](GameManager& gm) { gm.last_scene = 23; });  // past the house's last scene
  MenuButton("Continue")->Press();
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 1);
  // The refusal is checked in the log as well, since staying at build index 1 alone would also fit
  // a press that did nothing.
  EXPECT_TRUE(Logged("scene 23 is not in the scene list")) << engine::Log::Captured();
  // New game, answered with Yes, must still reach room 2, which shows that the failed load left
  // the menu's controls working.
  MenuButton("NewGame")->Press();
  StepFrames(1);
  Get<engine::Button>("MenuCanvas/NewGameQuestion/Yes")->Press();
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 2);
}

TEST_F(MenuActionsTest, ContinueOnAFreshInstallLoadsTheFirstRoom) {
  BootToMenu(platform::windows);
  // Nothing was set up before the menu, so last_scene has its starting value of 2 and Continue
  // opens the first room.
  MenuButton("Continue")->Press();
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 2);
}

// A case either has an index in loads and no log text, or no index and the text that the log must
// hold.
struct JumpCase {
  const char* typed;
  std::optional<int> loads;  // the build index loaded, or none (the menu stays)
  const char* log;           // what the log says when the menu stays
};

// A jump can be refused in two ways, each with its own message: "4x" is not a whole number at all,
// while "23" is read as a number but is not in the scene list. " 4 " and "+4" both load 4.
TEST_F(MenuActionsTest, DeveloperJumpLoadsATypedIndexAndStaysInTheMenuOtherwise) {
  const JumpCase cases[] = {
      {" 4 ", 4, nullptr},
      {"+4", 4, nullptr},
      {"-1", std::nullopt, "build index -1 is not in the scene list"},
      {"4x", std::nullopt, "\"4x\" is not a whole build index"},
      {"", std::nullopt, "\"\" is not a whole build index"},
      {"99999999999", std::nullopt, "\"99999999999\" is not a whole build index"},
      {"23", std::nullopt, "build index 23 is not in the scene list"},  // past the house's last scene
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // Each case needs its own game, because an accepted jump leaves the menu and changes
    // last_scene, and a refused one ends by jumping to 4.
    Restart();
    // Developer mode is switched on before the menu scene is created, so the menu comes up with it
    // already set.
    BootToMenu(platform::windows, [](GameManager& gm) { gm.developer_mode = true; });
    Get<engine::InputField>("MenuCanvas/Front/DeveloperJump")->SetText(c.typed);
    // Cleared between the typing and the press, so that a message found later can only come from
    // this press or the frame after it.
    engine::Log::ClearCaptured();
    MenuButton("Continue")->Press();
    StepFrames(1);
    if (c.loads) {
      EXPECT_EQ(ActiveBuildIndex(), *c.loads);
      EXPECT_EQ(GM().last_scene, *c.loads);
      // Skips the checks for a refusal. The log pointer is null for these cases and must not be
      // turned into a string.
      continue;
    }
    EXPECT_EQ(ActiveBuildIndex(), 1);
    // 2 is the starting room, so neither a number missing from the list, such as 23, nor an
    // unreadable text may be written to last_scene.
    EXPECT_EQ(GM().last_scene, 2) << "a refused jump keeps the room to continue in";
    EXPECT_TRUE(Logged(c.log)) << engine::Log::Captured();
    // The menu stays usable: a good number typed next goes through.
    Get<engine::InputField>("MenuCanvas/Front/DeveloperJump")->SetText("4");
    MenuButton("Continue")->Press();
    StepFrames(1);
    EXPECT_EQ(ActiveBuildIndex(), 4);
  }
}

TEST_F(MenuActionsTest, ChoosingALanguageReloadsTheMenuInIt) {
  BootToMenu(platform::windows);
  ASSERT_EQ(Get<engine::Text>(std::string(kButtons) + "/NewGame/Label")->text, "Nuova partita");
  struct Case {
    const char* badge;
    Language language;
    const char* new_game;
  };
  // The menu starts in Italian, so the order matters: Spanish, English and then Italian makes each
  // press a real change. With Italian first, its pass would succeed even if the badge did nothing.
  for (const Case c : {Case{"Spanish", Language::spanish, "Nueva partida"}, Case{"English", Language::english, "New game"},
                       Case{"Italian", Language::italian, "Nuova partita"}}) {
    SCOPED_TRACE(c.badge);
    // The badge and the label are looked up again in every pass, because choosing a language
    // reloads the scene and the objects of the last pass are gone.
    Get<engine::Button>(std::string("MenuCanvas/Front/Languages/") + c.badge)->Press();
    StepFrames(2);
    EXPECT_EQ(ActiveBuildIndex(), 1);
    EXPECT_EQ(GM().language_, c.language);
    EXPECT_EQ(Get<engine::Text>(std::string(kButtons) + "/NewGame/Label")->text, c.new_game);
  }
}

TEST_F(MenuActionsTest, SetIdiomaRefusesANumberThatIsNoLanguage) {
  BootToMenu(platform::windows);
  // A refused number leaves the language at the Italian it started with and writes the number to
  // the log.
  Select()->SetIdioma(3);
  EXPECT_EQ(GM().language_, Language::italian);
  EXPECT_TRUE(Logged("3 is not a language"));
}

// ActiveMenuOpciones opens and closes the panel in turn. The three calls open, close and open it,
// so the count must read 0, 1 and 1; a hook run on every call would read 1, 2 and 3.
TEST_F(MenuActionsTest, OptionsPanelCallsOnCloseOnceOnCloseAndNeverOnOpen) {
  BootToMenu(platform::windows);
  int closes = 0;
  Options()->onClose.AddListener([&] { ++closes; });
  engine::GameObject* panel = Obj(kPanel);
  ASSERT_FALSE(panel->activeSelf());

  Options()->ActiveMenuOpciones();
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(closes, 0);
  Options()->ActiveMenuOpciones();
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_EQ(closes, 1);
  Options()->ActiveMenuOpciones();
  EXPECT_EQ(closes, 1);
}

TEST_F(MenuActionsTest, OptionsButtonOpensThePanelAndBackReturnsToTheMenu) {
  BootToMenu(platform::windows);
  engine::EventSystem* es = engine::EventSystem::current();
  MenuButton("Options")->Press();
  StepFrames(1);
  EXPECT_TRUE(Obj(kPanel)->activeInHierarchy());
  EXPECT_FALSE(Obj("MenuCanvas/Front")->activeSelf()) << "the panel has the screen to itself";
  // Opening the panel moves the selection to its first switch. Since Front is now inactive, a
  // selection left on the Options button would leave a controller on a hidden control.
  EXPECT_EQ(es->currentSelectedGameObject(), Obj(std::string(kPanel) + "/PostProcessing"));
  // The sign-in row belongs to the phone build's game services.
  EXPECT_FALSE(Obj(std::string(kPanel) + "/PlayGames")->activeInHierarchy());

  // XButton (Escape) closes it like the Back button.
  engine::Harness::PressButton("XButton");
  EXPECT_FALSE(Obj(kPanel)->activeInHierarchy());
  EXPECT_TRUE(Obj("MenuCanvas/Front")->activeInHierarchy());
  // Closing gives the selection back to the button that opened the panel, so a controller carries
  // on from where it was.
  EXPECT_EQ(es->currentSelectedGameObject(), Obj(std::string(kButtons) + "/Options"));

  MenuButton("Options")->Press();
  Get<engine::Button>(std::string(kPanel) + "/Back")->Press();
  EXPECT_FALSE(Obj(kPanel)->activeInHierarchy());
  EXPECT_TRUE(Obj("MenuCanvas/Front")->activeInHierarchy());
}

TEST_F(MenuActionsTest, ActiveOptionsMenuFlipsAPanelWithTheItsSound) {
  BootToMenu(platform::windows);
  engine::GameObject* panel = Obj(kPanel);
  // The sound is stopped first, so that finding it playing afterwards shows that this call started
  // it.
  Audio()->Stop(Sfx::panel);
  Select()->ActiveOptionsMenu(panel);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_TRUE(Audio()->IsPlaying(Sfx::panel));
  Select()->ActiveOptionsMenu(panel);
  EXPECT_FALSE(panel->activeInHierarchy());
}

TEST_F(MenuActionsTest, SwitchesChangeTheOptionsAtOnceAndSaveThem) {
  BootToMenu(platform::windows);
  MenuButton("Options")->Press();
  StepFrames(1);
  GameManager& gm = GM();
  // The option must start switched on, or the press below would turn it on and the checks for off
  // would fail for the wrong reason.
  ASSERT_TRUE(gm.postproccesing_active);
  auto* postpro = Get<engine::Toggle>(std::string(kPanel) + "/PostProcessing");
  auto* anim = Get<engine::Toggle>(std::string(kPanel) + "/Animations");

  // The controller's A on the selected switch flips it.
  Audio()->Stop(Sfx::click);
  // No switch is named here: A acts on PostProcessing because opening the panel selected it.
  engine::Harness::PressButton("AButton");
  EXPECT_FALSE(postpro->is_on);
  EXPECT_FALSE(gm.postproccesing_active);
  // The one option governs two components, the layer on the camera and the volume in the scene,
  // and both have to follow it.
  EXPECT_FALSE(Get<engine::PostProcessLayer>("Camera")->enabled());
  EXPECT_FALSE(Get<engine::PostProcessVolume>("PostProcessing")->enabled());
  EXPECT_TRUE(Audio()->IsPlaying(Sfx::click));
  // Read from the disk right after the press, with the panel still open, so the switch itself has
  // to save and not the closing of the panel.
  EXPECT_FALSE(ReadSave().postprocess);

  // SetOn flips a switch as a click would, so its hook runs.
  Options()->SetOn(anim);
  EXPECT_FALSE(anim->is_on);
  EXPECT_FALSE(gm.Flag(ProgressFlag::animations_option));
  EXPECT_FALSE(ReadSave().events_done.at(Index(ProgressFlag::animations_option)));
  Options()->SetOn(postpro);
  EXPECT_TRUE(gm.postproccesing_active);
  EXPECT_TRUE(Get<engine::PostProcessLayer>("Camera")->enabled());
  EXPECT_TRUE(ReadSave().postprocess);
}

// The last two fields are names of settings, not addresses. The test turns them into addresses
// with Settings::Link, so changing a link in the settings does not break it.
struct LinkCase {
  Language language;
  platform p;
  const char* discord;  // the setting OpenDiscordGlobal opens
  const char* store;    // the setting OpenAllGamePages opens
};

// Only Spanish has its own Discord setting in these cases; Italian and English both get
// discord_english. The store goes by platform alone, with windows and mac sharing store_desktop.
TEST_F(MenuActionsTest, LinksOpenTheirSettingByLanguageAndPlatform) {
  const LinkCase cases[] = {
      {Language::italian, platform::windows, "discord_english", "store_desktop"},
      {Language::spanish, platform::mac, "discord_spanish", "store_desktop"},
      {Language::english, platform::android, "discord_english", "store_android"},
      {Language::spanish, platform::ios, "discord_spanish", "store_ios"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.store);
    // Restart also empties opened, so each case finds its own two addresses at 0 and 1.
    Restart();
    BootToMenu(c.p, [&](GameManager& gm) { gm.language_ = c.language; });
    Options()->OpenDiscordGlobal();
    Options()->OpenAllGamePages();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], engine::Settings::Link(c.discord));
    EXPECT_EQ(opened[1], engine::Settings::Link(c.store));
  }
}

TEST_F(MenuActionsTest, EveryLinkControlOpensAnHttpsAddressFromTheSettings) {
  BootToMenu(platform::windows);
  MenuButton("Options")->Press();
  StepFrames(1);
  const char* links[] = {"Instagram", "Twitter", "TikTok", "Facebook", "YouTube", "Linktree", "Discord", "MoreGames"};
  // The base fixture has replaced the system's opener, so each press only adds an address to
  // opened and no browser starts.
  for (const char* l : links) Get<engine::Button>(std::string(kPanel) + "/" + l)->Press();
  Select()->OpenLinkTree();
  Select()->OpenDiscordLinkSpanish();
  Select()->OpenDiscordLinkEnglish();
  // In the order of the calls: eight from the panel, then three from the direct calls, 11 in all.
  // The panel's Discord gives discord_english because the game is in Italian, and MoreGames gives
  // store_desktop because the platform is windows.
  const char* expected[] = {"instagram", "twitter",         "tiktok",          "facebook",       "youtube", "linktree",
                            "discord_english", "store_desktop", "linktree", "discord_spanish", "discord_english"};
  // The counts must agree before the loop, which goes by the size of opened and would otherwise
  // read past the end of expected.
  ASSERT_EQ(opened.size(), std::size(expected));
  for (size_t i = 0; i < opened.size(); ++i) {
    EXPECT_EQ(opened[i], engine::Settings::Link(expected[i])) << expected[i];
    // Searching backwards from position 0 can only match at the very start, so the result is 0 for
    // an https address and npos for anything else.
    EXPECT_EQ(opened[i].rfind("https://", 0), 0u) << opened[i];
  }
}

TEST_F(MenuActionsTest, SignInAndAchievementsChangeNothingOffAndroid) {
  BootToMenu(platform::windows);
  auto* status = Get<engine::Text>(std::string(kPanel) + "/Status");
  Options()->InitializeGooglePlay();
  Options()->ShowLogros();
  // Both status texts stay empty off android, although the achievements call still leaves its line
  // in the log.
  EXPECT_EQ(status->text, "");
  EXPECT_EQ(PlayGames_Manager::instance->status(), "");
  EXPECT_TRUE(Logged("Loading Achievements"));
}

TEST_F(MenuActionsTest, OnAndroidTheSignInRowReportsOnTheMenusStatusLine) {
  BootToMenu(platform::android);
  MenuButton("Options")->Press();
  StepFrames(1);
  ASSERT_TRUE(Obj(std::string(kPanel) + "/PlayGames")->activeInHierarchy());
  auto* status = Get<engine::Text>(std::string(kPanel) + "/Status");
  // The offline game-services client refuses every sign-in.
  Get<engine::Button>(std::string(kPanel) + "/PlayGames/SignIn")->Press();
  // Read straight after the press with no frame stepped, so the refusal has to arrive within the
  // press itself. The cloud tests, which use a real server, have to wait for their answer.
  EXPECT_EQ(status->text, "Sign Failed");
  Get<engine::Button>(std::string(kPanel) + "/PlayGames/Achievements")->Press();
  EXPECT_EQ(status->text, "Loading Achievements");
}

TEST_F(MenuActionsTest, QuitAsksTheApplicationToEnd) {
  BootToMenu(platform::windows);
  // The request is kept in static state, so it is cleared before the press to rule out an earlier
  // one, and again at the end so that it does not reach later tests.
  engine::QuitRequest::Clear();
  MenuButton("Quit")->Press();
  EXPECT_TRUE(engine::QuitRequest::requested());
  engine::QuitRequest::Clear();
}

TEST_F(MenuActionsTest, MouseAndTouchPressTheMenuButtons) {
  BootToMenu(platform::windows);
  // Continue sits at the middle of the screen, 616 pixels down, under the title's veil.
  Click(960, 616);
  // No StepFrames is needed before this check, because Click already steps one frame with the
  // button down and one after it comes up.
  EXPECT_EQ(ActiveBuildIndex(), 2);

  Restart();
  BootToMenu(platform::android);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), nullptr)
      << "a phone starts with nothing highlighted";
  // Tap hands SDL's finger event fractions of the picture, so this point becomes 960 / 1920 = 0.5
  // across and 616 / 1080, about 0.57, down: the same spot as the mouse click.
  Tap(960, 616);
  EXPECT_EQ(ActiveBuildIndex(), 2);
}

}  // namespace
}  // namespace game
