// The level interface's text box: the typewriter shared by every write operation, and the timings of each.
//
// A character is one code point of the UTF-8 text, so "ñ" or "è" types in one physics step like "n". Each
// routine keeps its own copy of the text; the caller's string may go away at once.
#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/text/Utf8.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/ui/UI_Level.h"

namespace game {

namespace {

constexpr double kPhraseHoldSeconds = 1.2;
constexpr double kDisableBoxSeconds = 1.0;

void ShowBox(UI_Level& ui, bool shown) {
  if (engine::GameObject* box = ui.t_box.get()) box->SetActive(shown);
}

// Empties the text, keeping room for what will be typed so the typing steps never allocate.
void ClearText(UI_Level& ui, size_t room) {
  if (engine::Text* t = ui.tmp_gui.get()) {
    t->text.clear();
    t->text.reserve(room);
  }
}

void SetColour(UI_Level& ui, const engine::Color& col) {
  if (engine::Text* t = ui.tmp_gui.get()) t->color = col;
}

// Appends the code point that starts at byte i (a malformed byte goes on its own) and sounds the typing;
// returns where the next one starts.
size_t TypeOne(UI_Level& ui, std::string_view s, size_t i) {
  size_t next = i;
  char32_t cp = 0;
  engine::utf8::Decode(s, next, cp);
  if (engine::Text* t = ui.tmp_gui.get()) t->text.append(s.data() + i, next - i);
  ui.TypingSound();
  return next;
}

// The end of a text lets go of the text box's own hold and of the room's switch, as it always has; a hold
// of the inventory is the inventory's to let go.
void ReleaseTextHold() {
  GameManager& gm = GM();
  gm.paused.Hold(PauseHold::text_box, false);
  gm.paused = false;
}

// Typing runs as a routine of this component; on a disabled interface it could never finish and would
// leave the player frozen, so the text is refused up front.
bool CanType(const UI_Level& ui, const char* what) {
  if (ui.isActiveAndEnabled()) return true;
  engine::Log::Error(std::string("UI_Level.") + what + ": the level interface is not active; text not shown");
  return false;
}

}  // namespace

// The routines that end by releasing the player keep count, so OnDestroy knows when a release was cut short.
//
// Each write is a new line of the box. Its typing and its timed close belong to that line alone: a line
// closed early (a press, leaving the area) and followed by another must not go on typing into the new one,
// nor close it before it is read when the old line's time runs out.
struct TextBoxRoutines {
  static uint64_t NewLine(UI_Level& ui) { return ++ui.line_; }
  static bool Current(const UI_Level& ui, uint64_t line) { return ui.line_ == line; }

  static engine::Routine TypeSingle(UI_Level* ui, std::string s, bool release_pause, uint64_t line) {
    ui->writing_line_ = line;
    if (release_pause) ++ui->pending_releases_;
    for (size_t i = 0; i < s.size() && Current(*ui, line);) {
      i = TypeOne(*ui, s, i);
      co_await engine::WaitForFixedUpdate();
    }
    if (ui->writing_line_ == line) ui->is_writing = false;
    if (release_pause) {
      --ui->pending_releases_;
      // Cut short by a newer line, the hold is left to that line's own end unless nothing else is due.
      if (Current(*ui, line) || ui->pending_releases_ == 0) ReleaseTextHold();
    }
  }

  static engine::Routine TypePhrase(UI_Level* ui, std::string s, uint64_t line) {
    for (size_t i = 0; i < s.size() && Current(*ui, line);) {
      i = TypeOne(*ui, s, i);
      co_await engine::WaitForFixedUpdate();
    }
    co_await engine::WaitForSeconds(kPhraseHoldSeconds);
    if (Current(*ui, line)) ShowBox(*ui, false);
  }

  static engine::Routine HideBoxAfterRealSecond(UI_Level* ui, uint64_t line) {
    co_await engine::WaitForSecondsRealtime(kDisableBoxSeconds);
    if (Current(*ui, line)) ShowBox(*ui, false);
  }

  static engine::Routine HideBoxAfterTypingAndRealSecond(UI_Level* ui, uint64_t line) {
    while (ui->is_writing && ui->writing_line_ == line) co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForSecondsRealtime(kDisableBoxSeconds);
    if (Current(*ui, line)) ShowBox(*ui, false);
  }

  static engine::Routine TypeSequence(UI_Level* ui, std::vector<std::string> list, float time_per_sentence,
                                      engine::EventHook evento) {
    ++ui->pending_releases_;
    size_t longest = 0;
    for (const std::string& s : list) longest = std::max(longest, s.size());
    for (const std::string& s : list) {
      ClearText(*ui, longest);
      ShowBox(*ui, true);
      for (size_t i = 0; i < s.size();) {
        i = TypeOne(*ui, s, i);
        co_await engine::WaitForFixedUpdate();
      }
      co_await engine::WaitForSeconds(time_per_sentence);
    }
    ShowBox(*ui, false);
    --ui->pending_releases_;
    ReleaseTextHold();
    evento.Invoke();
  }
};

void UI_Level::WriteText(const std::string& sentence) { WriteText(sentence, default_col); }

void UI_Level::WriteText(const std::string& sentence, engine::Color col) {
  if (!CanType(*this, "WriteText")) return;
  GM().paused.Hold(PauseHold::text_box, true);
  SetColour(*this, col);
  is_writing = true;
  ClearText(*this, sentence.size());
  StartRoutine(TextBoxRoutines::TypeSingle(this, sentence, true, TextBoxRoutines::NewLine(*this)));
}

void UI_Level::WriteTextNon(const std::string& sentence) {
  if (!CanType(*this, "WriteTextNon")) return;
  ReleaseTextHold();
  SetColour(*this, default_col);
  is_writing = true;
  ClearText(*this, sentence.size());
  StartRoutine(TextBoxRoutines::TypeSingle(this, sentence, true, TextBoxRoutines::NewLine(*this)));
}

void UI_Level::WriteTextNonStop(const std::string& sentence, engine::Color col) {
  if (!CanType(*this, "WriteTextNonStop")) return;
  SetColour(*this, col);
  is_writing = true;
  ClearText(*this, sentence.size());
  StartRoutine(TextBoxRoutines::TypeSingle(this, sentence, false, TextBoxRoutines::NewLine(*this)));
}

void UI_Level::WriteSentences(const std::string& phrase) { WriteSentences(phrase, default_col); }

void UI_Level::WriteSentences(const std::string& phrase, engine::Color col) {
  if (!CanType(*this, "WriteSentences")) return;
  ClearText(*this, phrase.size());
  SetColour(*this, col);
  ShowBox(*this, true);
  StartRoutine(TextBoxRoutines::TypePhrase(this, phrase, TextBoxRoutines::NewLine(*this)));
}

void UI_Level::WriteSentences(const std::vector<std::string>& current_list, float time_per_sentence) {
  WriteSentences(current_list, time_per_sentence, engine::EventHook{});
}

void UI_Level::WriteSentences(const std::vector<std::string>& current_list, float time_per_sentence,
                              const engine::EventHook& evento) {
  if (!CanType(*this, "WriteSentences")) return;
  SetColour(*this, default_col);
  // A hook's copy keeps only its configured calls; the routine must also run the caller's listeners.
  engine::EventHook hook(evento);
  hook.listeners = evento.listeners;
  TextBoxRoutines::NewLine(*this);
  StartRoutine(TextBoxRoutines::TypeSequence(this, current_list, time_per_sentence, std::move(hook)));
}

void UI_Level::DisableTextBox() {
  if (!isActiveAndEnabled()) {
    ShowBox(*this, false);
    return;
  }
  StartRoutine(TextBoxRoutines::HideBoxAfterRealSecond(this, line_));
}

void UI_Level::DisableTextBoxAfterTyping() {
  if (!isActiveAndEnabled()) {
    ShowBox(*this, false);
    return;
  }
  StartRoutine(TextBoxRoutines::HideBoxAfterTypingAndRealSecond(this, line_));
}

void UI_Level::OnDestroy() {
  if (GameManager::instance) {
    if (pending_releases_ > 0) ReleaseTextHold();
    // The panel goes with its room; so does its hold on her.
    if (holds_inventory_) GM().paused.Hold(PauseHold::inventory, false);
  }
  pending_releases_ = 0;
  holds_inventory_ = false;
}

void UI_Level::TypingSound() {
  Audio_manager* audio = Audio();
  if (audio && !audio->IsPlaying(Sfx::typewriter)) audio->Play(Sfx::typewriter);
}

void UI_Level::CallActionButtonSound() { PlaySfx(Sfx::click); }

}  // namespace game
