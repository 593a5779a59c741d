/*
 * Plays an illustrated story page by page and then closes it. Start pauses the game, picks the
 * pages of the player's language and types the first one; TypePageRoutine hides the next button,
 * types, moves the page index on and shows the button again. NextButton reads that index to choose
 * between another page and the close, which unpauses, invokes onClose and then either changes
 * scene or deactivates the object. Two flags guard the presses: is_writing while a page types, and
 * closed_ once the sequence has ended.
 */
#include "game/ui/cinematic/CinematicUi.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/text/Utf8.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/core/Progress.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(CinematicUi) {
  t.Field("group", &CinematicUi::group);
  t.Field("speed_typing", &CinematicUi::speed_typing);
  t.Field("phrase", &CinematicUi::phrase);
  t.Field("phrase_eng", &CinematicUi::phrase_eng);
  t.Field("phrase_it", &CinematicUi::phrase_it);
  t.Field("images", &CinematicUi::images);
  t.Field("text", &CinematicUi::text);
  t.Field("next_button", &CinematicUi::next_button);
  t.Field("pic", &CinematicUi::pic);
  t.Field("current_text", &CinematicUi::current_text);
  t.Field("changeSceneAtEnd", &CinematicUi::changeSceneAtEnd);
  t.Field("next_scene", &CinematicUi::next_scene).Index("scene");
  t.Field("current_index_cinematic_pic", &CinematicUi::current_index_cinematic_pic);
  t.Field("is_writing", &CinematicUi::is_writing);
  t.Field("def_col", &CinematicUi::def_col);
  t.Field("use_color", &CinematicUi::use_color);
  t.Field("col", &CinematicUi::col);
  t.Field("onClose", &CinematicUi::onClose);
  t.Field("buttonXbox", &CinematicUi::buttonXbox);
  t.Field("keyboard", &CinematicUi::keyboard);
  t.Field("mobile", &CinematicUi::mobile);
  t.Field("use_background_sound", &CinematicUi::use_background_sound);
  t.Field("index_bc_sound", &CinematicUi::index_bc_sound).Index("music");

  t.Method("NextButton", &CinematicUi::NextButton);
  t.Method("SetGoodEnding", &CinematicUi::SetGoodEnding);
  t.Method("SetBadEnding", &CinematicUi::SetBadEnding);
  t.Method("TurnOffAlarm", &CinematicUi::TurnOffAlarm);
  t.Method("TypingSound", &CinematicUi::TypingSound);
}

namespace {

// Long enough for the smoke to start closing over the page before the next scene replaces it.
constexpr double kSmokeLeadSeconds = 0.1;

// Gives a pointer into the list, or null when i is negative or past the end, so a page with no
// text, colour or picture of its own can be reported and still shown. The pointer holds only while
// the list is left unchanged.
template <class T>
const T* Entry(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void CinematicUi::Start() {
  GameManager& gm = GM();
  gm.paused = true;
  if (engine::Image* img = next_button ? next_button->GetComponent<engine::Image>() : nullptr)
    img->sprite = NextButtonPicture();
  ShowNextButton(false);
  if (use_background_sound) {
    if (Audio_manager* audio = Audio()) audio->PlayBack(index_bc_sound);
  }
  // Must come before TypePage, whose routine reads its words from current_text.
  current_text = InLanguage(phrase, phrase_eng, phrase_it);
  TypePage();
}

void CinematicUi::OnEnable() {
  // Without this reset a sequence activated again would ignore its button and could not be closed
  // by it. The button is selected again here because closing drops the selection but leaves the
  // button shown.
  closed_ = false;
  engine::Button* b = next_button.get();
  if (b && b->gameObject()->activeSelf()) ShowNextButton(true);
}

void CinematicUi::Update() {
  engine::Image* img = next_button ? next_button->GetComponent<engine::Image>() : nullptr;
  if (!img) return;
  const engine::Sprite* wanted = NextButtonPicture();
  if (img->sprite != wanted) img->sprite = wanted;
}

const engine::Sprite* CinematicUi::NextButtonPicture() const {
  const GameManager& gm = GM();
  if (IsDesktop(gm.plataforma)) return gm.controllers_connected ? buttonXbox : keyboard;
  return mobile;
}

void CinematicUi::ShowNextButton(bool shown) {
  engine::Button* b = next_button.get();
  if (!b) return;
  b->gameObject()->SetActive(shown);
  engine::EventSystem* es = engine::EventSystem::current();
  if (!es) return;
  // Selected whenever it shows, so the submit input (Space, Enter, the controller's A) turns the page.
  if (shown) es->SetSelectedGameObject(b->gameObject());
  else if (es->currentSelectedGameObject() == b->gameObject()) es->SetSelectedGameObject(nullptr);
}

// The page number is passed by value, so the routine works on one page from start to end; the
// shared index moves only when that page is fully typed.
void CinematicUi::TypePage() { StartRoutine(TypePageRoutine(current_index_cinematic_pic)); }

engine::Routine CinematicUi::TypePageRoutine(int page) {
  const std::string* words = Entry(current_text, page);
  // An empty list means the whole language is lacking, a shorter one only this page. Either way
  // the page goes on with empty text, and the next button still appears.
  if (!words) ReportShortList(current_text.empty() ? "the pages of the player's language" : "a language's pages", page);
  // A copy of the words, so the typing does not lean on current_text across the waits below.
  const std::string s = words ? *words : std::string();
  engine::Text* out = text.get();
  if (out) {
    out->text.clear();
    out->text.reserve(s.size());
    const engine::Color* c = use_color ? Entry(col, page) : &def_col;
    if (!c) ReportShortList("col", page);
    out->color = c ? *c : def_col;
  }
  ShowNextButton(false);
  if (engine::Image* p = pic.get()) {
    const engine::Sprite* const* picture = Entry(images, page);
    if (picture) p->sprite = *picture;
    else ReportShortList("images", page);
  }
  is_writing = true;
  for (size_t i = 0; i < s.size();) {
    // One code point per physics step, so "ñ" or "è" types like "n".
    size_t next = i;
    char32_t cp = 0;
    engine::utf8::Decode(s, next, cp);
    TypingSound();
    if (out) out->text.append(s, i, next - i);
    i = next;
    co_await engine::WaitForFixedUpdate();
  }
  // The index is left on the page to type next. With three pages it goes 1, 2, 3 as they finish;
  // at 3 NextButton finds 3 < 3 false and closes the sequence.
  current_index_cinematic_pic = page + 1;
  ShowNextButton(true);
  is_writing = false;
}

void CinematicUi::NextButton() {
  // closed_ matters most when a scene change follows: the object stays active during the smoke's
  // lead, and a second press would invoke onClose and start the change again.
  if (is_writing || closed_) return;
  if (current_index_cinematic_pic < PageCount()) {
    TypePage();
    return;
  }
  closed_ = true;
  GameManager& gm = GM();
  // Released before onClose runs, so a listener that pauses the game again is not undone here.
  gm.paused = false;
  onClose.Invoke();
  if (changeSceneAtEnd) {
    StartRoutine(ChangeSceneRoutine());
  } else {
    // The button stays shown for a later activation; only the selection goes with the object.
    engine::EventSystem* es = engine::EventSystem::current();
    engine::Button* b = next_button.get();
    if (es && b && es->currentSelectedGameObject() == b->gameObject()) es->SetSelectedGameObject(nullptr);
    gameObject()->SetActive(false);
  }
}

// With no smoke animator the scene changes without the wait. The wait counts real seconds, so it
// does not depend on the game's time scale.
engine::Routine CinematicUi::ChangeSceneRoutine() {
  if (engine::Animator* smoke = GM().humo_anim.get()) {
    smoke->SetTrigger("end");
    co_await engine::WaitForSecondsRealtime(kSmokeLeadSeconds);
  }
  GM().ChangeScene(next_scene);
}

void CinematicUi::SetGoodEnding() {
  GameManager& gm = GM();
  gm.SaveData();
  gm.SetFlag(ProgressFlag::good_ending_reached, true);
}

void CinematicUi::SetBadEnding() {
  GameManager& gm = GM();
  gm.SaveData();
  gm.SetFlag(ProgressFlag::bad_ending_reached, true);
}

void CinematicUi::TurnOffAlarm() {
  Player* girl = GM().current_player.get();
  if (engine::GameObject* icon = girl ? girl->alarm.get() : nullptr) icon->SetActive(false);
}

// Called for each code point typed; the check lets a sound that is still playing run on instead of
// being started again at every step.
void CinematicUi::TypingSound() {
  Audio_manager* audio = Audio();
  if (audio && !audio->IsPlaying(Sfx::typewriter)) audio->Play(Sfx::typewriter);
}

// One flag serves all the lists and is not reset, so a page lacking both words and picture logs
// only the words. The message counts pages from 1, against the length of the Spanish list: with
// five Spanish pages and four English ones, index 4 is reported as page 5 of 5.
void CinematicUi::ReportShortList(const char* list, int page) {
  if (reported_short_) return;
  reported_short_ = true;
  engine::Log::Error("CinematicUi on '" + gameObject()->name() + "': " + list + " has no entry for page " +
                     std::to_string(page + 1) + " of " + std::to_string(PageCount()) +
                     "; the page is shown without it");
}

}  // namespace game
