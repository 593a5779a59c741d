/*
 * Shows the game's actions with the inputs bound to them and lets the player replace, clear or
 * reset those inputs. Build makes one row per action, and Refresh redraws the whole board from
 * mode_, the choosing state and the live bindings. A slot's click takes the state from idle to
 * choosing; Choose waits there for an input, a cancel or the time limit, and Apply or a cancel
 * moves on to letting_go. Update returns to idle through EndChoosing once no bound control is
 * held. Navigation events are off from the click until EndChoosing puts them back.
 */
#include "game/ui/controls/ControlsBoard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/ui/controls/KeyNames.h"

namespace game {

PORCELAIN_RECORD(ControlsPhrase) {
  r.Field("phrase", &ControlsPhrase::phrase);
  r.Field("phrase_english", &ControlsPhrase::phrase_english);
  r.Field("phrase_italian", &ControlsPhrase::phrase_italian);
}

PORCELAIN_RECORD(ControlsAction) {
  r.Field("action", &ControlsAction::action, "a button or an axis of data/input.json");
  r.Field("direction", &ControlsAction::direction, "0 for a button; -1 or +1 for that half of an axis");
  r.Field("phrase", &ControlsAction::phrase);
  r.Field("phrase_english", &ControlsAction::phrase_english);
  r.Field("phrase_italian", &ControlsAction::phrase_italian);
}

PORCELAIN_COMPONENT(ControlsBoard) {
  t.Field("actions", &ControlsBoard::actions, "one row each, top to bottom");
  t.Field("row_template", &ControlsBoard::row_template, "a row: a Label and the buttons Slot0 and Slot1");
  t.Field("rows", &ControlsBoard::rows, "where the rows go");
  t.Field("row_height", &ControlsBoard::row_height, "reference pixels from one row to the next");
  t.Field("title", &ControlsBoard::title);
  t.Field("note", &ControlsBoard::note, "under the title: what cannot be changed");
  t.Field("status", &ControlsBoard::status, "the prompt, what a press did, why it was refused");
  t.Field("defaults_button", &ControlsBoard::defaults_button);
  t.Field("back_button", &ControlsBoard::back_button);
  t.Field("touch_controls", &ControlsBoard::touch_controls, "shown on phones in place of the rows");
  t.Field("covers", &ControlsBoard::covers, "hidden while the board shows (the options board)");
  t.Field("return_to", &ControlsBoard::return_to, "selected again when the board closes");
  t.Field("choose_seconds", &ControlsBoard::choose_seconds, "real seconds a slot waits for its key");
  t.Field("title_keyboard", &ControlsBoard::title_keyboard);
  t.Field("title_controller", &ControlsBoard::title_controller);
  t.Field("title_touch", &ControlsBoard::title_touch);
  t.Field("note_keyboard", &ControlsBoard::note_keyboard);
  t.Field("note_controller", &ControlsBoard::note_controller);
  t.Field("hint_key", &ControlsBoard::hint_key);
  t.Field("hint_button", &ControlsBoard::hint_button);
  t.Field("prompt_key", &ControlsBoard::prompt_key, "waiting for a key; {action}");
  t.Field("prompt_button", &ControlsBoard::prompt_button, "waiting for a pad button; {action}");
  t.Field("changed", &ControlsBoard::changed, "{action} now has {input}");
  t.Field("cleared", &ControlsBoard::cleared, "{input} taken away from {action}");
  t.Field("unchanged", &ControlsBoard::unchanged, "{action} already has {input}");
  t.Field("cancelled", &ControlsBoard::cancelled);
  t.Field("taken_key", &ControlsBoard::taken_key, "refused: {input} already does {other}");
  t.Field("taken_button", &ControlsBoard::taken_button, "refused: {input} already does {other}");
  t.Field("last_key", &ControlsBoard::last_key, "refused: {action} would have no key");
  t.Field("last_button", &ControlsBoard::last_button, "refused: {action} would have no pad button");
  t.Field("reserved", &ControlsBoard::reserved, "refused: {input} is the fullscreen key");
  t.Field("defaults_back", &ControlsBoard::defaults_back);
  t.Field("unreadable", &ControlsBoard::unreadable, "the saved controls could not be read");
  t.Field("not_kept", &ControlsBoard::not_kept, "a change that could not be written beside the save");
  t.Method("Open", &ControlsBoard::Open);
  t.Method("Close", &ControlsBoard::Close);
  t.Method("ResetToDefaults", &ControlsBoard::ResetToDefaults);
}

namespace {

// The keys that steer the choosing itself, never bound by it.
constexpr const char* kCancelKey = "Escape";
constexpr const char* kClearKey = "Backspace";
constexpr const char* kCancelPad = "start";
constexpr const char* kClearPad = "back";

// Raised in OnEnable and lowered in OnDisable, so it follows the boards' active state however they
// are shown or hidden. Busy reads it.
int g_boards_shown = 0;

// The search goes on after the inserted text, so a replacement that contains the placeholder is
// not expanded again. Putting "A" for "{input}" at position 3 resumes the search at 4. The
// placeholder must not be empty: an empty one matches everywhere and the loop would not end.
void Replace(std::string& s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

engine::Text* ChildText(engine::GameObject* go, const char* name) {
  if (!go) return nullptr;
  engine::Transform* t = go->transform().Find(name);
  return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// Stays true for the rest of the frame in which Close ran, although the count has already dropped,
// so code that asks later in that frame does not take the closing press for its own.
bool ControlsBoard::Busy() { return g_boards_shown > 0 || closed_frame_ == engine::Time::frameCount(); }

bool ControlsBoard::IsOpen() const { return gameObject()->activeSelf(); }

// Gives the mode the board should have now without storing it; Open and Update do that. With no
// GameManager the platform counts as desktop. After a click the current mode_ comes back, so
// opening the board with the pointer keeps the mode it last had.
ControlsBoard::Mode ControlsBoard::CurrentMode() const {
  if (GameManager::instance && !IsDesktop(GM().plataforma)) return Mode::touch;
  switch (engine::Input::deviceInUse()) {
    case engine::InputDevice::keyboard: return Mode::keyboard;
    case engine::InputDevice::controller: return Mode::controller;
    case engine::InputDevice::pointer: break;
  }
  // A click changes nothing: she still plays with what she played with.
  return mode_;
}

// Follows mode_ and not the device in use. Update changes mode_ only while idle, so the kind of
// input being chosen cannot switch halfway through a choice.
engine::BindKind ControlsBoard::Kind() const {
  return mode_ == Mode::controller ? engine::BindKind::controller_button : engine::BindKind::key;
}

void ControlsBoard::Start() { Build(); }

// Called by both Open and Start, whichever comes first, and does its work once. The flag is set
// before the check, so a board without a template or a parent logs its error one time and stays
// without rows.
void ControlsBoard::Build() {
  if (built_) return;
  built_ = true;
  engine::GameObject* tmpl = row_template.get();
  engine::GameObject* parent = rows.get();
  if (!tmpl || !parent) {
    engine::Log::Error("ControlsBoard on '" + gameObject()->name() + "': no row_template or rows to build the rows in");
    return;
  }
  // Switched off before it is copied: the template does not show among the rows, and each copy is
  // switched on only after its text, place and listeners are set.
  tmpl->SetActive(false);
  for (size_t i = 0; i < actions.size(); ++i) {
    engine::GameObject* row = engine::Instantiate(*tmpl, &parent->transform());
    // The sign in the name tells apart the two rows of one axis, which share the same action name.
    row->SetName(tmpl->name() + " " + actions[i].action + (actions[i].direction < 0 ? "-" : actions[i].direction > 0 ? "+" : ""));
    // Row i is shifted by i times row_height from the template's own place: with a row_height of
    // 40 the offsets are 0, 40 and 80.
    if (auto* layout = row->GetComponent<engine::RectLayout>())
      layout->anchored_position.y += row_height * static_cast<float>(i);
    if (engine::Text* label = ChildText(row, "Label"))
      label->SetText(InLanguage(actions[i].phrase, actions[i].phrase_english, actions[i].phrase_italian));
    Row r;
    for (int s = 0; s < 2; ++s) {
      engine::Transform* slot = row->transform().Find(s == 0 ? "Slot0" : "Slot1");
      engine::Button* button = slot ? slot->gameObject()->GetComponent<engine::Button>() : nullptr;
      if (!button) {
        engine::Log::Error("ControlsBoard on '" + gameObject()->name() + "': the row template has no button Slot" +
                           std::to_string(s));
        // The row is still added with this slot left empty; Refresh passes over a slot that has no
        // label.
        continue;
      }
      const int row_index = static_cast<int>(i);
      // The listener keeps the row's index, which is the same in rows_ and actions. It also keeps
      // this board's address, so the board must still exist whenever the button can be clicked.
      button->on_click.AddListener([this, row_index, s] { ChooseSlot(row_index, s); });
      r.slots[s] = slot->gameObject();
      r.slot_labels[s] = ChildText(slot->gameObject(), "Label");
    }
    row->SetActive(true);
    // One entry for each action, even when a slot is missing: Refresh and Choose use the same
    // index for rows_ and actions, so skipping a row here would show and bind the wrong action.
    rows_.push_back(std::move(r));
  }
}

// Name and direction must both match, since the two halves of an axis differ only in direction. An
// action with no row on the board, which a refusal may name, falls back to its name in the
// bindings.
std::string ControlsBoard::ActionName(const engine::InputAction& a) const {
  for (const ControlsAction& c : actions)
    if (c.action == a.name && c.direction == a.direction) return InLanguage(c.phrase, c.phrase_english, c.phrase_italian);
  return a.name;
}

std::string ControlsBoard::InputName(int code) const {
  return Kind() == engine::BindKind::key ? KeyLabel(code) : PadButtonLabel(code);
}

void ControlsBoard::Say(const ControlsPhrase& p, const std::string& action, const std::string& input,
                        const std::string& other) {
  engine::Text* t = status.get();
  if (!t) return;
  std::string s = InLanguage(p.phrase, p.phrase_english, p.phrase_italian);
  Replace(s, "{action}", action);
  Replace(s, "{input}", input);
  Replace(s, "{other}", other);
  t->SetText(s);
}

void ControlsBoard::Refresh() {
  const bool touch = mode_ == Mode::touch;
  const ControlsPhrase& heading = touch ? title_touch : mode_ == Mode::controller ? title_controller : title_keyboard;
  if (engine::Text* t = title.get()) t->SetText(InLanguage(heading.phrase, heading.phrase_english, heading.phrase_italian));
  if (engine::Text* t = note.get()) {
    const ControlsPhrase& n = mode_ == Mode::controller ? note_controller : note_keyboard;
    t->SetText(touch ? std::string() : InLanguage(n.phrase, n.phrase_english, n.phrase_italian));
  }
  if (engine::GameObject* go = rows.get()) go->SetActive(!touch);
  if (engine::GameObject* go = defaults_button.get()) go->SetActive(!touch);
  // Without Default controls beside it, Back stands alone in the middle.
  if (engine::GameObject* go = back_button.get()) {
    if (auto* layout = go->GetComponent<engine::RectLayout>()) {
      // The button's own x is stored once, on the first touch refresh. Placed at 120, it is saved
      // as 120 and moved to 0; later touch refreshes do not store that 0, and a return to keyboard
      // or controller puts it back at 120.
      if (touch && back_x_ == kUnplaced) back_x_ = layout->anchored_position.x;
      if (back_x_ != kUnplaced) layout->anchored_position.x = touch ? 0.0f : back_x_;
    }
  }
  if (engine::GameObject* go = touch_controls.get()) go->SetActive(touch);
  const engine::InputBindings& b = engine::InputSystem::bindings();
  for (size_t i = 0; i < rows_.size() && i < actions.size(); ++i) {
    // Null when the bindings have no list for this action and kind; both slots then show a dash. A
    // list with one code fills the first slot and leaves the dash in the second.
    const std::vector<int>* codes = engine::CodesOf(b, {actions[i].action, actions[i].direction}, Kind());
    for (int s = 0; s < 2; ++s) {
      engine::Text* label = rows_[i].slot_labels[s].get();
      if (!label) continue;
      // True only in the choosing state, so the slot shows its binding again as soon as the state
      // is letting_go, before the key is released.
      const bool choosing_here = state_ == State::choosing && row_ == static_cast<int>(i) && slot_ == s;
      if (choosing_here) label->SetText("…");
      else if (codes && static_cast<size_t>(s) < codes->size()) label->SetText(InputName((*codes)[static_cast<size_t>(s)]));
      else label->SetText("—");
    }
  }
}

// Build runs here because the board may be opened before its Start. The mode is settled before
// Refresh and the hint, which both depend on it.
void ControlsBoard::Open() {
  Build();
  PlaySfx(Sfx::panel);
  for (const auto& c : covers)
    if (engine::GameObject* go = c.get()) go->SetActive(false);
  gameObject()->SetActive(true);
  mode_ = CurrentMode();
  state_ = State::idle;
  Refresh();
  const ControlsPhrase& hint = mode_ == Mode::controller ? hint_button : hint_key;
  // An unreadable controls file takes the place of the usual hint, in touch mode too.
  if (engine::InputSystem::playerBindingsStatus() == engine::PlayerBindingsStatus::unreadable) Say(unreadable);
  else if (mode_ == Mode::touch) Say({});
  else Say(hint);
  engine::EventSystem* es = engine::EventSystem::current();
  // On touch the rows are hidden, and without a template there are none, so Back is selected
  // instead of the first slot.
  engine::GameObject* first = mode_ == Mode::touch || rows_.empty() ? back_button.get() : rows_[0].slots[0].get();
  if (es) es->SetSelectedGameObject(first);
}

// A choice in progress is ended first, which gives navigation back before the board goes. The
// frame is noted before the object is deactivated, and return_to is selected last, once the
// covered objects are active again.
void ControlsBoard::Close() {
  if (!IsOpen()) return;
  if (state_ != State::idle) EndChoosing();
  PlaySfx(Sfx::panel);
  closed_frame_ = engine::Time::frameCount();
  gameObject()->SetActive(false);
  for (const auto& c : covers)
    if (engine::GameObject* go = c.get()) go->SetActive(true);
  if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(return_to.get());
}

void ControlsBoard::ResetToDefaults() {
  if (state_ != State::idle) return;
  PlaySfx(Sfx::click);
  // The defaults take effect at once; if saving then fails they stay in force and the status says
  // they were not kept.
  engine::InputSystem::ChangeBindings(engine::InputSystem::defaultBindings());
  const bool kept = engine::InputSystem::SavePlayerBindings();
  Refresh();
  Say(kept ? defaults_back : not_kept);
}

void ControlsBoard::ChooseSlot(int row, int slot) {
  // The idle check also protects navigation_was_: a second call during a choice would store the
  // false set by the first one, and EndChoosing would then leave navigation off.
  if (state_ != State::idle || mode_ == Mode::touch || row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  PlaySfx(Sfx::click);
  state_ = State::choosing;
  row_ = row;
  slot_ = slot;
  chose_frame_ = engine::Time::frameCount();
  chose_at_ = engine::Time::realtimeSinceStartup();
  if (engine::EventSystem* es = engine::EventSystem::current()) {
    // With navigation events off, the key being chosen does not also move the selection or press a
    // button. The earlier value is stored because it need not have been true.
    navigation_was_ = es->send_navigation_events;
    es->send_navigation_events = false;
  }
  Refresh();
  const ControlsAction& a = actions[static_cast<size_t>(row)];
  Say(mode_ == Mode::controller ? prompt_button : prompt_key, ActionName({a.action, a.direction}));
}

void ControlsBoard::Update() {
  switch (state_) {
    case State::idle: {
      // Read only while idle, so an input bound to these buttons can be pressed for a slot without
      // closing the board.
      if (engine::Input::GetButtonDown("XButton") || engine::Input::GetButtonDown("StartButton")) {
        Close();
        return;
      }
      const Mode now = CurrentMode();
      if (now != mode_) {
        mode_ = now;
        Refresh();
        Say(mode_ == Mode::controller ? hint_button : mode_ == Mode::keyboard ? hint_key : ControlsPhrase{});
      }
      return;
    }
    case State::choosing: Choose(); return;
    case State::letting_go:
      // The key that ended the choosing may be bound now: its press must not act once the board listens again.
      if (!AnythingHeld()) EndChoosing();
      return;
  }
}

void ControlsBoard::Choose() {
  // The press that chose the slot is not its new key.
  if (engine::Time::frameCount() == chose_frame_) return;
  const engine::BindKind kind = Kind();
  // Both devices are read whatever the kind, so Escape or the controller's start cancels in either
  // mode. Other presses count only when they come from the kind being bound.
  const int key = engine::Input::pressedKey();
  const int pad = engine::Input::pressedControllerButton();
  const int code = kind == engine::BindKind::key ? key : pad;
  const bool cancel = key == engine::CodeFromName(engine::BindKind::key, kCancelKey) ||
                      pad == engine::CodeFromName(engine::BindKind::controller_button, kCancelPad);
  bool clicked = false;
  for (const engine::Pointer& p : engine::Input::pointers()) clicked = clicked || p.pressed;
  // Measured in real time, so the wait also runs out while the game's own time stands still.
  const bool late = engine::Time::realtimeSinceStartup() - chose_at_ > choose_seconds;
  const ControlsAction& row = actions[static_cast<size_t>(row_)];
  const engine::InputAction action{row.action, row.direction};
  // Tested before the binding code, so a cancelling press is never bound. Nothing has been changed
  // by then, and the slot goes back to showing what it had.
  if (cancel || clicked || late) {
    PlaySfx(Sfx::click);
    state_ = State::letting_go;
    Refresh();
    Say(cancelled);
    return;
  }
  // No press of the wanted kind in this frame; the choice stays open.
  if (code < 0) return;
  // A copy: Unbind and Rebind work on it, and the live bindings change only if Apply accepts the
  // result.
  engine::InputBindings b = engine::InputSystem::bindings();
  const bool clear = code == engine::CodeFromName(kind, kind == engine::BindKind::key ? kClearKey : kClearPad);
  const std::vector<int>* codes = engine::CodesOf(b, action, kind);
  // Read before the edit below, because codes points into the copy about to change and a cleared
  // input must still be named afterwards. With one code in the list, slot 0 gives that code and
  // slot 1 gives -1, which later becomes an empty name.
  const int old = codes && static_cast<size_t>(slot_) < codes->size() ? (*codes)[static_cast<size_t>(slot_)] : -1;
  const engine::RebindResult r =
      clear ? engine::Unbind(b, action, kind, static_cast<size_t>(slot_)) : engine::Rebind(b, action, kind, static_cast<size_t>(slot_), code);
  // Comes before the messages and applies to a refusal too: a refused press ends the choice, and
  // another try needs a new click on the slot.
  Apply(b, r);
  const bool key_kind = kind == engine::BindKind::key;
  const std::string name = ActionName(action);
  const std::string input = clear ? (old >= 0 ? InputName(old) : std::string()) : InputName(code);
  // Each refusal returns, so only an accepted change reaches the save. Clearing a slot that
  // changes nothing is reported as a cancel.
  switch (r.refusal) {
    case engine::RebindRefusal::none: break;
    case engine::RebindRefusal::unchanged: Say(clear ? cancelled : unchanged, name, input); return;
    case engine::RebindRefusal::taken: Say(key_kind ? taken_key : taken_button, name, input, ActionName(r.other)); return;
    case engine::RebindRefusal::last_one: Say(key_kind ? last_key : last_button, name, input); return;
    case engine::RebindRefusal::reserved: Say(reserved, name, input); return;
    case engine::RebindRefusal::unknown: Say(cancelled); return;
  }
  // The new bindings are already live; a failed save costs only their being kept, and that message
  // takes the place of the usual one.
  const bool kept = engine::InputSystem::SavePlayerBindings();
  if (!kept) Say(not_kept);
  else Say(clear ? cleared : changed, name, input);
}

void ControlsBoard::Apply(const engine::InputBindings& changed_to, const engine::RebindResult& r) {
  if (r.ok()) engine::InputSystem::ChangeBindings(changed_to);
  // Set before Refresh, or the slot would still show the waiting mark instead of its key.
  state_ = State::letting_go;
  // Pressing the key a slot already has is not treated as a refusal: it gets the plain click,
  // while a real refusal gets the prompt sound.
  const bool refused = !r.ok() && r.refusal != engine::RebindRefusal::unchanged;
  PlaySfx(r.ok() ? Sfx::success : refused ? Sfx::prompt : Sfx::click);
  Refresh();
}

// Asks the bindings now in force, including one made a moment ago, by button and axis name. An
// input bound to nothing is not noticed, while a stick held off centre on a bound axis keeps the
// board waiting.
bool ControlsBoard::AnythingHeld() const {
  const engine::InputBindings& b = engine::InputSystem::bindings();
  for (const engine::ButtonBinding& bb : b.buttons)
    if (engine::Input::GetButton(bb.name)) return true;
  for (const engine::AxisBinding& a : b.axes)
    if (engine::Input::GetAxisRaw(a.name) != 0) return true;
  return false;
}

// Expects a ChooseSlot before it, since it writes back the navigation setting stored there.
// Callers check that the state is not idle, so a choice ended by Close is not ended again by
// OnDisable.
void ControlsBoard::EndChoosing() {
  state_ = State::idle;
  row_ = slot_ = -1;
  if (engine::EventSystem* es = engine::EventSystem::current()) es->send_navigation_events = navigation_was_;
  Refresh();
}

void ControlsBoard::OnEnable() { ++g_boards_shown; }

void ControlsBoard::OnDisable() {
  --g_boards_shown;
  // Covers a board hidden by something other than Close in the middle of a choice; navigation
  // would otherwise stay off for the rest of the interface.
  if (state_ != State::idle) EndChoosing();
}

}  // namespace game
