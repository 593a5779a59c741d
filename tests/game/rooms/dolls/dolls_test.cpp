// The Tea Salon's mechanisms, played through the girl's input in a small copy of the room: the mirror's
// description, dress-up choice and closing remark; dressing and declining; the dolls' inspection item by
// item; the lamp circles that see her; the dolls falling apart and their heads hunting her down; what
// passing takes from her and what the next visit finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/SO_Item.h"
#include "game/hazards/AttackTrigger.h"
#include "game/hazards/Doll_head.h"
#include "game/player/Clone_Player.h"
#include "game/player/Player.h"
#include "game/player/PlayerItemDoll.h"
#include "game/player/Z_up.h"
#include "game/rooms/dolls/Area7Events.h"
#include "game/rooms/dolls/LampDetector.h"
#include "game/rooms/dolls/MirrorDollRoom.h"
#include "game/rooms/dolls/PrendasPicker.h"
#include "game/rooms/dolls/SO_Prendas.h"
#include "game/rooms/dolls/UI_DollRoom.h"
#include "game/ui/UI_Level.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;

// WalkFeetTo and Feet() work in feet coordinates, so a target of y = -2.8 means that her own
// position ends near y = -2.38.
constexpr float kFeet = -0.42f;  // her feet below her position (the player template)
constexpr ProgressFlag kItemFlags[] = {ProgressFlag::lipstick, ProgressFlag::face_powder, ProgressFlag::gloves, ProgressFlag::bow};
// Enter takes positions in these two arrays, not catalogue numbers: 0 is the lipstick, 1 the
// powder, 2 the gloves, 3 the bow. Both arrays must stay in the same order, or she would hold one
// item with the flag of another.
constexpr int kItems[] = {0, 1, 2, 3};  // their catalogue numbers, in the same order

const std::vector<std::string> kDescription = {
    "Un'alta lastra riflettente tra rose di porcellana. Il mio riflesso si muove un attimo in ritardo.",
    "Le bambole hanno rossetto, cipria, guanti e fiocco. Io non ho niente di tutto questo."};
const std::string kDressed = "Sono vestito";
const std::string kClosing = "È uno specchio splendente ... non ho niente con cui truccarmi e sistemarmi.";
const std::string kShout = "Umana puzzolente, non ti è permesso di stare in questa stanza !!";

// Each test calls Enter or Open first, which loads the room and fills mirror and inspection, then
// drives her through Press, PressNo and WalkFeetTo. Whatever else a test needs is looked up again
// at each call, so it still fits after a reload.
class TeaSalon : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
    // asked for here before audio is used.
    if (HasFatalFailure()) return;
    // Left sounding until something stops them, so a check never depends on a clip's length.
    for (Sfx s : {Sfx::panel, Sfx::clothes_accepted, Sfx::detector_alarm, Sfx::detector_gasp, Sfx::head_off, Sfx::solved})
      audio->effect_sounds.at(static_cast<size_t>(Index(s))).source->loop = true;
  }

  /// Gives her the doll items (flags and the held items, as the rooms before would) and opens the room.
  void Enter(std::initializer_list<int> items, bool passed = false) {
    // Items are only added, never taken away, so a test that enters twice has to clear the flags
    // and player_items itself. The held item and its flag are set together because the tests check
    // both sides: the flag decides nothing about what player_items contains.
    for (int i : items) {
      gm->SetFlag(kItemFlags[i], true);
      gm->player_items.push_back(gm->all_items.at(static_cast<size_t>(kItems[i])));
    }
    // Written for false as well as true, and before Open, because the mirror, the lamps and the
    // rose curtain are expected to be in their passed state as soon as the room has loaded.
    gm->SetFlag(ProgressFlag::dolls_accepted_alma, passed);
    Open();
  }
  // The two frames let the room settle before anything is looked up. Silencing comes last, so a
  // sound that began during loading cannot satisfy a later Playing() check.
  void Open() {
    LoadRoom("dolls_room.json");
    if (HasFatalFailure()) return;
    StepFrames(2);
    mirror = FindComponent<MirrorDollRoom>("Front");
    inspection = FindComponent<Area7Events>("Hostess");
    SilenceEffects();
  }

  // Read through the game manager on every call, because loading a room may bring another player
  // object. Being static, it can also be used in lambdas that capture nothing.
  static Player* Girl() { return GM().current_player.get(); }
  static Vector2 Feet() { return Girl()->transform().position().xy() + Vector2{0, kFeet}; }
  UI_Level* Ui() const { return UI_Level::Current(); }
  bool BoxShown() const { return Ui()->t_box->activeSelf(); }
  std::string Shown() const { return Ui()->tmp_gui->text; }
  bool Dressed() const { return Girl()->doll_clothes->activeSelf(); }
  engine::GameObject* Choice() const { return Find("DressUp")->GetComponent<UI_DollRoom>()->vestirse_option.get(); }
  std::vector<PrendasPicker*> Dolls() const { return {FindComponent<PrendasPicker>("DollA"), FindComponent<PrendasPicker>("DollB")}; }

  // Turns a remaining distance into a stick value: proportional, capped at 1, and never weaker
  // than 0.3 outside the dead zone. A distance of 0.5 gives 1.5, capped to 1; 0.2 gives 0.6; 0.05
  // gives 0.15, raised to 0.3. The dead zone of 0.04 must stay below WalkFeetTo's tolerance of
  // 0.05, or an axis could come to rest before it counts as arrived.
  static float Stick(float d) {
    if (std::abs(d) <= 0.04f) return 0;
    const float v = std::clamp(d * 3.0f, -1.0f, 1.0f);
    return std::abs(v) < 0.3f ? std::copysign(0.3f, v) : v;
  }
  /// Steers her feet to the point with the stick; fails where she got stuck or died.
  bool WalkFeetTo(Vector2 to, const std::string& what) {
    // The condition does the steering too: each time it is evaluated it sets both axes anew from
    // the distance left, so she slows down as she comes near.
    const bool ok = Harness::StepUntil(
        [&] {
          // Ends the wait at once when she has died, instead of using up the eight seconds. The
          // activeSelf check after the loop then reports it as a failure.
          if (!Girl() || !Girl()->gameObject()->activeSelf()) return true;
          const Vector2 d = to - Feet();
          Harness::SetAxis("Horizontal", Stick(d.x));
          Harness::SetAxis("Vertical", Stick(d.y));
          return std::abs(d.x) <= 0.05f && std::abs(d.y) <= 0.05f;
        },
        8.0);
    // The stick is let go before the two settling frames; otherwise she would drift on past the
    // point while the caller checks what happens there.
    Harness::ReleaseAll();
    StepFrames(2);
    EXPECT_TRUE(ok && Girl()->gameObject()->activeSelf()) << "walking to " << what << ": stopped at (" << Feet().x << ", " << Feet().y << ")";
    return ok;
  }
  void Press() {
    Harness::PressButton("AButton");
    StepFrames(2);
  }
  void PressNo() {
    Harness::PressButton("XButton");
    StepFrames(2);
  }
  // This is also true when nothing was being typed, so it does not prove that a text appeared.
  // Callers compare Shown() afterwards for that.
  bool TypingEnds() { return Harness::StepUntil([this] { return !Ui()->is_writing; }, 5.0); }

  /// At the mirror with any doll item: the description's first sentence, then the choice.
  void OpenTheChoice() {
    Press();
    ASSERT_TRUE(TypingEnds());
    ASSERT_EQ(Shown(), kDescription[0]);
    Press();
    ASSERT_TRUE(Choice()->activeSelf()) << "the press after the description did not open the dress-up choice";
    StepSeconds(0.6);  // the answers wait half a second, so the press that opened the choice does not answer it
  }

  /// Every text the box shows until cond() holds, one entry per text typed (a sentence grows in place).
  std::vector<std::string> ReadUntil(const std::function<bool()>& cond, double seconds) {
    // Typing shows "O", "Oh", "Oh, ..." in turn. While the new text begins with the last entry it
    // replaces that entry; once it does not, a new sentence has begun and is appended. The
    // condition is tested before the text is looked at, so whatever is shown at the moment it
    // becomes true is not recorded. Running out of time is not reported here: the caller sees it
    // as a list that differs.
    std::vector<std::string> read;
    Harness::StepUntil(
        [&] {
          if (cond()) return true;
          if (BoxShown() && !Shown().empty()) {
            if (!read.empty() && Shown().rfind(read.back(), 0) == 0) read.back() = Shown();
            else if (read.empty() || Shown() != read.back()) read.push_back(Shown());
          }
          return false;
        },
        seconds);
    return read;
  }

  // Both point into the room loaded last and are set by Open, so they must not be kept across
  // another Enter except through these fields.
  MirrorDollRoom* mirror = nullptr;
  Area7Events* inspection = nullptr;
};

// ---------------------------------------------------------------- the mirror

TEST_F(TeaSalon, WithoutADollItemTheMirrorReadsItsWholeDescriptionAndCloses) {
  Enter({});
  // An ASSERT inside Enter or OpenTheChoice returns from that helper only. Without this check the
  // test would go on with mirror and inspection still null after a failed load.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(mirror->activable);
  for (const std::string& sentence : kDescription) {
    Press();
    EXPECT_TRUE(gm->paused) << "she stands still while the mirror's sentence types";
    ASSERT_TRUE(TypingEnds());
    EXPECT_EQ(Shown(), sentence);
  }
  Press();
  EXPECT_FALSE(BoxShown());
  EXPECT_FALSE(Choice()->activeSelf()) << "with nothing to wear, no dressing up";
  EXPECT_FALSE(gm->paused);
  Press();
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), kDescription[0]) << "the next press reads it again from the start";
}

TEST_F(TeaSalon, OneDollItemIsEnoughForTheChoiceAfterTheDescriptionsFirstSentence) {
  Enter({3});  // the bow alone
  if (HasFatalFailure()) return;
  OpenTheChoice();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(BoxShown());
  EXPECT_TRUE(gm->paused) << "the open choice holds her";
  // The state already becomes vestida when the choice opens, before she has answered. Declining
  // has to put it back to desvestida, which the test for declining checks.
  EXPECT_EQ(mirror->mirror_state, MirrorState::vestida);
  const UI_DollRoom* panel = Find("DressUp")->GetComponent<UI_DollRoom>();
  EXPECT_TRUE(panel->xbox_g->activeInHierarchy()) << "a keyboard build answers with A and X";
  EXPECT_FALSE(panel->btn->activeInHierarchy());
}

TEST_F(TeaSalon, APressWhileASentenceTypesSkipsIt) {
  Enter({});
  if (HasFatalFailure()) return;
  // With two sentences the count runs: the first press types sentence one, the second moves on to
  // sentence two without showing it, and the third finds nothing left and closes the box. The
  // clockkeeper differs here, as it ignores a press while typing.
  Press();
  ASSERT_TRUE(Ui()->is_writing);
  Press();  // still typing the first: the second is passed over
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), kDescription[0]);
  Press();
  EXPECT_FALSE(BoxShown()) << "the skipped sentence counted as read";
}

TEST_F(TeaSalon, OnceTheDollsAcceptedHerTheMirrorOnlyRemarksWithoutHoldingHer) {
  Enter({}, /*passed=*/true);
  if (HasFatalFailure()) return;
  EXPECT_EQ(mirror->mirror_state, MirrorState::puzzle_completado);
  Press();
  EXPECT_FALSE(gm->paused) << "the closing remark does not hold her";
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), kClosing);
  gm->paused = true;  // something else holds her as she puts the remark away
  Press();
  EXPECT_FALSE(BoxShown());
  // The two waits lie on either side of the 0.2 s delay: about 0.1 s after the press she must
  // still be held, about 0.25 s after it she must be free. The pause was set by the test because
  // the remark itself never holds her, so a plain check for "not paused" would prove nothing.
  StepSeconds(0.1);
  EXPECT_TRUE(gm->paused);
  StepSeconds(0.15);
  EXPECT_FALSE(gm->paused) << "the mirror frees her 0.2 s after the remark is put away";
}

TEST_F(TeaSalon, AcceptingDressesHerButNotHerReflectionAndTheMirrorSaysSo) {
  // Lipstick and bow without gloves, so the checks on her clothes below cover items that must show
  // as well as one that must not.
  Enter({0, 3});
  if (HasFatalFailure()) return;
  engine::GameObject* reflection = Find("Reflection");
  ASSERT_NE(reflection->GetComponent<Clone_Player>(), nullptr);
  EXPECT_TRUE(reflection->GetComponent<Clone_Player>()->invertY);
  EXPECT_EQ(reflection->GetComponent<engine::SpriteRenderer>()->mask_interaction, engine::SpriteMaskInteraction::VisibleInsideMask)
      << "the reflection shows only inside the glass";

  OpenTheChoice();
  if (HasFatalFailure()) return;
  Press();
  EXPECT_TRUE(Dressed());
  EXPECT_FALSE(Choice()->activeSelf());
  EXPECT_TRUE(Playing(Sfx::panel));
  EXPECT_TRUE(Playing(Sfx::clothes_accepted));
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), kDressed) << "the same press is the mirror's: it says she is dressed";
  EXPECT_FALSE(gm->paused);

  // Her front view shows what she carries; her reflection wears nothing of it.
  ASSERT_TRUE(WalkFeetTo({0, -0.3f}, "a step back, facing the mirror"));
  // She first steps down to -0.3 and then up to -0.1, so that her last movement is towards the
  // mirror and the view held in back is the active one.
  ASSERT_TRUE(WalkFeetTo({0, -0.1f}, "facing the mirror"));
  const PlayerItemDoll* back = Girl()->back.get();
  EXPECT_TRUE(back->gameObject()->activeSelf());
  EXPECT_TRUE(back->labial->activeSelf());
  EXPECT_TRUE(back->lazo->activeSelf());
  EXPECT_FALSE(back->guantes->activeSelf());
  std::vector<PlayerItemDoll*> reflected;
  reflection->GetComponentsInChildren<PlayerItemDoll>(reflected, true);
  EXPECT_TRUE(reflected.empty()) << "the reflection has clothes to wear";

  // Dressed, each press types the remark or puts it away.
  Press();
  EXPECT_FALSE(BoxShown());
  Press();
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), kDressed);
  EXPECT_EQ(mirror->mirror_state, MirrorState::vestida);
}

TEST_F(TeaSalon, DecliningLeavesHerAsSheIsAndTheMirrorDescribesItselfAgain) {
  Enter({1});
  if (HasFatalFailure()) return;
  OpenTheChoice();
  if (HasFatalFailure()) return;
  PressNo();
  EXPECT_FALSE(Dressed());
  EXPECT_FALSE(Choice()->activeSelf());
  EXPECT_FALSE(gm->paused);
  EXPECT_TRUE(Playing(Sfx::panel));
  EXPECT_FALSE(Playing(Sfx::clothes_accepted));
  EXPECT_EQ(mirror->mirror_state, MirrorState::desvestida);
  Press();
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), kDescription[0]);
  // One press after the first sentence is enough, as on the first offer: declining sends the
  // mirror back to the beginning of that path, not to some later point in it.
  Press();
  EXPECT_TRUE(Choice()->activeSelf()) << "declined, she is offered the choice again";
}

TEST_F(TeaSalon, WalkingAwayFromTheMirrorStartsItsDescriptionOver) {
  Enter({});
  if (HasFatalFailure()) return;
  Press();
  ASSERT_TRUE(TypingEnds());
  // She leaves after one of the two sentences. If leaving did not rewind, the next press would
  // type the second sentence instead of the first.
  ASSERT_TRUE(WalkFeetTo({2.0f, 0}, "away from the mirror"));
  EXPECT_FALSE(BoxShown());
  ASSERT_TRUE(WalkFeetTo({0, 0}, "back at the mirror"));
  Press();
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), kDescription[0]);
}

TEST_F(TeaSalon, ThePhonesAnswerTheChoiceWithTwoButtons) {
  // Set before Enter, since the panel is expected to have picked its controls by the time the room
  // is open. The choice is not opened in this test, so the checks look at each control's own
  // active flag and not at activeInHierarchy.
  gm->plataforma = platform::android;
  Enter({2});
  if (HasFatalFailure()) return;
  UI_DollRoom* panel = Find("DressUp")->GetComponent<UI_DollRoom>();
  EXPECT_TRUE(panel->btn->activeSelf());
  EXPECT_TRUE(panel->btn2->activeSelf());
  EXPECT_FALSE(panel->xbox_g->activeSelf());
}

// ---------------------------------------------------------------- the inspection

struct Verdict {
  const char* what;
  // Positions in kItemFlags of what she carries, not of what she lacks. The list does not own its
  // numbers: they live as long as the table that is initialised in place with them, so a Verdict
  // should not be copied out to outlive it.
  std::initializer_list<int> items;
  bool dressed;
  std::vector<std::string> said;  ///< empty: caught at once
  bool passes;
};

// One pair per item, in the order of the inspection. For each item she has, the first text of the
// pair is said and the next item follows; the second text ends the verdict. Without lipstick that
// gives kGloves, kPowder, kNoLips, and the bow is never mentioned.
const std::string kGloves = "Oh, hai le mani di plastica ...", kNoGloves = "..Queste mani calde sono di una umana !!";
const std::string kPowder = "... Hai la faccia pallida ...", kNoPowder = "però ... non hai lo splendore di una bambola !!";
const std::string kLips = "... sei una bambola molto bella e ben curata con labbra rosse ...";
const std::string kNoLips = "però ... quelle labbra sono di una umana !!";
const std::string kNoBow = "però ... non hai il fiocco che dovrebbe avere ogni bambola !!";
const std::string kPass =
    "Awww e quel piccolo fiocco è il dettaglio che ogni bambola dovrebbe avere. Sei una vera bambola, puoi passare ...";

TEST_F(TeaSalon, TheDollsInspectHandsFaceLipsAndBowAndStopAtTheFirstItemMissing) {
  const Verdict table[] = {
      {"no gloves", {0, 1, 3}, true, {kNoGloves}, false},
      {"no face powder", {0, 2, 3}, true, {kGloves, kNoPowder}, false},
      {"no lipstick", {1, 2, 3}, true, {kGloves, kPowder, kNoLips}, false},
      {"no bow", {0, 1, 2}, true, {kGloves, kPowder, kLips, kNoBow}, false},
      {"all four", {0, 1, 2, 3}, true, {kGloves, kPowder, kLips, kPass}, true},
      {"all four, not dressed", {0, 1, 2, 3}, false, {}, false},
  };
  for (const Verdict& v : table) {
    SCOPED_TRACE(v.what);
    // Enter only adds, so flags and items left from the row before would give her the very item
    // that this row is missing.
    gm->ResetData();
    gm->player_items.clear();
    Enter(v.items);
    if (HasFatalFailure()) return;
    // Dresses her directly, without going through the mirror, so that a row depends only on the
    // items and on being dressed.
    if (v.dressed) Girl()->InitClothing();
    ASSERT_TRUE(WalkFeetTo({7.0f, 0}, "the Hostess"));
    ASSERT_TRUE(inspection->activable);
    SilenceEffects();
    Press();
    const std::vector<PrendasPicker*> dolls = Dolls();

    // An empty list stands for the undressed case: there is no verdict to read, the dolls are
    // active right after the press, and the checks further down do not apply to this row.
    if (v.said.empty()) {
      EXPECT_TRUE(dolls[0]->activate && dolls[1]->activate) << "undressed, she is caught at once";
      ASSERT_TRUE(TypingEnds());
      EXPECT_EQ(Shown(), kShout);
      EXPECT_TRUE(Playing(Sfx::detector_alarm) && Playing(Sfx::detector_gasp));
      continue;
    }
    EXPECT_TRUE(gm->paused) << "she stands still for the verdict";
    EXPECT_EQ(inspection->GetDollStringResult(), v.said);
    // The verdict ends when she is free again or, failed, when the dolls turn on her.
    const std::vector<std::string> read = ReadUntil([&] { return v.passes ? !gm->paused : dolls[0]->activate; }, 20.0);
    // In a failed row the reading stops as soon as the first doll is active, before that moment's
    // text is recorded. That keeps the shout out of the list, and it is checked separately below.
    EXPECT_EQ(read, v.said) << "what the box showed";
    EXPECT_EQ(gm->Flag(ProgressFlag::dolls_accepted_alma), v.passes);
    if (v.passes) {
      EXPECT_FALSE(BoxShown()) << "the box goes when the verdict is over";
      StepFrames(2);
      EXPECT_FALSE(dolls[0]->activate || dolls[1]->activate);
    } else {
      // The verdict's last sentence gone, the dolls attack, and the shout takes the box.
      EXPECT_TRUE(dolls[0]->activate && dolls[1]->activate) << "a failed verdict lets the dolls attack";
      ASSERT_TRUE(TypingEnds());
      EXPECT_EQ(Shown(), kShout);
    }
  }
}

TEST_F(TeaSalon, APressDuringTheVerdictDoesNotStartItAgain) {
  Enter({0, 2});
  if (HasFatalFailure()) return;
  Girl()->InitClothing();
  ASSERT_TRUE(WalkFeetTo({7.0f, 0}, "the Hostess"));
  Press();
  // Half a second in, the box holds the beginning of a sentence, and while the verdict goes on
  // that beginning stays in place. Started over, the text would be shorter than first; substr then
  // returns what there is, so the comparison fails without throwing.
  StepSeconds(0.5);
  const std::string first = Shown();
  Press();
  StepFrames(3);
  EXPECT_EQ(Shown().substr(0, first.size()), first) << "a second press started the verdict over";
}

TEST_F(TeaSalon, PassingTakesTheFourItemsBurstsStarsAndOpensTheRosesTheNextSaveKeepsIt) {
  Enter({0, 1, 2, 3});
  if (HasFatalFailure()) return;
  gm->player_items.push_back(gm->all_items.at(6));  // something else she carries stays with her
  Girl()->InitClothing();
  ASSERT_TRUE(WalkFeetTo({7.0f, 0}, "the Hostess"));
  // Clears any trace of a save made while entering, so that SaveWritten() below can only report
  // one caused by passing.
  ForgetSave();
  SilenceEffects();
  auto stars = [] {
    // Counts by name in the active scene and leaves out objects that are already marked for
    // destruction but still listed.
    int n = 0;
    for (const auto& go : engine::World::Get().allObjects())
      if (go->scene() == &engine::World::Get().activeScene() && go->name() == "Stars" && !go->IsMarkedForDestroy()) ++n;
    return n;
  };
  Press();
  // These checks run two frames after the press, while the verdict is still being typed: flag,
  // items, roses and stars are settled by the press, and the sentences only tell the result.
  // Waiting for the pause to end comes afterwards.
  EXPECT_TRUE(gm->Flag(ProgressFlag::dolls_accepted_alma));
  ASSERT_EQ(gm->player_items.size(), 1u) << "the four doll items are taken";
  EXPECT_EQ(gm->player_items[0]->index, 6);
  EXPECT_FALSE(inspection->wall_flower->activeSelf()) << "the rose curtain is still there";
  EXPECT_EQ(stars(), 4);
  EXPECT_TRUE(Playing(Sfx::solved));
  EXPECT_FALSE(SaveWritten()) << "passing itself does not save";
  ASSERT_TRUE(Harness::StepUntil([this] { return !gm->paused; }, 20.0));

  // The lamps stay lit for the rest of this visit; talking again gets "...".
  EXPECT_TRUE(Find("Lamp0")->transform().Find("Light")->gameObject()->activeSelf());
  Press();
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), "...");

  // Passed or not, a circle of light still sees her this visit.
  ASSERT_TRUE(WalkFeetTo({0, 0}, "back at the mirror"));
  ASSERT_TRUE(WalkFeetTo({0, -2.3f}, "the rim of the first circle"));
  EXPECT_FALSE(Dolls()[0]->activate);
  ASSERT_TRUE(WalkFeetTo({0, -2.8f}, "into the light, against the lamp"));
  EXPECT_TRUE(Dolls()[0]->activate) << "the lamps did not see her after she passed";

  // The next room entry saves it all.
  gm->SaveData();
  EXPECT_TRUE(SavedFlag(ProgressFlag::dolls_accepted_alma));
  const LoadResult saved = SaveSystem::LoadData();
  ASSERT_TRUE(saved.data);
  EXPECT_EQ(std::vector<int>(saved.data->item_index.begin(), saved.data->item_index.end()), std::vector<int>{6});
}

TEST_F(TeaSalon, OnTheNextVisitTheLampsAreOutTheRosesGoneAndTheDarkFloorSeesNothing) {
  Enter({}, /*passed=*/true);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* lamp = Find(("Lamp" + std::to_string(i)).c_str());
    engine::Transform* light = lamp->transform().Find("Light");
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->gameObject()->activeSelf());
    EXPECT_FALSE(light->gameObject()->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_FALSE(lamp->GetComponent<engine::Animator>()->enabled());
  }
  EXPECT_FALSE(inspection->wall_flower->activeSelf());
  // Where the first lamp's circle was, nothing sees her now.
  ASSERT_TRUE(WalkFeetTo({0, -2.8f}, "where a circle was, against the lamp"));
  // Her feet are at the same spot where the lit lamp catches her in the other tests, so nothing
  // but the earlier pass can account for the dolls staying still.
  EXPECT_FALSE(Dolls()[0]->activate);
  ASSERT_TRUE(WalkFeetTo({7.0f, 0}, "the Hostess"));
  Press();
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), "...");
}

// ---------------------------------------------------------------- caught, and the heads

TEST_F(TeaSalon, ACircleOfLightOnTheWayCatchesHerAndTheDollsFallApartOnce) {
  Enter({0, 1, 2, 3});
  if (HasFatalFailure()) return;
  Girl()->InitClothing();  // dressed or not, the light sees her
  ASSERT_TRUE(WalkFeetTo({0, -2.3f}, "the rim of the first circle"));
  EXPECT_FALSE(Dolls()[0]->activate) << "caught at the rim";
  // The stick is held down by hand instead of using WalkFeetTo, because she has to stop the moment
  // she is seen. Only then does the height of her feet tell where the circle begins: not yet at
  // -2.3, but only below -2.6.
  Harness::SetAxis("Vertical", -1);
  ASSERT_TRUE(Harness::StepUntil([this] { return Dolls()[0]->activate; }, 2.0)) << "the circle never saw her";
  Harness::ReleaseAll();
  EXPECT_LT(Feet().y, -2.6f) << "seen before her feet were in the light";
  EXPECT_TRUE(Playing(Sfx::detector_alarm) && Playing(Sfx::detector_gasp));
  EXPECT_TRUE(Dolls()[1]->activate);
  ASSERT_TRUE(TypingEnds());
  EXPECT_EQ(Shown(), kShout);

  // A second circle: the alarm again, but one shout and one fall per doll.
  SilenceEffects();
  ASSERT_TRUE(WalkFeetTo({3.0f, -2.2f}, "the second circle"));
  EXPECT_TRUE(Playing(Sfx::detector_alarm));
  EXPECT_EQ(Shown(), kShout);

  // Two seconds after the fall began the heads come loose, once.
  PrendasPicker* doll = Dolls()[0];
  engine::GameObject* head = doll->head.get();
  StepSeconds(2.0);
  // The loose head becomes a child of head_cont. The container carries Doll_head and does the
  // moving, while the head carries the AttackTrigger that bites, so both must be active for the
  // hunt to work.
  EXPECT_EQ(head->transform().parent(), &doll->head_cont->transform()) << "the head did not come loose";
  EXPECT_TRUE(head->GetComponent<AttackTrigger>()->activate);
  EXPECT_TRUE(doll->head_cont->GetComponent<Doll_head>()->activate);
  EXPECT_EQ(head->GetComponent<engine::SpriteRenderer>()->sprite, doll->other_head);
  EXPECT_EQ(head->GetComponent<engine::SpriteRenderer>()->sorting_layer_name, "Objs_AbovePlayer");
  for (const auto& r : doll->Toback) {
    EXPECT_EQ(r->sorting_layer_name, "Objs_UnderPlayer");
    EXPECT_EQ(std::count_if(doll->zup->sprite_son.begin(), doll->zup->sprite_son.end(), [&](const auto& s) { return s.get() == r.get(); }), 0)
        << "a fallen part is still sorted against her";
  }
  SilenceEffects();
  // Called directly, to show that the doll itself refuses a second fall whatever asks for it. The
  // wait is longer than the two seconds before a head comes off, and SetUp made that sound loop,
  // so it would still be playing if it had started.
  doll->DisperseDollParts();
  StepSeconds(2.2);
  EXPECT_FALSE(Playing(Sfx::head_off)) << "a doll fell apart twice";
}

TEST_F(TeaSalon, TheLooseHeadsHuntHerAndOneBiteKillsHer) {
  Enter({});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WalkFeetTo({0, -2.8f}, "into the light, against the lamp"));
  ASSERT_TRUE(Dolls()[0]->activate);
  StepSeconds(2.1);
  // Measured from head_cont, since that is the object that travels. The smallest distance over
  // both dolls is enough, because one head coming closer shows the hunt.
  auto nearest = [this] {
    float best = 1e9f;
    for (PrendasPicker* d : Dolls())
      best = std::min(best, Vector2::Distance(d->head_cont->transform().position().xy(), Girl()->transform().position().xy()));
    return best;
  };
  const float at_first = nearest();
  StepSeconds(0.5);
  EXPECT_LT(nearest(), at_first) << "the heads do not come for her";
  // Her object being inactive is what counts as dead here, just as in WalkFeetTo.
  ASSERT_TRUE(Harness::StepUntil([] { return !Girl()->gameObject()->activeSelf(); }, 15.0)) << "no head reached her";
  EXPECT_TRUE(Ui()->die_screen->activeSelf());
}

// ---------------------------------------------------------------- the dolls as they are made

TEST_F(TeaSalon, EachDollDressesInOneSetAndMayLackAHeadAnArmOrALeg) {
  Enter({});
  if (HasFatalFailure()) return;
  const std::vector<const SO_Prendas*>& sets = PrendasCatalogue::All();
  ASSERT_EQ(sets.size(), 3u);
  const engine::GameObject* tmpl = Find("DollA");
  int heads = 0, left_arms = 0, left_legs = 0, right_legs_without_left = 0, sets_used[3] = {0, 0, 0};
  constexpr int kDolls = 400;
  for (int n = 0; n < kDolls; ++n) {
    engine::GameObject* copy = engine::Instantiate(*tmpl);
    // No frame is stepped between copying and checking, so the doll must have drawn its clothes
    // and missing parts by the time Instantiate returns.
    PrendasPicker* d = copy->GetComponent<PrendasPicker>();
    for (size_t s = 0; s < sets.size(); ++s)
      if (d->chest->sprite == sets[s]->chest) {
        ++sets_used[s];
        EXPECT_EQ(d->leftarm->sprite, sets[s]->leftarm);
        EXPECT_EQ(d->right_feet->sprite, sets[s]->right_feet);
      }
    if (d->head->activeSelf()) {
      ++heads;
      const float tilt = d->head->transform().localRotation();
      // Whole degrees from -35 up to and including 34; the upper bound itself is never drawn.
      EXPECT_TRUE(tilt >= -35 && tilt < 35 && tilt == std::round(tilt)) << tilt;
    }
    left_arms += d->left_arm->activeSelf();
    left_legs += d->left_leg->activeSelf();
    // Despite the counter's name, this counts dolls that lack both legs. The right leg may be
    // missing only while the left one is there.
    if (!d->left_leg->activeSelf() && !d->right_leg->activeSelf()) ++right_legs_without_left;
    // Removed at once, so that the 400 copies do not pile up in the room.
    engine::World::Get().DestroyImmediate(copy);
  }
  // An even draw would give each set about 133 of the 400 dolls; the limit of 80 leaves wide room
  // for chance. The heads may vary by 32 around 300, and the left arms and legs by 32 around 196,
  // a little over three standard deviations each.
  for (int used : sets_used) EXPECT_GT(used, kDolls / 5) << "a set is never drawn";
  EXPECT_NEAR(heads, kDolls * 0.75, kDolls * 0.08);
  EXPECT_NEAR(left_arms, kDolls * 0.49, kDolls * 0.08);
  EXPECT_NEAR(left_legs, kDolls * 0.49, kDolls * 0.08);
  EXPECT_EQ(right_legs_without_left, 0) << "without its left leg a doll keeps its right one as it was made";
}

TEST_F(TeaSalon, ADollKeptAsMadeStaysWholeAndAHeadlessOneStillFallsApart) {
  Enter({});
  if (HasFatalFailure()) return;
  engine::GameObject* tmpl = Find("DollA");
  PrendasPicker* made = tmpl->GetComponent<PrendasPicker>();
  // The changes are made on the room's own doll before it is copied, so the copy starts out with
  // them. Contrary to how the field reads, true is the setting under which no part is removed.
  made->dissapear_parts = true;
  made->head->SetActive(false);
  // Switched on explicitly, so the copy starts with all four limbs whatever this doll looked like
  // before. Only the head is hidden, to tell a part that was hidden beforehand from one that was
  // lost.
  for (engine::GameObject* part : {made->left_arm.get(), made->right_arm.get(), made->left_leg.get(), made->right_leg.get()}) part->SetActive(true);
  engine::GameObject* copy = engine::Instantiate(*tmpl);
  PrendasPicker* d = copy->GetComponent<PrendasPicker>();
  EXPECT_FALSE(d->head->activeSelf());
  EXPECT_TRUE(d->left_arm->activeSelf() && d->right_arm->activeSelf() && d->left_leg->activeSelf() && d->right_leg->activeSelf())
      << "a doll kept as made lost a part";
  SilenceEffects();
  d->DisperseDollParts();
  StepSeconds(2.1);
  EXPECT_TRUE(Playing(Sfx::head_off));
  // The fall runs its full course for a hidden head too, with the sound and the change of parent;
  // only its visibility is left alone.
  EXPECT_EQ(d->head->transform().parent(), &d->head_cont->transform());
  EXPECT_FALSE(d->head->activeSelf()) << "a hidden head stays hidden";
}

}  // namespace
}  // namespace game
