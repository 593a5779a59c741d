// Sister Ines's telephone at a fixture desk: its line while it cannot be used; with Bruno following her, the
// call (his cinematic and its music), the companion gone and the call marked made; once only, so on a later
// visit the telephone is back on the desk and shows its line again. In Italian.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/player/Player.h"
#include "game/rooms/telephone/Telephone.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Harness;

constexpr int kRed = 2;  // Bruno's look in the player's soul_sprites

class TelephoneDesk : public RoomTest {
 protected:
  void Enter() {
    LoadRoom("telephone_room.json");
    if (HasFatalFailure()) return;
    StepFrames(2);
    phone = FindComponent<Telephone>("Telephone");
    engine::GameObject* c = FindPath("BrunoCall");
    call = c ? c->GetComponent<CinematicUi>() : nullptr;
    ui = UI_Level::Current();
    ASSERT_TRUE(phone && call && ui && gm->current_player);
  }
  void CarryBruno() {
    gm->SetFlag(ProgressFlag::bruno_joined, true);
    gm->SetFlag(ProgressFlag::soul_follows, true);
    gm->SetValue(ProgressValue::carried_soul, kRed);
  }
  void Press() {
    Harness::PressButton("AButton");
    StepFrames(2);
  }
  bool BoxShown() const { return ui->t_box->activeSelf(); }
  bool MusicIs(Music m) const { return audio->GetAudioSource()->clip == audio->background_sounds.at(static_cast<size_t>(Index(m))).clip; }
  bool CompanionShown() const { return gm->current_player->soul->activeSelf(); }
  /// Hears the line out: typed in full, then closed by the next press.
  void HearTheLine() {
    Press();
    ASSERT_TRUE(BoxShown());
    ASSERT_TRUE(Harness::StepUntil([this] { return !ui->is_writing; }, 5.0));
    EXPECT_EQ(ui->tmp_gui->text, phone->phrase_ita);
    Press();
    EXPECT_FALSE(BoxShown());
  }
  /// Turns the call's pages to its end.
  void PlayTheCall() {
    for (int page = 0; page < call->PageCount(); ++page) {
      ASSERT_TRUE(Harness::StepUntil([this, page] { return !call->is_writing && call->current_index_cinematic_pic == page + 1; }, 8.0))
          << "page " << page + 1 << " was never typed";
      EXPECT_EQ(call->text->text, call->phrase_it[static_cast<size_t>(page)]);
      Press();
    }
    EXPECT_FALSE(call->gameObject()->activeSelf());
    EXPECT_FALSE(gm->paused);
  }

  Telephone* phone = nullptr;
  CinematicUi* call = nullptr;
  UI_Level* ui = nullptr;
};

TEST_F(TelephoneDesk, WithNoSoulForItTheTelephoneOnlyHums) {
  Enter();
  if (HasFatalFailure()) return;
  HearTheLine();
  HearTheLine();
  EXPECT_FALSE(call->gameObject()->activeSelf());
  EXPECT_FALSE(gm->Flag(ProgressFlag::bruno_call_made));
}

TEST_F(TelephoneDesk, WithBrunoFollowingHerTheCallPlaysFreesHimAndIsMadeOnceOnly) {
  CarryBruno();
  Enter();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(CompanionShown());
  Press();
  EXPECT_TRUE(call->gameObject()->activeSelf()) << "the call did not start";
  EXPECT_TRUE(gm->Flag(ProgressFlag::bruno_call_made));
  EXPECT_FALSE(gm->Flag(ProgressFlag::soul_follows));
  EXPECT_FALSE(gm->current_player->have_soul);
  EXPECT_FALSE(CompanionShown()) << "Bruno is gone";
  EXPECT_FALSE(phone->gameObject()->activeSelf());
  EXPECT_FALSE(BoxShown());
  StepFrames(1);
  EXPECT_TRUE(gm->paused) << "she stands still through the call";
  EXPECT_TRUE(MusicIs(Music::a_call_in_the_snow));
  PlayTheCall();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(gm->current_player->alarm->activeSelf());
  EXPECT_TRUE(MusicIs(Music::a_call_in_the_snow)) << "the call's music plays on in the office";

  // The next visit: the telephone is back on the desk and only hums.
  Enter();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(phone->gameObject()->activeSelf());
  HearTheLine();
  EXPECT_FALSE(call->gameObject()->activeSelf());
  EXPECT_FALSE(CompanionShown());
}

}  // namespace
}  // namespace game
