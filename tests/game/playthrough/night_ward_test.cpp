// The Night Ward and its rooms, from a save in the Wax Corridor's doorway such as the gallery leaves her (the
// candle in her hand, Teo's goodbye said, his drawing on the wall): through the corridor into the ward, its
// narration, across the trolleys' lane to the night register, which opens the souls' stories. Nico, taken
// along, back across the lane to the Wax Corridor's candle holder; Lia across the Red Baths, between the
// porcelain faces' three lanes, to the jetty; Bruno to Sister Ines's telephone, whose call plays his
// cinematic and lets him go. Then Sister Ines, with all five flags of the house set, tells her pages and
// her key is at her feet; the north door opens with it, and the stair beyond leads up into the Workshop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/hazards/SpikeMove.h"
#include "game/player/Player.h"
#include "game/rooms/hospital/Area8Event.h"
#include "game/ui/Remark.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/playthrough/HouseSteps.h"
#include "tests/game/playthrough/PlaythroughDriver.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;
using namespace playthrough;

constexpr int kWaxCorridor = 15, kNightWard = 16, kOffice = 17, kBaths = 18, kWorkshop = 19;
constexpr int kCandle = 7;                               // catalogue number
constexpr int kNico = 0, kLia = 1, kBruno = 2;           // the companion's looks, by ProgressValue::carried_soul
constexpr float kWalk = 3.0f;                            // full tilt, units a second
// Her body, round where she stands: 0.44 wide, 1.0 tall, its middle 0.05 below her.
constexpr float kBodyHalfW = 0.22f, kBodyBelow = 0.55f, kBodyAbove = 0.45f;

std::vector<ProgressFlag> With(std::vector<ProgressFlag> flags, std::initializer_list<ProgressFlag> more) {
  flags.insert(flags.end(), more);
  std::sort(flags.begin(), flags.end());
  return flags;
}

// What the gallery leaves on file as she stands in the Wax Corridor's doorway: the house up to Teo's goodbye,
// his drawing hung, the gallery's second puzzle, the wax door open, the candle hers.
const std::vector<ProgressFlag> kAfterTheGallery = {
    ProgressFlag::lamps_solved,        ProgressFlag::introduction_seen,   ProgressFlag::clock_key_taken,
    ProgressFlag::bear_key_taken,      ProgressFlag::clock_door_open,     ProgressFlag::bear_puzzle_solved,
    ProgressFlag::drawing_taken,       ProgressFlag::boudoir_door_open,   ProgressFlag::gallery_second_puzzle,
    ProgressFlag::went_through_clock_door, ProgressFlag::throne_door_open, ProgressFlag::king_gave_crown,
    ProgressFlag::lipstick,            ProgressFlag::face_powder,         ProgressFlag::gloves,
    ProgressFlag::bow,                 ProgressFlag::king_crown_taken,    ProgressFlag::queen_gave_crown,
    ProgressFlag::queen_crown_taken,   ProgressFlag::garden_gate_open,    ProgressFlag::wax_door_open,
    ProgressFlag::teo_key_taken,       ProgressFlag::drawing_hung,        ProgressFlag::animations_option,
    ProgressFlag::narration_parlour,   ProgressFlag::narration_tea_salon, ProgressFlag::teo_episode_over,
    ProgressFlag::narration_bear_nursery, ProgressFlag::candle_is_almas,  ProgressFlag::dolls_accepted_alma,
    ProgressFlag::narration_boudoir,   ProgressFlag::narration_mill_garden, ProgressFlag::narration_thrones,
    ProgressFlag::narration_garden,    ProgressFlag::both_crowns_placed,  ProgressFlag::throne_key_taken,
    ProgressFlag::narration_gallery,   ProgressFlag::clock_solved,        ProgressFlag::narration_wax_corridor};

// The ward's trolleys: 1.2 long, 0.5 high, their middle 0.12 below the lane's line, rolling east.
constexpr float kLaneY = -2.6f, kTrolleyHalfW = 0.6f, kTrolleyHalfH = 0.25f, kTrolleyBelow = 0.12f, kTrolleySpeed = 1.5f;
// The baths' faces: 0.5 across, 0.36 high, in three lanes, back at x -8.9 once past 8.9.
constexpr float kFaceHalfW = 0.25f, kFaceHalfH = 0.18f, kLaneStart = -8.9f, kLaneEnd = 8.9f;
constexpr float kBathLanes[] = {-2.2f, -0.2f, 1.8f};

class NightWard : public Playthrough {
 public:
  static void ToTheWorkshop();

 protected:
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go && go->activeInHierarchy();
  }
  static bool Alive(const char* where) {
    const bool alive = Girl() && Girl()->gameObject()->activeSelf();
    EXPECT_TRUE(alive) << "she died " << where;
    return alive;
  }
  static bool Route(std::initializer_list<Vector2> points, const char* what) {
    for (const Vector2& p : points)
      if (!WalkTo(p, what, 0.08f)) return false;
    return true;
  }
  static bool MusicIs(Music m) {
    const Audio_manager* a = Audio();
    return a && a->GetAudioSource()->clip == a->background_sounds.at(static_cast<size_t>(Index(m))).clip;
  }
  /// The companion that follows her, in the look of the soul she carries (or none).
  static void ExpectCompanion(int look) {
    Player* p = Girl();
    ASSERT_NE(p, nullptr);
    if (look < 0) {
      EXPECT_FALSE(p->soul->activeSelf()) << "a companion follows her";
      return;
    }
    EXPECT_TRUE(p->soul->activeSelf()) << "no companion follows her";
    EXPECT_EQ(p->soul->GetComponent<engine::SpriteRenderer>()->sprite, p->soul_sprites.at(static_cast<size_t>(look)));
  }

  /// Whether straight north or south from where she stands to to_y, at full tilt, meets no trolley: each
  /// trolley's run over the crossing against her body at every frame, with a margin.
  static bool WardLaneClear(float to_y) {
    const Vector2 at = Where();
    const float dir = to_y > at.y ? 1.0f : -1.0f, margin = 0.3f;
    const float crossing = std::abs(to_y - at.y) / kWalk + 0.3f;
    for (engine::GameObject* root : engine::World::Get().activeScene().roots) {
      if (root->name() != "Trolley" || !root->activeSelf()) continue;
      const Vector2 t0 = root->transform().position().xy();
      for (float t = 0; t <= crossing; t += 1.0f / 60) {
        const float tx = t0.x + kTrolleySpeed * t, ty = kLaneY - kTrolleyBelow;
        const float y = dir > 0 ? std::min(to_y, at.y + kWalk * t) : std::max(to_y, at.y - kWalk * t);
        const bool apart_x = std::abs(tx - at.x) > kTrolleyHalfW + kBodyHalfW + margin;
        const bool apart_y = ty - kTrolleyHalfH > y + kBodyAbove + margin || ty + kTrolleyHalfH < y - kBodyBelow - margin;
        if (!apart_x && !apart_y) return false;
      }
    }
    return true;
  }
  /// Waits where she stands for a gap between the trolleys, then goes straight across the lane to to_y.
  static bool CrossWard(float to_y) {
    if (!Harness::StepUntil([to_y] { return WardLaneClear(to_y); }, 20.0)) {
      ADD_FAILURE() << "the trolleys never left her a way across";
      return false;
    }
    const float v = to_y > Where().y ? 1.0f : -1.0f;
    const bool crossed = PushUntil(0, v, [to_y, v] { return (Where().y - to_y) * v >= 0 || !Girl()->gameObject()->activeSelf(); }, 3.0);
    return crossed && Alive("under a trolley on a way she saw clear");
  }

  /// As WardLaneClear, for one lane of the baths' faces, each carried east at its own speed.
  static bool BathLaneClear(int lane, float to_y) {
    const Vector2 at = Where();
    const float dir = to_y > at.y ? 1.0f : -1.0f, margin = 0.3f;
    const float crossing = std::abs(to_y - at.y) / kWalk + 0.3f;
    for (int k = 0;; ++k) {
      engine::GameObject* face = Obj("Lane" + std::to_string(lane) + "/Face" + std::to_string(k));
      if (!face) break;
      const float speed = face->GetComponent<SpikeMove>()->speed;
      const Vector2 f0 = face->transform().position().xy();
      for (float t = 0; t <= crossing; t += 1.0f / 60) {
        float fx = f0.x + speed * t;
        if (fx >= kLaneEnd) fx = kLaneStart + (fx - kLaneEnd);
        const float y = dir > 0 ? std::min(to_y, at.y + kWalk * t) : std::max(to_y, at.y - kWalk * t);
        const bool apart_x = std::abs(fx - at.x) > kFaceHalfW + kBodyHalfW + margin;
        const bool apart_y = f0.y - kFaceHalfH > y + kBodyAbove + margin || f0.y + kFaceHalfH < y - kBodyBelow - margin;
        if (!apart_x && !apart_y) return false;
      }
    }
    return true;
  }
  /// Waits for the lane's gap, then wades straight across it to to_y.
  static bool CrossBathLane(int lane, float to_y) {
    if (!Harness::StepUntil([lane, to_y] { return BathLaneClear(lane, to_y); }, 30.0)) {
      ADD_FAILURE() << "the faces of lane " << lane << " never left her a way across";
      return false;
    }
    const float v = to_y > Where().y ? 1.0f : -1.0f;
    const bool crossed = PushUntil(0, v, [to_y, v] { return (Where().y - to_y) * v >= 0 || !Girl()->gameObject()->activeSelf(); }, 3.0);
    return crossed && Alive("against a face on a way she saw clear");
  }

  /// A soul's story, one press each once the page before is typed, and the question after it.
  static bool HearSoul(const char* name) {
    const Area8Event* soul = Get<Area8Event>(name);
    if (!soul) {
      ADD_FAILURE() << "no soul " << name;
      return false;
    }
    for (const std::string& page : soul->phrase_italian) {
      Press();
      if (!WaitForText(page)) return false;
      EXPECT_EQ(Ui()->tmp_gui->color, soul->col_list.front()) << name << "'s pages are not in its colour";
    }
    Press();
    return true;
  }
  /// Takes the soul along: its story, then yes on the panel a moment after it opened, and its joining words.
  static bool TakeAlong(const char* name, int look) {
    if (!HearSoul(name)) return false;
    if (!Harness::StepUntil([] { return Obj("WardUI/Options")->activeSelf(); }, 1.0)) {
      ADD_FAILURE() << name << " asked nothing after its story";
      return false;
    }
    EXPECT_TRUE(GM().paused) << "she waits for her answer";
    Harness::StepSeconds(0.6);
    Press("AButton");
    EXPECT_FALSE(Obj("WardUI/Options")->activeSelf());
    if (!WaitForText(Get<Area8Event>(name)->last_phrase_ita)) return false;
    EXPECT_FALSE(Shown(std::string(name) + "/Figure")) << name << " is still on its bed";
    ExpectCompanion(look);
    EXPECT_TRUE(GM().Flag(ProgressFlag::soul_follows));
    return WaitUntilFree(4.0) && Harness::StepUntil([] { return !Ui()->t_box->activeSelf(); }, 4.0);
  }

  /// From the Wax Corridor's south-west doorway, or back from its candle holder, up the short leg and through
  /// the ward door, the way between the holes the gallery's segment found.
  static bool CorridorToWard(bool from_holder) {
    const bool routed = from_holder ? Route({{-1.4f, -2.6f}, {-1.4f, -4.2f}, {3.4f, -4.2f}, {3.4f, 1.0f}, {4.9f, 1.0f},
                                             {4.9f, 4.4f}, {4.3f, 5.2f}}, "the way to the ward door")
                                    : Route({{-6.0f, -4.2f}, {-3.6f, -4.2f}, {-3.6f, -2.6f}, {-1.4f, -2.6f}, {-1.4f, -4.2f},
                                             {3.4f, -4.2f}, {3.4f, 1.0f}, {4.9f, 1.0f}, {4.9f, 4.4f}, {4.3f, 5.2f}},
                                            "the way to the ward door");
    return routed && Alive("in the Wax Corridor") && WalkThrough({4.2f, 7.0f}, kNightWard, "the ward door");
  }
};

TEST_F(NightWard, TheRegisterTheThreeSoulsHomeOneByOneInesKeyAndTheNorthDoorIntoTheWorkshop) {
  PlaceSave({.room = kWaxCorridor, .side = InstanceDirPlayerPos::left, .look = {1, 0}, .flags = kAfterTheGallery,
             .values = {{ProgressValue::bear_puzzle_state, 2}}, .items = {kCandle}});
  ContinueFromMenu();
  if (HasFatalFailure()) return;
  ExpectEntered(kWaxCorridor, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("NicoSpot")) << "the candle holder waits for no one yet";

  // ---- into the Night Ward: its narration a step in, before the trolleys' lane.
  ASSERT_TRUE(CorridorToWard(false));
  ExpectEntered(kNightWard, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ToTheWorkshop();
}

void NightWard::ToTheWorkshop() {
  EXPECT_TRUE(MusicIs(Music::night_ward));
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().paused; }, 2.0)) << "no narration a step into the ward";
  ASSERT_TRUE(WaitForText("File di lettini. Odora di medicine e di latte freddo. Qualcosa rotola nel buio."));
  ASSERT_TRUE(WaitUntilFree(8.0));

  // A soul says only its one line before the register is read.
  ASSERT_TRUE(WalkTo({0, -3.9f}, "the lane's south side"));
  ASSERT_TRUE(CrossWard(-1.6f));
  // Walking up to the desk, facing it, she reads the register: the souls' stories open, and the save says so.
  ASSERT_TRUE(Harness::StepUntil([] { return GM().Flag(ProgressFlag::souls_second_talk); }, 1.0))
      << "coming up to the register did not open the souls' stories";
  EXPECT_TRUE(SavedFlag(ProgressFlag::souls_second_talk));
  Press();
  ASSERT_TRUE(WaitForText("Registro notturno. Letto 2: Nico. Letto 5: Lia. Letto 7: Bruno. Letto 9: Teo, dimesso in giardino."));
  Press();
  EXPECT_FALSE(Ui()->t_box->activeSelf());

  // ---- Nico, on bed 2, to the Wax Corridor's candle holder.
  ASSERT_TRUE(Route({{-1.55f, -1.6f}, {-1.55f, 2.7f}, {-4.6f, 2.7f}}, "Nico's bed"));
  ASSERT_TRUE(TakeAlong("Nico", kNico));
  EXPECT_TRUE(GM().Flag(ProgressFlag::nico_joined));
  // Lia, asked now, says she already carries a soul.
  ASSERT_TRUE(Route({{4.6f, 2.7f}}, "Lia's bed"));
  ASSERT_TRUE(HearSoul("Lia"));
  ASSERT_TRUE(Harness::StepUntil([] { return Obj("WardUI/NotResult")->activeSelf(); }, 1.0)) << "Lia did not say she carries one";
  Harness::StepSeconds(0.6);
  Press("AButton");
  ASSERT_TRUE(WaitUntilFree(1.0));
  EXPECT_FALSE(GM().Flag(ProgressFlag::lia_joined));
  ASSERT_TRUE(Route({{1.55f, 2.7f}, {1.55f, -1.6f}, {0, -1.6f}}, "back to the desk"));
  ASSERT_TRUE(CrossWard(-4.2f));
  ASSERT_TRUE(WalkThrough({0, -6.5f}, kWaxCorridor, "the south doorway"));
  ExpectEntered(kWaxCorridor, InstanceDirPlayerPos::up);
  if (HasFatalFailure()) return;
  ExpectCompanion(kNico);
  ASSERT_TRUE(Shown("NicoSpot")) << "the candle holder does not wait for Nico";
  ASSERT_TRUE(Route({{4.9f, 4.4f}, {4.9f, 1.0f}, {3.4f, 1.0f}, {3.4f, -4.2f}, {-1.4f, -4.2f}, {-1.4f, -2.6f}, {-0.6f, -2.7f}},
                    "the candle holder"));
  ASSERT_TRUE(Alive("on the way to the candle holder"));
  Press();
  EXPECT_TRUE(GM().Flag(ProgressFlag::nico_at_rest));
  EXPECT_TRUE(SavedFlag(ProgressFlag::nico_at_rest));
  EXPECT_FALSE(GM().Flag(ProgressFlag::soul_follows));
  EXPECT_TRUE(Shown("Rest")) << "no green flame in the holder";
  ExpectCompanion(-1);
  ASSERT_TRUE(CorridorToWard(true));
  ExpectEntered(kNightWard, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;

  // ---- Lia, on bed 5, across the Red Baths to the jetty.
  ASSERT_TRUE(WalkTo({0, -3.9f}, "the lane's south side"));
  ASSERT_TRUE(CrossWard(-1.6f));
  ASSERT_TRUE(Route({{1.55f, -1.6f}, {1.55f, 2.7f}, {4.6f, 2.7f}}, "Lia's bed"));
  ASSERT_TRUE(TakeAlong("Lia", kLia));
  ASSERT_TRUE(Route({{5.6f, 2.7f}, {5.6f, 0.15f}, {7.0f, -0.8f}}, "the east doorway"));
  ASSERT_TRUE(WalkThrough({9.5f, -0.8f}, kBaths, "the east doorway"));
  ExpectEntered(kBaths, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(MusicIs(Music::red_water));
  ExpectCompanion(kLia);
  EXPECT_EQ(Girl()->index_sound_steps, Index(Sfx::steps_splash)) << "she does not splash";
  EXPECT_FALSE(Girl()->shadow->activeSelf()) << "her shadow lies on the water";
  ASSERT_TRUE(Shown("LiaSpot"));
  ASSERT_TRUE(WalkTo({3.6f, -3.8f}, "the south bank below the jetty"));
  ASSERT_TRUE(CrossBathLane(0, -1.2f));
  ASSERT_TRUE(CrossBathLane(1, 0.8f));
  ASSERT_TRUE(CrossBathLane(2, 3.1f));
  Press();
  EXPECT_TRUE(GM().Flag(ProgressFlag::lia_at_rest));
  EXPECT_TRUE(SavedFlag(ProgressFlag::lia_at_rest));
  EXPECT_TRUE(Shown("Rest")) << "no boat with Lia's light by the jetty";
  ExpectCompanion(-1);
  ASSERT_TRUE(CrossBathLane(2, 0.8f));
  ASSERT_TRUE(CrossBathLane(1, -1.2f));
  ASSERT_TRUE(CrossBathLane(0, -3.8f));
  ASSERT_TRUE(WalkTo({-7.0f, -3.8f}, "the west doorway"));
  ASSERT_TRUE(WalkThrough({-9.5f, -3.8f}, kNightWard, "the west doorway"));
  ExpectEntered(kNightWard, InstanceDirPlayerPos::right);
  if (HasFatalFailure()) return;

  // ---- Bruno, on bed 7, to Sister Ines's telephone.
  ASSERT_TRUE(Route({{5.6f, 0.15f}, {-6.6f, 0.15f}}, "Bruno's bed"));
  ASSERT_TRUE(TakeAlong("Bruno", kBruno));
  EXPECT_TRUE(GM().Flag(ProgressFlag::bruno_joined));
  ASSERT_TRUE(WalkTo({-7.0f, -0.8f}, "the west doorway"));
  ASSERT_TRUE(WalkThrough({-9.5f, -0.8f}, kOffice, "the west doorway"));
  ExpectEntered(kOffice, InstanceDirPlayerPos::right);
  if (HasFatalFailure()) return;
  ExpectCompanion(kBruno);
  ASSERT_TRUE(Route({{0.3f, -0.8f}, {0.3f, 0.35f}}, "the telephone"));
  Press();
  CinematicUi* call = Get<CinematicUi>("BrunoCall");
  ASSERT_NE(call, nullptr);
  ASSERT_TRUE(call->gameObject()->activeSelf()) << "the telephone made no call";
  EXPECT_TRUE(GM().Flag(ProgressFlag::bruno_call_made));
  ExpectCompanion(-1);
  for (const std::string& page : call->phrase_it) {
    ASSERT_TRUE(Harness::StepUntil([&] { return !call->is_writing && call->text->text == page; }, 10.0))
        << "the call shows \"" << call->text->text << "\"";
    EXPECT_TRUE(GM().paused);
    EXPECT_TRUE(MusicIs(Music::a_call_in_the_snow));
    Press();
  }
  ASSERT_TRUE(Harness::StepUntil([call] { return !call->gameObject()->activeSelf(); }, 1.0)) << "the call never ended";
  EXPECT_FALSE(GM().paused);
  EXPECT_TRUE(MusicIs(Music::a_call_in_the_snow)) << "the call's music does not play on in the office";
  ASSERT_TRUE(Route({{5.0f, -0.8f}}, "the east doorway"));
  ASSERT_TRUE(WalkThrough({7.5f, -0.8f}, kNightWard, "the east doorway"));
  ExpectEntered(kNightWard, InstanceDirPlayerPos::left);
  if (HasFatalFailure()) return;

  // ---- Sister Ines: all five flags are set, so she tells her pages, and her key is at her feet.
  EXPECT_EQ(Get<Area8Event>("Ines")->soul_state, Area8Event::SoulState::choice_appear);
  ASSERT_TRUE(Route({{-1.55f, 0.15f}, {-1.4f, 2.8f}}, "Sister Ines"));
  ASSERT_TRUE(HearSoul("Ines"));
  ASSERT_TRUE(Harness::StepUntil([] { return GM().Flag(ProgressFlag::workshop_key_taken); }, 1.0))
      << "her key was not taken at her feet";
  EXPECT_TRUE(GM().Flag(ProgressFlag::ines_gave_key));
  EXPECT_FALSE(Shown("Ines/Figure"));
  ASSERT_TRUE(WaitForText(Get<Remark>("InesKey/Remark")->phrase_italian));
  ASSERT_TRUE(WaitUntilFree(4.0));

  // ---- the north door opens with her key; the stair beyond goes up to the Workshop.
  ASSERT_TRUE(WalkTo({0, 4.4f}, "the north door"));
  ASSERT_TRUE(PushUntil(0, 1, [] { return GM().Flag(ProgressFlag::workshop_door_open); }, 2.0)) << "the north door did not open";
  ASSERT_TRUE(WalkThrough({0, 7.5f}, kWorkshop, "the north door"));
  ExpectEntered(kWorkshop, InstanceDirPlayerPos::down);
  if (HasFatalFailure()) return;
  ExpectSaved({.room = kWorkshop, .side = InstanceDirPlayerPos::down, .look = {0, 1},
               .flags = With(kAfterTheGallery, {ProgressFlag::souls_second_talk, ProgressFlag::nico_joined, ProgressFlag::lia_joined,
                                                ProgressFlag::nico_at_rest, ProgressFlag::lia_at_rest, ProgressFlag::bruno_call_made,
                                                ProgressFlag::bruno_joined, ProgressFlag::ines_gave_key, ProgressFlag::workshop_key_taken,
                                                ProgressFlag::workshop_door_open, ProgressFlag::narration_night_ward}),
               .values = {{ProgressValue::bear_puzzle_state, 2}, {ProgressValue::carried_soul, kBruno}},
               .items = {kCandle}});
}

}  // namespace

namespace playthrough {
void NightWardToTheWorkshop() { NightWard::ToTheWorkshop(); }
}  // namespace playthrough
}  // namespace game
