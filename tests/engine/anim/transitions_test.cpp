// Transitions choose the state the game's parameters ask for: triggers, bools, float and int tests,
// exit times, the any-state list and the consumption of triggers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimTestSupport.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {
namespace {

using namespace testing_anim;

// One idle state with a transition per kind of condition, each to its own state.
constexpr const char* kConditions = R"({
  "parameters": [
    {"name": "go", "type": "trigger"}, {"name": "on", "type": "bool"},
    {"name": "amount", "type": "float"}, {"name": "stage", "type": "int", "default": 1}
  ],
  "clips": {"still": {}},
  "entry": "idle",
  "states": {
    "idle": {"motion": "still", "transitions": [
      {"to": "triggered", "when": [{"param": "go"}]},
      {"to": "on", "when": [{"param": "on", "is": true}]},
      {"to": "more", "when": [{"param": "amount", "greater": 0.5}]},
      {"to": "less", "when": [{"param": "amount", "less": -0.5}]},
      {"to": "stage3", "when": [{"param": "stage", "equals": 3}]},
      {"to": "stage_low", "when": [{"param": "stage", "less": 1}]},
      {"to": "both", "when": [{"param": "stage", "not_equals": 1}, {"param": "on", "is": false}]}
    ]},
    "triggered": {"motion": "still"}, "on": {"motion": "still"}, "more": {"motion": "still"},
    "less": {"motion": "still"}, "stage3": {"motion": "still"}, "stage_low": {"motion": "still"},
    "both": {"motion": "still"}
  }
})";

class TransitionsTest : public AnimFixture {};

// Where several transitions hold, the one listed first wins. Stage 3 with "on" false satisfies
// both "stage3" and "both", and stage 0 satisfies both "stage_low" and "both"; the order in the
// controller decides.
TEST_F(TransitionsTest, EachKindOfConditionLeadsToItsState) {
  struct Case {
    const char* what;
    // Runs once, before the single Advance, so the conditions see all its changes together.
    std::function<void(Animator&)> set;
    const char* state;
  };
  // With nothing set, the stage default of 1 keeps the int transitions from firing, and an amount
  // of 0 lies between the two float thresholds. The comparisons are strict: 0.5 is not greater
  // than 0.5, so that case stays idle.
  const Case cases[] = {
      {"nothing set", [](Animator&) {}, "idle"},
      {"trigger", [](Animator& a) { a.SetTrigger("go"); }, "triggered"},
      {"bool true", [](Animator& a) { a.SetBool("on", true); }, "on"},
      {"float above", [](Animator& a) { a.SetFloat("amount", 0.51f); }, "more"},
      {"float exactly at the threshold", [](Animator& a) { a.SetFloat("amount", 0.5f); }, "idle"},
      {"float below", [](Animator& a) { a.SetFloat("amount", -0.7f); }, "less"},
      {"int equal", [](Animator& a) { a.SetInteger("stage", 3); }, "stage3"},
      {"int less", [](Animator& a) { a.SetInteger("stage", 0); }, "stage_low"},
      {"int not equal and bool false", [](Animator& a) { a.SetInteger("stage", 2); }, "both"},
      {"int not equal but bool true", [](Animator& a) { a.SetInteger("stage", 2); a.SetBool("on", true); }, "on"},
      {"reset trigger", [](Animator& a) { a.SetTrigger("go"); a.ResetTrigger("go"); }, "idle"},
  };
  const AnimatorController* c = Controller(kConditions);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new animator per case, since parameters set on one would carry over into the next; only
    // the controller is shared.
    Animator* a = Animated(c);
    k.set(*a);
    a->Advance(0.02f);
    EXPECT_EQ(a->currentStateName(), k.state);
  }
}

constexpr const char* kRoundTrip = R"({
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "busy", "type": "bool"}],
  "clips": {"still": {}, "shot": {"loop": false, "length": 0.5}},
  "entry": "idle",
  "states": {
    "idle": {"motion": "still", "transitions": [
      {"to": "busy", "when": [{"param": "busy", "is": true}]},
      {"to": "shot", "when": [{"param": "go"}]}]},
    "busy": {"motion": "still", "transitions": [{"to": "idle", "when": [{"param": "busy", "is": false}]}]},
    "shot": {"motion": "shot", "transitions": [{"to": "idle", "exit_time": 1}]}
  }
})";

// Follows the trigger through two lives: used by idle's transition to "shot", and set again in
// "busy", whose only transition tests something else. In the second case it stays set until idle
// is current again.
TEST_F(TransitionsTest, ATriggerIsUsedUpByItsTransitionAndWaitsUntilOneCanUseIt) {
  Animator* a = Animated(Controller(kRoundTrip));
  a->SetTrigger("go");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "shot");
  // This step carries the 0.5 s shot past its end, to 0.6 s; the following one finds the exit time
  // reached and returns to idle.
  a->Advance(0.5f);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "idle");
  // A trigger that was still set would lead from idle back to "shot" here.
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "idle") << "the trigger was consumed by the first transition";

  // Set while no transition of the current state tests it: it waits for one that does.
  a->SetBool("busy", true);
  a->Advance(0.1f);
  ASSERT_EQ(a->currentStateName(), "busy");
  a->SetTrigger("go");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "busy");
  a->SetBool("busy", false);
  // Only one transition is taken in this step: idle is reached with "go" still pending, and the
  // next Advance uses it.
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "idle");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "shot");
}

TEST_F(TransitionsTest, ExitTimeWaitsForTheNormalisedTimeOfTheState) {
  Animator* a = Animated(Controller(kRoundTrip));
  a->SetTrigger("go");
  a->Advance(0.01f);
  ASSERT_EQ(a->currentStateName(), "shot");
  // The step that takes the transition also moves the new state on: 0.01 s of a 0.5 s clip is
  // 0.02.
  EXPECT_NEAR(a->normalizedTime(), 0.02, 1e-6);
  for (int i = 0; i < 4; ++i) a->Advance(0.1f);  // 0.41 s of 0.5
  EXPECT_EQ(a->currentStateName(), "shot");
  a->Advance(0.1f);  // reaches 1.02: the end of the one-shot is shown once
  EXPECT_EQ(a->currentStateName(), "shot");
  // Exit times are tested against the time reached before the step. The previous step began at
  // 0.82 and so stayed; this one begins at 1.02 and leaves.
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "idle");
  EXPECT_EQ(a->normalizedTime(), 1.0) << "a clip without length is a still pose, complete at once";

  // Conditions and exit time together: both must hold; a looping state counts its loops.
  Animator* b = Animated(Controller(R"({
    "parameters": [{"name": "leave", "type": "bool"}],
    "clips": {"cycle": {"loop": true, "length": 1}},
    "entry": "loop",
    "states": {"loop": {"motion": "cycle", "transitions": [
                 {"to": "after", "exit_time": 2, "when": [{"param": "leave", "is": true}]}]},
               "after": {"motion": "cycle"}}
  })"));
  // Set from the start, so that only the exit time holds the transition back.
  b->SetBool("leave", true);
  // 1.9 loops: the count goes on past 1 instead of wrapping, which is what lets an exit time of 2
  // mean two full loops.
  for (int i = 0; i < 19; ++i) b->Advance(0.1f);
  EXPECT_EQ(b->currentStateName(), "loop");
  // The first of these steps brings the count to 2, the second finds it there and leaves.
  b->Advance(0.1f);
  b->Advance(0.1f);
  EXPECT_EQ(b->currentStateName(), "after");
}

constexpr const char* kAnyState = R"({
  "parameters": [{"name": "hit", "type": "trigger"}, {"name": "again", "type": "trigger"},
                 {"name": "walk", "type": "bool"}],
  "clips": {"still": {}, "shot": {"loop": false, "length": 1}},
  "entry": "idle",
  "states": {
    "idle": {"motion": "still", "transitions": [
      {"to": "walk", "when": [{"param": "walk", "is": true}]},
      {"to": "hurt", "when": [{"param": "hit"}]}]},
    "walk": {"motion": "still"},
    "hurt": {"motion": "shot", "transitions": [{"to": "idle", "exit_time": 1}]},
    "flash": {"motion": "shot"}
  },
  "any_state": [
    {"to": "hurt", "when": [{"param": "hit"}]},
    {"to": "flash", "to_self": true, "offset": 0.25, "when": [{"param": "again"}]}
  ]
})";

// "walk" has no transitions of its own, so leaving it for "hurt" can only come from the any-state
// list. The clip behind "hurt" and "flash" lasts 1 s, so seconds and normalised time are the same
// number there.
TEST_F(TransitionsTest, AnyStateTransitionsLeaveEveryStateAndComeFirst) {
  const AnimatorController* c = Controller(kAnyState);
  Animator* a = Animated(c);
  a->SetBool("walk", true);
  a->Advance(0.1f);
  ASSERT_EQ(a->currentStateName(), "walk");
  a->SetTrigger("hit");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "hurt");

  // Into the state it already is in: skipped unless the transition allows it; the trigger waits.
  a->Advance(0.4f);
  a->SetTrigger("hit");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "hurt");
  // The shot has run 0.1 + 0.4 + 0.1 = 0.6 s; a restart would have put it back to 0.1.
  EXPECT_GT(a->normalizedTime(), 0.5) << "not restarted";

  // The skipped trigger is still pending. Left set, it would pull the animator from "flash" back
  // to "hurt" on a later step, because its transition comes first in the list.
  a->ResetTrigger("hit");
  a->SetTrigger("again");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "flash");
  // Offset 0.25 plus the 0.1 s of this step.
  EXPECT_NEAR(a->normalizedTime(), 0.35, 1e-6) << "started at the offset";
  a->Advance(0.2f);
  a->SetTrigger("again");
  a->Advance(0.1f);
  // Without the restart the time would be 0.35 + 0.2 + 0.1 = 0.65.
  EXPECT_NEAR(a->normalizedTime(), 0.35, 1e-6) << "to_self restarts it";

  // Any-state transitions are tested before the state's own.
  Animator* b = Animated(c);
  // Idle's own list has "walk" ahead of "hurt", so with both set it would choose "walk"; arriving
  // in "hurt" shows that the any-state list was asked first.
  b->SetTrigger("hit");
  b->SetBool("walk", true);
  b->Advance(0.1f);
  EXPECT_EQ(b->currentStateName(), "hurt");
}

TEST_F(TransitionsTest, PlaySpeedAndUnknownNames) {
  Animator* a = Animated(Controller(kAnyState));
  // The second argument is a normalised start time, and the state changes at once, without an
  // Advance.
  a->Play("hurt", 0.5f);
  EXPECT_EQ(a->currentStateName(), "hurt");
  EXPECT_NEAR(a->normalizedTime(), 0.5, 1e-9);
  a->speed = 2;
  a->Advance(0.1f);
  // 0.1 s at double speed adds 0.2 to the 0.5 it started from.
  EXPECT_NEAR(a->normalizedTime(), 0.7, 1e-6);
  a->speed = -3;  // counts as stopped
  a->Advance(0.1f);
  EXPECT_NEAR(a->normalizedTime(), 0.7, 1e-6);

  // Repeated so that the counts below can tell one warning per problem from one per call.
  for (int i = 0; i < 3; ++i) {
    a->SetTrigger("jump");
    a->SetFloat("walk", 1);  // a bool, not a float
    a->Play("nowhere");
    EXPECT_FALSE(a->GetBool("missing"));
  }
  // An unknown name passed to Play leaves the current state alone.
  EXPECT_EQ(a->currentStateName(), "hurt");
  const std::string& log = Log::Captured();
  // Counts occurrences of a message in the captured log, moving on one character after each match.
  auto count = [&](const std::string& needle) {
    size_t n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("no parameter \"jump\""), 1u) << log;
  EXPECT_EQ(count("SetFloat on a bool parameter \"walk\""), 1u) << log;
  EXPECT_EQ(count("no state \"nowhere\""), 1u) << log;
  EXPECT_EQ(count("no parameter \"missing\""), 1u) << log;
  // The rejected SetFloat calls have not spoiled the parameter for its proper type.
  a->SetBool("walk", true);
  EXPECT_TRUE(a->GetBool("walk"));
}

// ---- inside the frame

class TriggerInUpdate : public Component {
 public:
  Ref<Animator> target;
  std::string seen_in_late_update;
  // Set by the test and cleared by the next Update, so one request sets the trigger at most once.
  bool fire = false;
  void Update() override {
    if (fire && target) target->SetTrigger("hit");
    fire = false;
  }
  // Records what later code in the same frame would see, after the animators have moved.
  void LateUpdate() override { seen_in_late_update = target ? target->currentStateName() : ""; }
};
PORCELAIN_COMPONENT(TriggerInUpdate) {}

TEST_F(TransitionsTest, AnimationAdvancesAfterUpdateInTheSameFrame) {
  Animator* a = Animated(Controller(kAnyState));
  auto* probe = GameObject::Create("probe")->AddComponent<TriggerInUpdate>();
  probe->target = a;
  // A frame without a trigger first, so the later "hurt" is known to come from the trigger.
  Frames(1);
  EXPECT_EQ(probe->seen_in_late_update, "idle");
  probe->fire = true;
  Frames(1);
  EXPECT_EQ(probe->seen_in_late_update, "hurt") << "a trigger set in Update shows before LateUpdate";
}

TEST_F(TransitionsTest, ADisabledAnimatorIsFrozenAndItsTriggersWait) {
  Animator* a = Animated(Controller(kAnyState));
  a->Play("hurt");
  Frames(10);  // 0.2 s of a 1 s one-shot
  // Kept as read, so the comparison after the frozen frames can be exact.
  const double t = a->normalizedTime();
  EXPECT_NEAR(t, 0.2, 1e-5);

  a->SetEnabled(false);
  // Parameters can still be set on a disabled animator; what stops is the stepping that would test
  // them.
  a->SetTrigger("again");
  Frames(10);
  EXPECT_EQ(a->normalizedTime(), t);
  EXPECT_EQ(a->currentStateName(), "hurt");

  a->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "flash") << "the trigger set while frozen fires once it runs again";

  // Deactivating the object freezes it the same way.
  const double before = a->normalizedTime();
  a->gameObject()->SetActive(false);
  Frames(5);
  EXPECT_EQ(a->normalizedTime(), before);
  a->gameObject()->SetActive(true);
  // "flash" began at 0.25 and ran one frame to 0.27 before the object was deactivated; five more
  // frames bring it to about 0.37.
  Frames(5);
  EXPECT_GT(a->normalizedTime(), before);

  // Time scale slows it; unscaled_time ignores it.
  Animator* scaled = Animated(Controller(kAnyState));
  Animator* unscaled = Animated(Controller(kAnyState));
  unscaled->unscaled_time = true;
  scaled->Play("hurt");
  unscaled->Play("hurt");
  // The scale is global, so it is put back to 1 straight after the frames, before it can slow
  // anything else.
  Time::SetTimeScale(0.5f);
  Frames(10);
  Time::SetTimeScale(1);
  // Ten frames are 0.2 s of real time: half of that reaches the scaled animator, all of it the
  // unscaled one.
  EXPECT_NEAR(scaled->normalizedTime(), 0.1, 1e-5);
  EXPECT_NEAR(unscaled->normalizedTime(), 0.2, 1e-5);
}

}  // namespace
}  // namespace engine
