// Narrations that play on walking into an area (once per saved game, or once per visit), and the fixed
// interface labels in the current language or the platform's play prompt.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/TextChanger.h"
#include "game/ui/TriggerTextActivator.h"
#include "tests/game/ui/UiRoomTest.h"

namespace game {
namespace {

class NarrationTest : public UiRoomTest {
 protected:
  void Walk(float x, float y) {
    PlaceAt(x, y);
    StepFrames(1);
  }
};

TEST_F(NarrationTest, AnOnlyOneNarrationIsHeardOncePerSavedGameEvenWhenLeftHalfWay) {
  gm->language_ = Language::english;
  ASSERT_FALSE(gm->Flag(ProgressFlag::narration_parlour));
  Walk(4, 0);
  EXPECT_TRUE(gm->Flag(ProgressFlag::narration_parlour)) << "marked as heard at once, before it has played";
  EXPECT_TRUE(gm->paused);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(BoxText(), "O");
  auto* narration = Get<TriggerTextActivator>("Narration");
  EXPECT_EQ(narration->current_list, (std::vector<std::string>{"One.", "Two."}));

  // She leaves the room half way (a restart): the new visit neither replays it nor starts frozen.
  StepFrames(10);
  LoadRoom();
  EXPECT_FALSE(gm->paused) << "the cut-short narration's release happens when its room goes";
  EXPECT_FALSE(Find("Narration")->activeSelf());
  Walk(4, 0);
  StepFrames(2);
  EXPECT_FALSE(BoxShown());
  EXPECT_FALSE(gm->paused);
}

TEST_F(NarrationTest, ANarrationPlaysToTheEndAndReleasesThePlayer) {
  gm->language_ = Language::italian;
  Walk(4, 0);
  StepSeconds(0.1 + 0.5 + 0.1 + 0.5 - 0.1);
  EXPECT_TRUE(gm->paused);
  EXPECT_EQ(BoxText(), "Due.");
  StepSeconds(0.2);
  EXPECT_FALSE(gm->paused);
  EXPECT_FALSE(BoxShown());
}

TEST_F(NarrationTest, WithoutOnlyOneANarrationPlaysOncePerVisit) {
  gm->language_ = Language::spanish;
  Walk(4, -3);
  EXPECT_EQ(BoxText(), "O");
  StepSeconds(1.0);
  EXPECT_FALSE(gm->paused);
  EXPECT_FALSE(gm->Flag(ProgressFlag::narration_tea_salon));

  // Out and in again in the same visit: silent.
  Walk(0, -3);
  Walk(4, -3);
  StepFrames(2);
  EXPECT_FALSE(BoxShown());
  EXPECT_FALSE(gm->paused);

  // The next visit plays it again.
  LoadRoom();
  Walk(4, -3);
  EXPECT_TRUE(BoxShown());
  EXPECT_TRUE(gm->paused);
}

// A label object made inactive, so the component's creation comes when the test switches it on.
engine::Text* MakeLabel(const char* start_text) {
  engine::GameObject* go = engine::GameObject::Create("Label");
  go->SetActive(false);
  engine::Text* t = go->AddComponent<engine::Text>();
  t->text = start_text;
  return t;
}

template <class Changer>
std::string Shown(const char* start_text) {
  engine::Text* t = MakeLabel(start_text);
  auto* c = t->gameObject()->AddComponent<Changer>();
  c->phrase = "Jugar";
  c->phrase_english = "Play";
  c->phrase_italian = "Gioca";
  t->gameObject()->SetActive(true);
  return t->text;
}

TEST_F(NarrationTest, TextChangerShowsTheLabelInTheCurrentLanguage) {
  const struct {
    Language lang;
    const char* text;
  } cases[] = {{Language::spanish, "Jugar"}, {Language::english, "Play"}, {Language::italian, "Gioca"},
               {static_cast<Language>(5), ""}};  // no version: no text, not the data's placeholder
  for (const auto& c : cases) {
    gm->language_ = c.lang;
    EXPECT_EQ(Shown<TextChanger>("as in the data"), c.text);
  }
}

TEST_F(NarrationTest, TextChangerPCShowsThePlayPromptOfThePlatform) {
  const struct {
    platform p;
    bool controller;
    Language lang;
    const char* text;
  } cases[] = {
      {platform::windows, true, Language::spanish, "Press Button A to Play"},
      {platform::windows, true, Language::italian, "Press Button A to Play"},
      {platform::windows, false, Language::spanish, "Press Space to Play"},
      {platform::windows, false, Language::english, "Press Space to Play"},
      {platform::android, false, Language::italian, "Gioca"},
      {platform::android, true, Language::spanish, "Jugar"},
      {platform::ios, false, Language::english, "as in the data"},
      {platform::mac, true, Language::english, "Press Button A to Play"},
      {platform::mac, false, Language::italian, "Press Space to Play"},
  };
  for (const auto& c : cases) {
    gm->plataforma = c.p;
    gm->controllers_connected = c.controller;
    gm->language_ = c.lang;
    EXPECT_EQ(Shown<TextChanger_PC>("as in the data"), c.text) << static_cast<int>(c.p) << " " << c.controller;
  }
}

}  // namespace
}  // namespace game
