/*
 * Edits a UTF-8 string through a caret kept as a byte offset, stepping by whole characters. Typed
 * and assigned text both pass through InsertClean, which filters and limits it; edits that alter
 * the text then go to Changed, which updates the display before running the handlers.
 * ActivateInputField saves the text that Cancel restores, and the ways out of editing meet in
 * EndEdit.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include "engine/data/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/text/Utf8.h"

namespace engine {

PORCELAIN_COMPONENT_BASE(InputField, Selectable) {
  t.Field("text", &InputField::text, "the text typed so far");
  t.Field("text_component", &InputField::text_component, "the Text that shows the typed text");
  t.Field("placeholder", &InputField::placeholder, "shown while the field is empty");
  t.Field("character_limit", &InputField::character_limit, "the most characters that may be typed; 0 = no limit");
  t.Field("caret_color", &InputField::caret_color, "colour of the blinking caret");
  t.Field("on_value_changed", &InputField::on_value_changed, "calls run whenever the text changes");
  t.Field("on_end_edit", &InputField::on_end_edit, "calls run when editing ends");
  t.Method("SetText", &InputField::SetText);
  t.Method("ActivateInputField", &InputField::ActivateInputField);
  t.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

void InputField::Start() { Refresh(); }

void InputField::Refresh() {
  if (Text* t = text_component.get()) {
    if (t->text != text) t->text = text;
  }
  if (Graphic* p = placeholder.get()) {
    // The two sides are equal exactly when the placeholder is in the wrong state: on while there
    // is text, or off while there is none.
    if (p->enabled() == !text.empty()) p->SetEnabled(text.empty());
  }
}

void InputField::Changed() {
  Refresh();
  on_value_changed.Invoke();
}

void InputField::SetText(const std::string& s) {
  const std::string before = text;
  text.clear();
  caret_ = 0;
  InsertClean(s);
  caret_ = text.size();
  // Compared after cleaning, so setting "a\nb" over "ab" drops the newline and reports no change.
  if (text != before) {
    Changed();
  } else {
    Refresh();
  }
}

// With limit 5 and "abc" in the field, inserting "xyz" at the end takes x and y, drops z and
// leaves the caret at 5. The limit counts characters, while the caret and offsets count bytes.
bool InputField::InsertClean(std::string_view s) {
  const size_t limit = character_limit > 0 ? static_cast<size_t>(character_limit) : SIZE_MAX;
  size_t count = utf8::Count(text);
  const size_t at = caretPosition();
  size_t inserted = 0;
  for (size_t i = 0; i < s.size() && count < limit;) {
    const size_t from = i;
    char32_t cp;
    // The loop has no step of its own: it relies on Decode moving i on, past malformed bytes too.
    if (!utf8::Decode(s, i, cp)) continue;
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) continue;
    text.insert(at + inserted, s.substr(from, i - from));
    inserted += i - from;
    ++count;
  }
  caret_ = at + inserted;
  return inserted > 0;
}

void InputField::Insert(std::string_view s) {
  if (InsertClean(s)) Changed();
}

void InputField::Backspace() {
  const size_t at = caretPosition();
  if (at == 0) return;
  const size_t from = utf8::Prev(text, at);
  text.erase(from, at - from);
  caret_ = from;
  Changed();
}

void InputField::DeleteForward() {
  const size_t at = caretPosition();
  if (at >= text.size()) return;
  const size_t to = utf8::Next(text, at);
  text.erase(at, to - at);
  caret_ = at;
  Changed();
}

void InputField::MoveCaret(int n) {
  size_t at = caretPosition();
  for (; n > 0 && at < text.size(); --n) at = utf8::Next(text, at);
  for (; n < 0 && at > 0; ++n) at = utf8::Prev(text, at);
  caret_ = at;
}

void InputField::ActivateInputField() {
  // Stopping when already focused keeps a second click from overwriting text_before_edit_ with
  // half-edited text.
  if (!IsInteractable() || focused_) return;
  Select();
  focused_ = true;
  text_before_edit_ = text;
  caret_ = text.size();
  UiSystem::Get().SetFocusedField(this);
  SDL_StartTextInput();
}

void InputField::EndEdit() {
  // Cleared before the handlers run, so a DeactivateInputField call from on_end_edit does nothing.
  focused_ = false;
  UiSystem::Get().ClearFocusedField(this);
  SDL_StopTextInput();
  Refresh();
  on_end_edit.Invoke();
}

void InputField::DeactivateInputField() {
  if (focused_) EndEdit();
}

void InputField::Cancel() {
  if (!focused_) return;
  if (text != text_before_edit_) {
    text = text_before_edit_;
    caret_ = text.size();
    // The restored text is reported first, so on_value_changed runs before on_end_edit.
    Changed();
  }
  EndEdit();
}

void InputField::OnDisable() {
  if (focused_) EndEdit();
  Selectable::OnDisable();
}

}  // namespace engine
