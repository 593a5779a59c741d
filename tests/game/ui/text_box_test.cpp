// The text box's typewriter: one code point per physics step, what each write operation pauses, shows and
// hides, the timed sequences, the typing sound and the real-time hiding of the box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/data/EventHook.h"
#include "engine/text/Utf8.h"
#include "tests/game/ui/UiRoomTest.h"

namespace game {
namespace {

using engine::Color;

class TextBoxTest : public UiRoomTest {};

TEST_F(TextBoxTest, WriteTextTypesOneCharacterPerStepWithThePlayerFrozenOnlyWhileTyping) {
  ui->t_box->SetActive(true);
  engine::Harness::SetAxis("Horizontal", 1);
  const float x0 = PlayerX();
  ui->WriteText("abcdefghij");
  // The first character comes with the call itself.
  EXPECT_TRUE(ui->is_writing);
  EXPECT_TRUE(gm->paused);
  EXPECT_EQ(BoxText(), "a");
  for (int step = 1; step <= 9; ++step) {
    StepFrames(1);
    EXPECT_EQ(BoxText(), std::string("abcdefghij").substr(0, static_cast<size_t>(step) + 1)) << step;
    EXPECT_TRUE(ui->is_writing) << step;
  }
  StepFrames(1);  // the tenth physics step after the call
  EXPECT_FALSE(ui->is_writing);
  EXPECT_FALSE(gm->paused);
  EXPECT_FLOAT_EQ(PlayerX(), x0) << "she must not move while the text types";
  StepFrames(3);
  EXPECT_GT(PlayerX(), x0 + 0.05f) << "she walks again once typing ends";
  EXPECT_TRUE(BoxShown()) << "the finished text stays until the caller hides it";
  EXPECT_EQ(BoxText(), "abcdefghij");
}

TEST_F(TextBoxTest, AnEmptyTextEndsWithinTheCall) {
  gm->paused = true;
  ui->WriteText("");
  EXPECT_FALSE(ui->is_writing);
  EXPECT_FALSE(gm->paused);
  EXPECT_EQ(BoxText(), "");
}

TEST_F(TextBoxTest, SpanishAndItalianLettersTypeAsOneCharacterEach) {
  const std::vector<std::string> texts = {"año", "perché", "¿Qué?", "¡Sí!", "MUÑEQUITA", "città", "\xF0\x9F\x8C\xB9!"};
  for (const std::string& s : texts) {
    const size_t n = engine::utf8::Count(s);
    ui->WriteText(s);
    size_t end = engine::utf8::Next(s, 0);
    EXPECT_EQ(BoxText(), s.substr(0, end)) << s;
    int steps = 0;
    while (ui->is_writing && steps < 50) {
      StepFrames(1);
      ++steps;
      if (ui->is_writing) {
        end = engine::utf8::Next(s, end);
        EXPECT_EQ(BoxText(), s.substr(0, end)) << s << " after " << steps << " steps";
      }
    }
    EXPECT_EQ(static_cast<size_t>(steps), n) << s;
    EXPECT_EQ(BoxText(), s);
  }
}

TEST_F(TextBoxTest, SingleTextOperationsFollowTheirPauseBoxAndColourRules) {
  const Color red{0.8f, 0.1f, 0.1f, 1};
  struct Case {
    const char* name;
    void (*write)(UI_Level&, const Color&);
    bool paused_before;
    bool paused_while;
    bool paused_after;
    bool own_colour;
  };
  const Case cases[] = {
      {"WriteText", [](UI_Level& u, const Color&) { u.WriteText("abc"); }, false, true, false, false},
      {"WriteText(col)", [](UI_Level& u, const Color& c) { u.WriteText("abc", c); }, false, true, false, true},
      {"WriteTextNon", [](UI_Level& u, const Color&) { u.WriteTextNon("abc"); }, true, false, false, false},
      {"WriteTextNonStop paused", [](UI_Level& u, const Color& c) { u.WriteTextNonStop("abc", c); }, true, true, true, true},
      {"WriteTextNonStop free", [](UI_Level& u, const Color& c) { u.WriteTextNonStop("abc", c); }, false, false, false, true},
  };
  for (const Case& c : cases) {
    ui->t_box->SetActive(false);
    ui->tmp_gui->text = "old";
    gm->paused = c.paused_before;
    c.write(*ui, red);
    EXPECT_EQ(gm->paused, c.paused_while) << c.name;
    EXPECT_TRUE(ui->is_writing) << c.name;
    EXPECT_EQ(BoxText(), "a") << c.name << ": typed from an empty text";
    EXPECT_EQ(ui->tmp_gui->color, c.own_colour ? red : ui->default_col) << c.name;
    StepFrames(3);
    EXPECT_FALSE(ui->is_writing) << c.name;
    EXPECT_EQ(gm->paused, c.paused_after) << c.name;
    EXPECT_FALSE(BoxShown()) << c.name << ": these never show the box themselves";
    EXPECT_EQ(BoxText(), "abc") << c.name;
  }
}

TEST_F(TextBoxTest, ATimedPhraseShowsTheBoxAndHidesItOnePointTwoSecondsAfterTyping) {
  const Color blue{0.2f, 0.4f, 0.9f, 1};
  gm->paused = true;
  ui->WriteSentences("Hola.", blue);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(ui->tmp_gui->color, blue);
  EXPECT_FALSE(ui->is_writing) << "the timed operations leave is_writing alone";
  StepFrames(5);
  EXPECT_EQ(BoxText(), "Hola.");
  StepSeconds(1.2 - 0.04);
  EXPECT_TRUE(BoxShown());
  StepFrames(3);
  EXPECT_FALSE(BoxShown());
  EXPECT_TRUE(gm->paused) << "a single timed phrase leaves the pause as it was";
}

// The timed texts wait in game time: at half speed a sentence stays twice as long on the real clock, and
// the typing, one character per physics step, is slowed the same way.
TEST_F(TextBoxTest, TimedTextsWaitInGameTimeUnderAHalfTimeScale) {
  struct Case {
    const char* name;
    double hold;  // game seconds the text stays once typed
    std::function<void(UI_Level&)> write;
  };
  const Case cases[] = {
      {"one phrase", 1.2, [](UI_Level& u) { u.WriteSentences(std::string("Hola.")); }},
      {"a sequence", 2.0, [](UI_Level& u) { u.WriteSentences(std::vector<std::string>{"Hola."}, 2.0f); }},
  };
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(0.5f);
    c.write(*ui);
    // The first character comes with the call, the other four with four physics steps: 0.08 s of game
    // time, 0.16 s of real time.
    StepSeconds(0.12);
    EXPECT_NE(BoxText(), "Hola.") << c.name << ": typed faster than game time";
    StepSeconds(0.06);
    ASSERT_EQ(BoxText(), "Hola.") << c.name;
    StepSeconds(c.hold * 2 - 0.06);  // just short of the hold, on the real clock
    EXPECT_TRUE(BoxShown()) << c.name << ": hidden after " << c.hold << " s of real time, not of game time";
    StepSeconds(0.1);
    EXPECT_FALSE(BoxShown()) << c.name;
    engine::Time::SetTimeScale(1);
  }
}

// Steps until the box text starts with that sentence's first character; returns the frames stepped.
int StepsUntilText(UiRoomTest& t, UI_Level* ui, const std::string& s, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (ui->tmp_gui->text == s) return i;
    engine::Harness::StepFrames(1);
  }
  return -1;
}

TEST_F(TextBoxTest, ASequenceTypesEachSentenceFromAnEmptyBoxAndReleasesThePlayerOnlyAtTheEnd) {
  const std::vector<std::string> list = {"Uno.", "Dos dos.", "Tres."};
  for (bool with_hook : {false, true}) {
    int hook_calls = 0;
    engine::EventHook hook;
    hook.AddListener([&] { ++hook_calls; });
    ui->t_box->SetActive(false);
    gm->paused = true;  // as a narration does before it starts
    if (with_hook) ui->WriteSentences(list, 2.0f, hook);
    else ui->WriteSentences(list, 2.0f);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(BoxText(), "U");
    for (size_t k = 0; k < list.size(); ++k) {
      const std::string& s = list[k];
      if (k > 0) {
        // The previous sentence stays 2 s; then this one starts from an empty box.
        const int gap = StepsUntilText(*this, ui, s.substr(0, 1), 200);
        EXPECT_NEAR(gap, 100, 1) << "sentence " << k;
        EXPECT_TRUE(BoxShown());
        EXPECT_TRUE(gm->paused) << "sentence " << k;
      }
      EXPECT_EQ(StepsUntilText(*this, ui, s, 50), static_cast<int>(s.size()) - 1) << "sentence " << k;
    }
    // 2 s after the third sentence: hidden, released, and only then the hook.
    StepSeconds(2.0 - 0.04);
    EXPECT_TRUE(BoxShown());
    EXPECT_TRUE(gm->paused);
    EXPECT_EQ(hook_calls, 0);
    StepFrames(3);
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(gm->paused);
    EXPECT_EQ(hook_calls, with_hook ? 1 : 0);
    StepFrames(5);
    EXPECT_EQ(hook_calls, with_hook ? 1 : 0);
  }
}

TEST_F(TextBoxTest, AnEmptySequenceEndsWithinTheCall) {
  int hook_calls = 0;
  engine::EventHook hook;
  hook.AddListener([&] { ++hook_calls; });
  ui->t_box->SetActive(true);
  gm->paused = true;
  ui->WriteSentences(std::vector<std::string>{}, 2.0f, hook);
  EXPECT_FALSE(BoxShown());
  EXPECT_FALSE(gm->paused);
  EXPECT_EQ(hook_calls, 1);
}

TEST_F(TextBoxTest, TheTypingSoundPlaysAgainOnlyOnceThePreviousPlayHasEnded) {
  // The typing sound lasts 0.1 s here: five physics steps.
  StopSounds();
  ui->WriteText("twenty characters...");
  EXPECT_TRUE(Playing(Sfx::typewriter));
  int restarts = 0;
  float last = SfxSource(Sfx::typewriter)->time();
  while (ui->is_writing) {
    StepFrames(1);
    const float now = SfxSource(Sfx::typewriter)->time();
    if (now < last) ++restarts;
    last = now;
  }
  // Restarted at every character it would be back at 0 each step (19 restarts); it plays about every 6.
  EXPECT_GE(restarts, 2);
  EXPECT_LE(restarts, 4);
}

TEST_F(TextBoxTest, DisableTextBoxHidesTheBoxAfterOneRealSecondWhileTypingGoesOn) {
  // Game time runs at half speed: the box still hides after one second of real time (50 frames), while
  // the typing, one character per physics step, has only got half way through its 50 steps.
  engine::Time::SetTimeScale(0.5f);
  const std::string long_text(80, 'x');
  ui->t_box->SetActive(true);
  ui->WriteTextNonStop(long_text, ui->default_col);
  ui->DisableTextBox();
  StepFrames(49);
  EXPECT_TRUE(BoxShown());
  StepFrames(1);
  EXPECT_FALSE(BoxShown());
  const size_t typed = BoxText().size();
  EXPECT_LT(typed, 40u);
  StepFrames(10);
  EXPECT_GT(BoxText().size(), typed) << "typing goes on into the hidden box";
  EXPECT_TRUE(ui->is_writing);
  engine::Time::SetTimeScale(1);
}

TEST_F(TextBoxTest, ASwitchedOffInterfaceRefusesTextRatherThanFreezingThePlayerForGood) {
  // Its typing routine could never run, so nothing would ever clear the pause it set.
  ui->SetEnabled(false);
  gm->paused = false;
  ui->WriteText("never typed");
  EXPECT_FALSE(gm->paused);
  EXPECT_FALSE(ui->is_writing);
  ui->SetEnabled(true);
}

// On a phone the on-screen action button always answers with its click, even where there is nothing to
// act on.
TEST_F(TextBoxTest, TheOnScreenActionButtonClicksEvenAwayFromEveryObject) {
  gm->plataforma = platform::android;
  LoadRoom();
  PlaceAt(0, -2);
  StepFrames(1);
  StopSounds();
  ui->action_button->Press();
  EXPECT_TRUE(Playing(Sfx::click));
  EXPECT_FALSE(BoxShown());
}

}  // namespace
}  // namespace game
