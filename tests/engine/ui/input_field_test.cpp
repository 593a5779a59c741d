// The single-line text entry: focus, typing through SDL text events, the character limit counted in
// characters, editing keys, ending and cancelling, and unsafe input kept out.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* box = MakeBox(canvas, "entry_hack", 100, 100, 400, 60);
    box->AddComponent<Image>();
    field = box->AddComponent<InputField>();
    GameObject* label = MakeBox(box, "Text", 10, 5, 380, 50);
    shown = label->AddComponent<Text>();
    GameObject* hint = MakeBox(box, "Placeholder", 10, 5, 380, 50);
    placeholder = hint->AddComponent<Text>();
    placeholder->text = "scene number";
    field->text_component = shown;
    field->placeholder = placeholder;
    field->on_end_edit.AddListener([this] { ++end_edits; });
    field->on_value_changed.AddListener([this] { ++changes; });
    other = MakeButton(canvas, "Other", 100, 300);
    other->on_click.AddListener([this] { ++other_clicks; });
    Step();
  }
  void ClickField() {
    MouseButton(true, 200, 130);
    MouseButton(false, 200, 130);
    Step();
  }

  GameObject* canvas = nullptr;
  EventSystem* es = nullptr;
  InputField* field = nullptr;
  Text* shown = nullptr;
  Text* placeholder = nullptr;
  Button* other = nullptr;
  int end_edits = 0, changes = 0, other_clicks = 0;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretAndEnterEndsTheEdit) {
  EXPECT_TRUE(placeholder->enabled());
  ClickField();
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(es->currentSelectedGameObject(), field->gameObject());

  Type("1");
  Type("2");
  Type("4");
  Key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Type("3");
  Key(SDL_SCANCODE_END, SDLK_END);
  Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  Key(SDL_SCANCODE_HOME, SDLK_HOME);
  Key(SDL_SCANCODE_DELETE, SDLK_DELETE);
  Type(" 1");
  EXPECT_EQ(field->text, " 123");
  EXPECT_EQ(changes, 7);
  Step();
  EXPECT_EQ(shown->text, " 123");
  EXPECT_FALSE(placeholder->enabled());

  // Enter ends the edit and keeps the text; the same key is the submit input, which must not reopen it.
  Input::SetButtonInjected("AButton", true);
  Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(end_edits, 1);
  Input::SetButtonInjected("AButton", false);
  Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text, " 123");

  // Submit while it is selected opens it again; typed text goes nowhere while it is closed.
  Input::SetButtonInjected("AButton", true);
  Step();
  Input::SetButtonInjected("AButton", false);
  Step();
  EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndAClickElsewhereEndsTheEdit) {
  field->SetText("7");
  EXPECT_EQ(changes, 1);
  field->SetText("7");
  EXPECT_EQ(changes, 1);
  ClickField();
  Type("89");
  EXPECT_EQ(field->text, "789");
  Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_EQ(field->text, "7");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(end_edits, 1);
  Type("5");
  EXPECT_EQ(field->text, "7");

  ClickField();
  Type("5");
  MouseButton(true, 150, 320);
  MouseButton(false, 150, 320);
  Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text, "75");
  EXPECT_EQ(end_edits, 2);
  EXPECT_EQ(other_clicks, 1);
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndUnsafeInputIsDropped) {
  field->character_limit = 5;
  ClickField();
  Type("¿Qué");         // four characters in six bytes
  Type("ñoño");         // only one more fits
  EXPECT_EQ(field->text, "¿Quéñ");
  Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  EXPECT_EQ(field->text, "¿Qu");  // whole characters go, never half of one
  Key(SDL_SCANCODE_HOME, SDLK_HOME);
  Key(SDL_SCANCODE_DELETE, SDLK_DELETE);
  EXPECT_EQ(field->text, "Qu");

  // Control characters, newlines and malformed UTF-8 never get in (code may call Insert directly).
  field->character_limit = 0;
  Key(SDL_SCANCODE_END, SDLK_END);
  field->Insert(std::string("a\nb\tc\x01") + "\xC3" + "d" + "\xED\xA0\x80" + "e" + "\xF0\x9F");
  EXPECT_EQ(field->text, "Quabcde");
  field->SetText("x\ry");
  EXPECT_EQ(field->text, "xy");
}

TEST_F(InputFieldTest, NavigationAndSubmitWaitWhileTyping) {
  ClickField();
  // A space is the submit key and an arrow a navigation key; while typing they are only text and caret.
  Input::SetButtonInjected("AButton", true);
  Input::SetAxisOverride("Vertical", -1);
  Type(" ");
  Step();
  Input::SetButtonInjected("AButton", false);
  Input::SetAxisOverride("Vertical", 0);
  Step();
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->text, " ");
  EXPECT_EQ(es->currentSelectedGameObject(), field->gameObject());
  EXPECT_EQ(other_clicks, 0);

  // Not interactable: clicks do not open it.
  Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  field->interactable = false;
  ClickField();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, TheCaretBlinksAfterTheTextBeforeIt) {
  ClickField();
  Type("12");
  Key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  const float before_caret = shown->MeasureWidth("1");
  int shown_frames = 0, hidden_frames = 0;
  for (int frame = 0; frame < 50; ++frame) {  // one second of real time
    Step();
    RecordingPainter painter;
    Ui().Draw(painter);
    const RecordingPainter::Call* caret = nullptr;
    const RecordingPainter::Call* background = nullptr;
    for (const auto& c : painter.calls) {
      if (c.kind == RecordingPainter::Call::Fill && c.color == field->caret_color) caret = &c;
      if (c.kind == RecordingPainter::Call::Fill && c.rect == Rect{100, 100, 400, 60}) background = &c;
    }
    if (!caret) {
      ++hidden_frames;
      continue;
    }
    ++shown_frames;
    EXPECT_NEAR(caret->rect.x, 110 + before_caret, 0.5f);  // the text's rect starts at 110
    EXPECT_NEAR(caret->rect.h, shown->LineHeight(), 0.5f);
    EXPECT_LT(background, caret);  // over the field
  }
  EXPECT_GT(shown_frames, 15);
  EXPECT_GT(hidden_frames, 15);
  Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  RecordingPainter painter;
  Ui().Draw(painter);
  for (const auto& c : painter.calls) EXPECT_FALSE(c.kind == RecordingPainter::Call::Fill && c.color == field->caret_color);
}

}  // namespace
}  // namespace engine::ui_test
