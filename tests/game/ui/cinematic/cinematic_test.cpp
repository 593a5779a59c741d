// The story sequences: pages typed one code point per physics step in their own colours under their own
// pictures, turned by the next button through keyboard, controller or touch (its picture following the input
// in use), presses ignored while a page types, the activator that starts the sequence once and misses an
// entry from the north, and the two endings that mark their flag, keep room 19 as the saved room and load
// the credits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/text/Utf8.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/PlatformServices.h"
#include "game/core/save/SaveSystem.h"
#include "game/player/Player.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

constexpr const char* kRoom = PORCELAIN_FIXTURES_DIR "/game/cinematic/room.json";
constexpr ProgressFlag kFlagIntroSeen = ProgressFlag::introduction_seen;

class CinematicTest : public MenuTest {
 protected:
  /// The fixture room on platform p, the girl arriving from `from`; the room's first frame has run.
  void OpenRoom(platform p, InstanceDirPlayerPos from = InstanceDirPlayerPos::neutral) {
    GameManager::SetPlatformOverride(p);
    BootStartScene();
    if (HasFatalFailure()) return;
    gm = GameManager::instance.get();
    gm->StopAllRoutines();  // stay in the room: the start scene would go to the menu a second later
    gm->instance_pos = from;
    LoadFixture();
  }
  void LoadFixture() {
    ASSERT_TRUE(engine::Harness::LoadScene(kRoom));
    cine = Obj("Intro")->GetComponent<CinematicUi>();
    ASSERT_NE(cine, nullptr);
    StepFrames(1);
  }

  engine::GameObject* NextObj() const { return cine->next_button->gameObject(); }
  bool NextShown() const { return NextObj()->activeSelf(); }
  const engine::Sprite* NextPicture() const { return NextObj()->GetComponent<engine::Image>()->sprite; }
  const std::string& Typed() const { return cine->text->text; }
  void FinishPage() { ASSERT_TRUE(engine::Harness::StepUntil([this] { return !cine->is_writing; }, 5.0)); }
  static engine::GameObject* Selected() {
    engine::EventSystem* es = engine::EventSystem::current();
    return es ? es->currentSelectedGameObject() : nullptr;
  }

  /// Presses next the way the platform does: the submit input, or a tap on the button.
  void PressNext(platform p) {
    if (p == platform::android) {
      const engine::Rect r = NextObj()->GetComponent<engine::RectLayout>()->ScreenRect();
      Tap(r.x + r.w / 2, r.y + r.h / 2);
    } else {
      engine::Harness::PressButton("AButton");
      StepFrames(2);
    }
  }

  GameManager* gm = nullptr;
  CinematicUi* cine = nullptr;
};

TEST_F(CinematicTest, PagesTurnWithKeyboardControllerOrTouchAndTheButtonShowsTheInputInUse) {
  struct Case {
    const char* name;
    platform p;
    bool controller;
  };
  for (const Case& c : {Case{"keyboard", platform::windows, false}, Case{"controller", platform::windows, true},
                        Case{"touch", platform::android, false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    PlatformServices::OverrideControllers(c.controller ? std::vector<std::string>{"Pad"} : std::vector<std::string>{});
    OpenRoom(c.p);
    if (HasFatalFailure()) return;
    const engine::Sprite* wanted = c.p == platform::android ? cine->mobile : c.controller ? cine->buttonXbox : cine->keyboard;

    // The girl's first step in the room put her in the activator: page 1 types, she stands still, the
    // sequence's music plays.
    ASSERT_TRUE(cine->gameObject()->activeSelf());
    EXPECT_TRUE(gm->paused);
    EXPECT_EQ(Audio()->GetAudioSource()->clip, Audio()->background_sounds.at(Index(Music::lullaby_in_the_walls)).clip);
    EXPECT_TRUE(cine->is_writing);
    EXPECT_FALSE(NextShown());
    EXPECT_EQ(cine->pic->sprite, cine->images[0]);
    EXPECT_EQ(cine->text->color, cine->col[0]);
    FinishPage();
    EXPECT_EQ(Typed(), "Uno è.");
    ASSERT_TRUE(NextShown());
    EXPECT_EQ(NextPicture(), wanted);
    if (c.p == platform::windows) {
      EXPECT_EQ(Selected(), NextObj());
    }

    PressNext(c.p);
    EXPECT_EQ(cine->pic->sprite, cine->images[1]);
    EXPECT_EQ(cine->text->color, cine->col[1]);
    FinishPage();
    EXPECT_EQ(Typed(), "Due.");
    EXPECT_TRUE(gm->paused);
    EXPECT_FALSE(gm->Flag(kFlagIntroSeen));

    if (c.p == platform::windows && !c.controller) {
      // A controller plugged in mid-sequence: the button shows its A from the next frame on.
      PlatformServices::OverrideControllers(std::vector<std::string>{"Pad"});
      StepFrames(2);
      EXPECT_EQ(NextPicture(), cine->buttonXbox);
    }

    // After the last page the press closes it: she walks again, onClose marked the introduction seen.
    PressNext(c.p);
    EXPECT_FALSE(cine->gameObject()->activeSelf());
    EXPECT_FALSE(gm->paused);
    EXPECT_TRUE(gm->Flag(kFlagIntroSeen));
  }
}

TEST_F(CinematicTest, APageTypesOneCodePointPerPhysicsStepAndIgnoresPressesUntilItIsTyped) {
  OpenRoom(platform::windows);
  if (HasFatalFailure()) return;
  // Started before her first physics step: the first letter came with the page, the second with that step.
  EXPECT_EQ(Typed(), "Un");
  // Every physics step adds one code point, "è" (two bytes) like any letter, whatever the frames hold.
  const auto steps = [] { return std::lround(engine::Time::fixedTime() / engine::Time::fixedDeltaTime()); };
  engine::Harness::PressButton("AButton");  // down in the next frame, while the page types
  while (Typed() != "Uno è.") {
    const long before_steps = steps();
    const size_t before = engine::utf8::Count(Typed());
    StepFrames(1);
    ASSERT_EQ(engine::utf8::Count(Typed()) - before, static_cast<size_t>(steps() - before_steps)) << Typed();
  }
  StepFrames(3);
  EXPECT_EQ(Typed(), "Uno è.");
  EXPECT_EQ(cine->current_index_cinematic_pic, 1);
  EXPECT_TRUE(NextShown());
  EXPECT_EQ(cine->pic->sprite, cine->images[0]) << "the press while typing turned no page";

  // Next on the typed page starts the next one, whose first letters replace the old text.
  engine::Harness::PressButton("AButton");
  StepFrames(1);
  ASSERT_FALSE(Typed().empty());
  EXPECT_EQ(Typed()[0], 'D');
  EXPECT_LT(Typed().size(), 4u);
  EXPECT_FALSE(NextShown());
  const size_t typed = Typed().size();
  cine->NextButton();  // a second press reaching it while this page types (a click in the same frame)
  StepFrames(1);
  EXPECT_EQ(Typed().size(), typed + 1);
  EXPECT_EQ(cine->current_index_cinematic_pic, 1);
}

TEST_F(CinematicTest, TheActivatorStartsTheSequenceOnceAndAnEntryFromTheNorthMissesIt) {
  OpenRoom(platform::windows);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(cine->gameObject()->activeSelf());
  Player* girl = gm->current_player.get();
  ASSERT_NE(girl, nullptr);
  // Out of the area and back in during the same visit: it does not start again.
  FinishPage();
  PressNext(platform::windows);
  FinishPage();
  PressNext(platform::windows);
  ASSERT_FALSE(cine->gameObject()->activeSelf());
  girl->rb2d->SetPosition({0, 2.5f});
  StepFrames(3);
  girl->rb2d->SetPosition({0, 0});
  StepFrames(3);
  EXPECT_FALSE(cine->gameObject()->activeSelf());
  EXPECT_FALSE(gm->paused);

  // Activated again by a room event after it closed: its last page and button, the player left free; the
  // next press closes it.
  cine->gameObject()->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(Typed(), "Due.");
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(gm->paused);
  PressNext(platform::windows);
  EXPECT_FALSE(cine->gameObject()->activeSelf());

  // The next visit: seen, so the area is gone when the room is made.
  LoadFixture();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Obj("IntroArea")->activeSelf());
  EXPECT_FALSE(cine->gameObject()->activeSelf());
  EXPECT_FALSE(gm->paused);

  // A girl coming down from the north before she has seen it appears far from the area: nothing starts.
  gm->SetFlag(kFlagIntroSeen, false);
  gm->instance_pos = InstanceDirPlayerPos::up;
  LoadFixture();
  if (HasFatalFailure()) return;
  StepFrames(30);
  EXPECT_TRUE(Obj("IntroArea")->activeSelf());
  EXPECT_FALSE(cine->gameObject()->activeSelf());
  EXPECT_FALSE(gm->paused);
}

class EndingTest : public MenuTest {
 protected:
  /// Boots the game with its last room 19 saved, and opens an ending scene directly; the credits are a
  /// stand-in.
  void OpenEnding(int scene) {
    auto list = engine::World::Get().buildList();
    std::erase_if(list, [](const engine::SceneEntry& e) { return e.build_index == 22; });
    list.push_back({22, kStandIn, "Credits stand-in"});
    engine::World::Get().SetBuildList(list);
    GameManager::SetPlatformOverride(platform::windows);
    BootStartScene();
    if (HasFatalFailure()) return;
    gm = GameManager::instance.get();
    gm->StopAllRoutines();
    gm->last_scene = 19;
    gm->instance_pos = InstanceDirPlayerPos::down;
    gm->SaveData();
    ASSERT_TRUE(engine::Harness::LoadBuildIndex(scene));
    StepFrames(1);
  }
  GameManager* gm = nullptr;
};

TEST_F(EndingTest, EachEndingReadsToItsFlagKeepsRoom19SavedAndRollsIntoTheCredits) {
  struct Case {
    int scene;
    Music music;
    ProgressFlag flag, other_flag;
  };
  for (const Case& c : {Case{20, Music::morning, ProgressFlag::good_ending_reached, ProgressFlag::bad_ending_reached},
                        Case{21, Music::glaze, ProgressFlag::bad_ending_reached, ProgressFlag::good_ending_reached}}) {
    SCOPED_TRACE(c.scene);
    Restart();
    OpenEnding(c.scene);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Complaints(), "");
    EXPECT_TRUE(gm->paused);
    EXPECT_EQ(Audio()->GetAudioSource()->clip, Audio()->background_sounds.at(static_cast<size_t>(Index(c.music))).clip);
    auto* ending = Obj("Ending")->GetComponent<CinematicUi>();
    ASSERT_NE(ending, nullptr);
    ASSERT_EQ(ending->PageCount(), 3);
    for (int page = 0; page < 3; ++page) {
      ASSERT_TRUE(engine::Harness::StepUntil([ending] { return !ending->is_writing; }, 6.0));
      EXPECT_EQ(ending->text->text, ending->phrase_it[static_cast<size_t>(page)]);
      EXPECT_EQ(ending->pic->sprite, ending->images[static_cast<size_t>(page)]);
      EXPECT_FALSE(gm->Flag(c.flag));
      EXPECT_EQ(engine::SceneManager::GetActiveScene().build_index, c.scene);
      engine::Harness::PressButton("AButton");
      StepFrames(1);
    }
    // The last press: the flag is set after a first save and reaches the file with the second; the room on
    // file is still the Workshop, so Continue brings her back for the other answer.
    EXPECT_TRUE(gm->Flag(c.flag));
    EXPECT_FALSE(gm->Flag(c.other_flag));
    const LoadResult saved = SaveSystem::LoadData();
    ASSERT_TRUE(saved.data);
    EXPECT_TRUE(saved.data->events_done.at(static_cast<size_t>(Index(c.flag))));
    EXPECT_EQ(saved.data->index_room, 19);
    EXPECT_FALSE(gm->paused);
    EXPECT_TRUE(engine::Harness::StepUntil([] { return engine::SceneManager::GetActiveScene().build_index == 22; }, 0.2));
  }
}

}  // namespace
}  // namespace game
