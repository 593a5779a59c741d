/*
 * Runs the pause as a small state machine around holds_time_, which Open sets and LetGo clears.
 * Open saves the time scale, canvas order and selection before changing them, so those saved
 * values mean something only while the flag is set. Resume, Back, ActiveOptions and AskMainMenu do
 * nothing without it. A second flag, asking_, covers the time when the panel is hidden behind the
 * main-menu question, and Update polls for that question to close.
 */
#include "game/ui/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/startup/StartupSwitches.h"
#include "game/ui/UI_Level.h"
#include "game/ui/controls/ControlsBoard.h"

namespace game {

PORCELAIN_COMPONENT(PausePanel) {
  t.Field("panel", &PausePanel::panel, "the pause panel: its veil and its buttons");
  t.Field("first_selected", &PausePanel::first_selected, "selected when the panel opens (Resume)");
  t.Field("options", &PausePanel::options, "the options board over the panel's buttons");
  t.Field("options_first", &PausePanel::options_first, "selected when the options open");
  t.Field("options_button", &PausePanel::options_button, "selected again when the options close");
  t.Field("menu_button", &PausePanel::menu_button, "selected again when the main-menu question gets a no");
  t.Field("postpro_check", &PausePanel::postpro_check, "the post-processing switch of the options");
  t.Field("anim_check", &PausePanel::anim_check, "the decorative-animations switch of the options");
  t.Field("controls", &PausePanel::controls, "the Controls board the options open");
  t.Field("paused_sorting_order", &PausePanel::paused_sorting_order,
          "the level interface's canvas order while paused: above the room's other interfaces");
  t.Method("Open", &PausePanel::Open);
  t.Method("Resume", &PausePanel::Resume);
  t.Method("Back", &PausePanel::Back);
  t.Method("ActiveOptions", &PausePanel::ActiveOptions);
  t.Method("AskMainMenu", &PausePanel::AskMainMenu);
  t.Method("ChangePostPro", &PausePanel::ChangePostPro);
  t.Method("ChangeAnimActiv", &PausePanel::ChangeAnimActiv);
}

namespace {

bool Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* g = go.get();
  return g && g->activeSelf();
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

UI_Level* PausePanel::Ui() const { return GetComponent<UI_Level>(); }

void PausePanel::Select(engine::GameObject* go) const {
  if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(go);
}

void PausePanel::Open() {
  // Refusing a second Open also protects the saved values: it would store a time scale of 0, and
  // Resume would then leave the game frozen.
  if (holds_time_ || !isActiveAndEnabled() || !panel) return;
  if (const UI_Level* ui = Ui(); ui && (Shown(ui->inventario) || Shown(ui->ret_menu) || Shown(ui->die_screen))) return;
  PlaySfx(Sfx::panel);
  holds_time_ = true;
  // The scale is saved and not assumed to be 1, so a room running at 0.5 returns to 0.5.
  scale_before_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
  GM().paused.Hold(PauseHold::pause_panel, true);
  if (engine::Canvas* canvas = GetComponent<engine::Canvas>()) {
    order_before_ = canvas->sorting_order;
    canvas->sorting_order = paused_sorting_order;
  }
  const engine::EventSystem* es = engine::EventSystem::current();
  // This has to be read before Select below replaces the selection.
  selected_before_ = es ? es->currentSelectedGameObject() : nullptr;
  // The switches show the options as they are now, silently: showing them is not a change.
  if (engine::Toggle* t = postpro_check.get()) t->SetIsOnWithoutNotify(GM().postproccesing_active);
  if (engine::Toggle* t = anim_check.get()) t->SetIsOnWithoutNotify(GM().Flag(ProgressFlag::animations_option));
  // Whatever an earlier pause left open is closed here, so the panel starts at its top level.
  if (ControlsBoard* board = controls.get(); board && board->IsOpen()) board->Close();
  SetShown(options, false);
  SetShown(panel, true);
  Select(first_selected.get());
}

void PausePanel::Resume() {
  if (!holds_time_) return;
  PlaySfx(Sfx::panel);
  LetGo(true);
  Select(selected_before_.get());
  selected_before_ = nullptr;
}

void PausePanel::Back() {
  // The Controls board takes its own back presses, and those that end the choosing of a key.
  if (!holds_time_ || asking_ || ControlsBoard::Busy()) return;
  if (Shown(options)) {
    // ActiveOptions is a toggle, so calling it while the options show closes them and moves the
    // selection back to their button.
    ActiveOptions();
    return;
  }
  Resume();
}

void PausePanel::ActiveOptions() {
  if (!holds_time_ || !options) return;
  PlaySfx(Sfx::panel);
  const bool open = !options->activeSelf();
  options->SetActive(open);
  Select(open ? options_first.get() : options_button.get());
}

void PausePanel::AskMainMenu() {
  UI_Level* ui = Ui();
  if (!holds_time_ || asking_ || !ui) return;
  // From here Back and another AskMainMenu are refused until Update sees that the question has
  // closed.
  asking_ = true;
  // The question stands alone, so the selection cannot wander to the panel's buttons behind it.
  SetShown(panel, false);
  ui->AskReturnToMenu();
}

void PausePanel::ChangePostPro() {
  PlaySfx(Sfx::click);
  GameManager& gm = GM();
  // Here the toggle sets the game's value, the reverse of Open, where the value sets the toggle.
  if (engine::Toggle* t = postpro_check.get()) gm.postproccesing_active = t->is_on;
  if (auto* activator = engine::World::Get().FindObjectOfType<PostProccesingActivator>()) activator->ActivePProcess();
  gm.SaveData();
}

void PausePanel::ChangeAnimActiv() {
  PlaySfx(Sfx::click);
  GameManager& gm = GM();
  if (engine::Toggle* t = anim_check.get()) gm.SetFlag(ProgressFlag::animations_option, t->is_on);
  gm.SaveData();
}

void PausePanel::Update() {
  if (!asking_) return;
  const UI_Level* ui = Ui();
  // A no is recognised by the question no longer showing, so this check has to keep running while
  // the time scale is 0.
  if (ui && Shown(ui->ret_menu)) return;
  // Answered no: back to the panel, on the button that asked.
  asking_ = false;
  if (!holds_time_) return;
  SetShown(panel, true);
  Select(menu_button.get());
}

void PausePanel::OnDisable() {
  // The panel's objects go with this one; only what outlives the room is given back.
  if (holds_time_) LetGo(false);
}

// The frame number is static, so a caller needs no panel to ask. It starts at the largest 64-bit
// value, which keeps this false before a first close.
bool PausePanel::ClosedThisFrame() { return closed_frame_ == engine::Time::frameCount(); }

// Shared ending for Resume and OnDisable. The flag is cleared first, so if the changes below lead
// back into either of them, the pause already counts as over and nothing is restored twice.
void PausePanel::LetGo(bool hide) {
  holds_time_ = false;
  closed_frame_ = engine::Time::frameCount();
  asking_ = false;
  if (hide) {
    SetShown(options, false);
    SetShown(panel, false);
  }
  engine::Time::SetTimeScale(scale_before_);
  // During teardown the manager may already be gone, so its hold is released only if it exists;
  // the time scale is restored either way.
  if (GameManager::instance) GM().paused.Hold(PauseHold::pause_panel, false);
  if (engine::Canvas* canvas = GetComponent<engine::Canvas>()) canvas->sorting_order = order_before_;
}

}  // namespace game
