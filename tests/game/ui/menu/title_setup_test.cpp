// The title screen as it opens: the switches, the markers, the version and status lines, the music, the
// phone-only objects, and the menu scene itself loading without a single data complaint.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/save/SaveSystem.h"
#include "game/online/PlayGames_Manager.h"
#include "game/ui/menu/UIOptions.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

constexpr const char* kFront = "MenuCanvas/Front";
constexpr const char* kPanel = "MenuCanvas/OptionsPanel";

class TitleTest : public MenuTest {
 protected:
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(TitleTest, MenuSceneLoadsAndRunsWithoutAComplaint) {
  BootToMenu(platform::windows);
  StepFrames(10);
  EXPECT_EQ(Complaints(), "");
  EXPECT_EQ(ActiveBuildIndex(), 1);
}

struct FreshInstall {
  platform p;
  bool switches_on;  // the reset's values: on for desktop builds, off for phones
};

TEST_F(TitleTest, FreshInstallShowsNoMarkerAndTheResetSwitchesOnEveryPlatform) {
  const FreshInstall cases[] = {
      {platform::android, false}, {platform::ios, false}, {platform::windows, true}, {platform::mac, true}};
  for (const FreshInstall& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.p));
    Restart();
    std::string saved_before;
    BootToMenu(c.p, [&](GameManager&) { saved_before = ReadFile(SaveSystem::Path()); });
    GameManager& gm = GM();
    EXPECT_EQ(Get<engine::Toggle>(std::string(kPanel) + "/PostProcessing")->is_on, c.switches_on);
    EXPECT_EQ(Get<engine::Toggle>(std::string(kPanel) + "/Animations")->is_on, c.switches_on);
    EXPECT_EQ(gm.postproccesing_active, c.switches_on);
    EXPECT_FALSE(Obj(std::string(kFront) + "/GoodEnding")->activeSelf());
    EXPECT_FALSE(Obj(std::string(kFront) + "/BadEnding")->activeSelf());
    // Showing the saved state is not a change: the switches' hooks did not run, so nothing was saved
    // (the reset's option defaults reach the file with the first room's save).
    EXPECT_FALSE(Get<engine::Toggle>(std::string(kPanel) + "/PostProcessing")->hasUnreportedChange());
    StepFrames(2);
    EXPECT_EQ(ReadFile(SaveSystem::Path()), saved_before);
    EXPECT_EQ(gm.last_scene, 2);
  }
}

TEST_F(TitleTest, BothEndingsShowBothMarkersAndOneShowsOne) {
  struct Case {
    bool good, bad;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.good ? "good" : "") + (c.bad ? " bad" : ""));
    Restart();
    BootToMenu(platform::windows, [&](GameManager& gm) {
      gm.SetFlag(ProgressFlag::good_ending_reached, c.good);
      gm.SetFlag(ProgressFlag::bad_ending_reached, c.bad);
    });
    EXPECT_EQ(Obj(std::string(kFront) + "/GoodEnding")->activeInHierarchy(), c.good);
    EXPECT_EQ(Obj(std::string(kFront) + "/BadEnding")->activeInHierarchy(), c.bad);
  }
}

TEST_F(TitleTest, SavedOptionsShowOnTheSwitches) {
  BootToMenu(platform::windows, [](GameManager& gm) {
    gm.postproccesing_active = false;
    gm.SetFlag(ProgressFlag::animations_option, true);
  });
  EXPECT_FALSE(Get<engine::Toggle>(std::string(kPanel) + "/PostProcessing")->is_on);
  EXPECT_TRUE(Get<engine::Toggle>(std::string(kPanel) + "/Animations")->is_on);
  // The post-processing set-up of the scene agrees with the switch.
  EXPECT_FALSE(Get<engine::PostProcessLayer>("Camera")->enabled());
}

TEST_F(TitleTest, VersionLineStatusLineAndMusic) {
  BootToMenu(platform::windows);
  GameManager& gm = GM();
  ASSERT_FALSE(gm.version.empty());
  // In the harness's Italian, as every label of the menu.
  EXPECT_EQ(Get<engine::Text>(std::string(kPanel) + "/Version")->text, "Versione " + gm.version);
  auto* status = Get<engine::Text>(std::string(kPanel) + "/Status");
  ASSERT_NE(PlayGames_Manager::instance.get(), nullptr);
  EXPECT_EQ(PlayGames_Manager::instance->debug_text.get(), status);
  Audio_manager* audio = Audio();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->GetAudioSource()->clip, audio->background_sounds.at(0).clip);
  EXPECT_TRUE(audio->GetAudioSource()->isPlaying());
}

TEST_F(TitleTest, PhoneObjectsShowOnPhonesAndStayAsTheDataHasThemOnDesktops) {
  struct Case {
    platform p;
    bool shown;
  };
  for (const Case c : {Case{platform::android, true}, Case{platform::ios, true}, Case{platform::windows, false},
                       Case{platform::mac, false}}) {
    SCOPED_TRACE(static_cast<int>(c.p));
    Restart();
    GameManager* gm = MakeManagerOnly();
    gm->plataforma = c.p;
    ASSERT_TRUE(engine::Harness::LoadScene(PORCELAIN_FIXTURES_DIR "/game/menu/title_phone_objects.json"));
    EXPECT_EQ(Obj("Canvas/Title")->activeSelf(), c.shown);
    EXPECT_EQ(Obj("Canvas/OptionsButton")->activeSelf(), c.shown);
    // Without an audio manager or game services the set-up still reaches its last steps.
    EXPECT_EQ(Get<engine::Text>("Canvas/Version")->text, "Versione " + gm->version);
    EXPECT_FALSE(Obj("Canvas/Good")->activeSelf());
  }
}

TEST_F(TitleTest, DeveloperFieldIsHiddenUnlessInDeveloperMode) {
  BootToMenu(platform::windows);
  EXPECT_FALSE(Obj(std::string(kFront) + "/DeveloperJump")->activeSelf());
  Restart();
  BootToMenu(platform::windows, [](GameManager& gm) { gm.developer_mode = true; });
  EXPECT_TRUE(Obj(std::string(kFront) + "/DeveloperJump")->activeInHierarchy());
}

TEST_F(TitleTest, LabelsAreInTheGameLanguage) {
  // The test harness starts the game with an Italian system language.
  BootToMenu(platform::windows);
  EXPECT_EQ(Get<engine::Text>(std::string(kFront) + "/Buttons/NewGame/Label")->text, "Nuova partita");
  EXPECT_EQ(Get<engine::Text>(std::string(kFront) + "/Buttons/Continue/Label")->text, "Continua");
  // The options panel's labels take the language when the panel first opens.
  Obj(kPanel)->SetActive(true);
  EXPECT_EQ(Get<engine::Text>(std::string(kPanel) + "/Animations/Label")->text, "Animazioni decorative");
  EXPECT_EQ(Get<engine::Text>(std::string(kPanel) + "/Back/Label")->text, "Indietro");

  // The version line says its word in the language the menu starts in.
  const struct {
    Language lang;
    const char* word;
  } versions[] = {{Language::spanish, "Versión "}, {Language::english, "Version "}, {Language::italian, "Versione "}};
  for (const auto& v : versions) {
    Restart();
    BootToMenu(platform::windows, [&](GameManager& gm) { gm.language_ = v.lang; });
    EXPECT_EQ(Get<engine::Text>(std::string(kPanel) + "/Version")->text, v.word + GM().version);
  }
}

}  // namespace
}  // namespace game
