#pragma once
/// A single-line text entry. Clicking it, or the submit input while it is selected, starts editing: typed
/// text (SDL text input, handed over by UiSystem::HandleEvent) goes in at the caret, Backspace and Delete
/// remove a character, Left, Right, Home and End move the caret; Enter ends editing and keeps the text,
/// Escape ends it and restores the text from before; a click elsewhere ends it too. Every way of ending
/// runs on_end_edit. The text never grows past character_limit characters (0: no limit) and never holds
/// control characters, newlines or malformed UTF-8. The text component shows the text, the placeholder
/// shows while it is empty.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/data/EventHook.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Graphic;

class InputField : public Selectable {
 public:
  // ---- scene data
  std::string text;
  Ref<Text> text_component;
  Ref<Graphic> placeholder;
  int character_limit = 0;
  Color caret_color{0.96f, 0.93f, 0.86f, 1};
  EventHook on_value_changed;
  EventHook on_end_edit;

  /// Replaces the text (cut to the limit and cleaned like typed text); runs on_value_changed on a change.
  void SetText(const std::string& s);
  /// Starts editing (the event system selects the field); nothing when not interactable.
  void ActivateInputField();
  /// Ends editing, keeping the text, and runs on_end_edit. Nothing when not editing.
  void DeactivateInputField();
  bool isFocused() const { return focused_; }

  // ---- editing (typed input; code may call them too, whether or not the field is focused)
  /// Inserts text at the caret, dropping control characters and malformed bytes, up to the limit.
  void Insert(std::string_view utf8);
  void Backspace();
  void DeleteForward();
  /// Moves the caret by whole characters (negative: left).
  void MoveCaret(int characters);
  void MoveCaretToStart() { caret_ = 0; }
  void MoveCaretToEnd() { caret_ = text.size(); }
  /// Ends editing with the text from before it began.
  void Cancel();
  /// The caret's byte offset into text.
  size_t caretPosition() const { return caret_ > text.size() ? text.size() : caret_; }

  void OnSubmit() override { ActivateInputField(); }
  void OnPointerDown() override { ActivateInputField(); }

  void Start() override;
  void OnDisable() override;

  /// Shows the text and the placeholder as they are now.
  void Refresh();

 private:
  void Changed();
  void EndEdit();
  /// Inserts the clean part of s at the caret, up to the limit, without reporting; true if anything went in.
  bool InsertClean(std::string_view s);
  bool focused_ = false;
  size_t caret_ = 0;
  std::string text_before_edit_;
};

}  // namespace engine
