/*
 * Runs a character's talk as a small state machine driven by presses. ShowText looks at
 * roxy_state: before the minigame it turns pages and then opens the answer panel, during it
 * toggles a timed plea, and afterwards it starts the farewell and records the episode as over.
 * CallBackText moves the first state to the second and starts the puzzle; the puzzle itself sets
 * the third when it is won. The text box belongs to the level interface, so its visibility and
 * is_writing flag are shared with other users of that box.
 */
#include "game/rooms/graveyard/Area10_1Event.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"
#include "game/rooms/graveyard/UI_Graveyard.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"

namespace game {

PORCELAIN_ENUM(RoxyState, {"before_minigame", 0}, {"while_minigame", 1}, {"after_minigame", 2});

PORCELAIN_COMPONENT_BASE(Area10_1Event, AreaEvent) {
  t.Field("sprt", &Area10_1Event::sprt);
  t.Field("next_im", &Area10_1Event::next_im);
  t.Field("phrase", &Area10_1Event::phrase);
  t.Field("phrase_english", &Area10_1Event::phrase_english);
  t.Field("phrase_ita", &Area10_1Event::phrase_ita);
  t.Field("ui", &Area10_1Event::ui);
  t.Field("col_list", &Area10_1Event::col_list);
  t.Field("current_text", &Area10_1Event::current_text);
  t.Field("ui_cementerio", &Area10_1Event::ui_cementerio);
  t.Field("last_phrase", &Area10_1Event::last_phrase);
  t.Field("last_phrase_english", &Area10_1Event::last_phrase_english);
  t.Field("last_phrase_ita", &Area10_1Event::last_phrase_ita);
  t.Field("while_phrase", &Area10_1Event::while_phrase);
  t.Field("while_phrase_english", &Area10_1Event::while_phrase_english);
  t.Field("while_phrase_ita", &Area10_1Event::while_phrase_ita);
  t.Field("barrers", &Area10_1Event::barrers);
  t.Field("roxy_state", &Area10_1Event::roxy_state);
  t.Field("puzzle", &Area10_1Event::puzzle);
  t.Field("cine", &Area10_1Event::cine);
  t.Method("ShowText", &Area10_1Event::ShowText);
  t.Method("CallBackText", &Area10_1Event::CallBackText);
  t.Method("ChangeFacialExpression", &Area10_1Event::ChangeFacialExpression);
}

namespace {

// How long a timed phrase keeps the box: one code point per physics step, then the text box's hold.
constexpr double kPhraseHoldSeconds = 1.2;

double TimedPhraseSeconds(const std::string& s) {
  int code_points = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so an accented letter counts
  // once: in "ñ" (C3 B1) the first byte counts and the second does not.
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++code_points;
  return code_points * static_cast<double>(engine::Time::fixedDeltaTime()) + kPhraseHoldSeconds;
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

void Area10_1Event::Start() {
  if (GM().Flag(ProgressFlag::teo_episode_over)) gameObject()->SetActive(false);
}

engine::GameObject* Area10_1Event::Options() const {
  const UI_Graveyard* panel = ui_cementerio.get();
  return panel ? panel->options.get() : nullptr;
}

void Area10_1Event::ShowText() {
  UI_Level* u = ui.get();
  // A press while the box types is dropped in every state, so a page cannot be skipped or
  // overwritten half written.
  if (!activable || (u && u->is_writing)) return;
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("Area10_1Event on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
    return;
  }
  GameManager& gm = GM();
  switch (roxy_state) {
    case RoxyState::after_minigame:
      if (CinematicUi* c = cine.get()) c->gameObject()->SetActive(true);
      // The flag outlives this object's deactivation: Start reads it and hides him again when the
      // room is next set up.
      gm.SetFlag(ProgressFlag::teo_episode_over, true);
      gameObject()->SetActive(false);
      return;
    case RoxyState::while_minigame:
      // Hiding is tested before busy_until_, so a press can close the box early, but the next plea
      // still waits until the earlier phrase has run its time.
      if (box->activeSelf()) {
        box->SetActive(false);
        return;
      }
      // A timed phrase still typing into the hidden box would mix its letters with a new one.
      if (engine::Time::time() < busy_until_) return;
      {
        const std::string& plea = InLanguage(while_phrase, while_phrase_english, while_phrase_ita);
        busy_until_ = engine::Time::time() + TimedPhraseSeconds(plea);
        u->WriteSentences(plea);
      }
      return;
    case RoxyState::before_minigame:
      break;
  }
  engine::GameObject* options = Options();
  // The page counter is already back at 0 while the panel is open; without this return a press
  // would begin the request again behind it.
  if (options && options->activeSelf()) return;
  // The Spanish list sets the number of pages for every language.
  const int pages = static_cast<int>(phrase.size());
  // A box hidden by something else once the last page was shown goes on to the answer, not past the pages.
  if (current_text < pages) {
    gm.paused = true;
    box->SetActive(true);
    WritePage(*u);
    ++current_text;
    return;
  }
  // Three pages take three presses, with current_text going from 0 to 3; the fourth press lands
  // here, closes the box and rewinds the counter.
  box->SetActive(false);
  current_text = 0;
  if (options) options->SetActive(true);
}

void Area10_1Event::WritePage(UI_Level& u) {
  const std::vector<std::string>& pages = InLanguage(phrase, phrase_english, phrase_ita);
  const size_t i = static_cast<size_t>(current_text);
  // A translation shorter than the Spanish list ends up here: with three Spanish pages and two in
  // the player's language, index 2 logs "no page 3". ShowText still advances the counter, so the
  // talk can reach its answer.
  if (i >= pages.size()) {
    engine::Log::Error("Area10_1Event on '" + gameObject()->name() + "': no page " + std::to_string(i + 1) +
                       " in the player's language");
    return;
  }
  // Pages beyond the end of col_list take the interface's default colour.
  const engine::Color col = i < col_list.size() ? col_list[i] : u.default_col;
  u.WriteTextNonStop(pages[i], col);
}

void Area10_1Event::CallBackText() {
  UI_Level* u = ui.get();
  if (engine::GameObject* box = u ? u->t_box.get() : nullptr) box->SetActive(true);
  if (engine::GameObject* options = Options()) options->SetActive(false);
  Show(barrers, true);
  roxy_state = RoxyState::while_minigame;
  if (u) {
    const std::string& thanks = InLanguage(last_phrase, last_phrase_english, last_phrase_ita);
    // Reserves the box for the thanks, so a press that hides it cannot start the plea before the
    // thanks have run out.
    busy_until_ = engine::Time::time() + TimedPhraseSeconds(thanks);
    u->WriteSentences(thanks, col_list.empty() ? u->default_col : col_list.front());
  }
  if (Area10_1Puzzle* p = puzzle.get()) p->StartMinigame();
}

void Area10_1Event::ChangeFacialExpression() {
  if (engine::SpriteRenderer* face = sprt.get()) face->sprite = next_im;
}

}  // namespace game
