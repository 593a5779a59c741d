// The level interface's registration, its controller shortcuts, the camera zoom, the inventory and the
// menu panels. The text box lives in UI_LevelTextBox.cpp.
#include "game/ui/UI_Level.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/ui/ItemObject.h"
#include "game/ui/PausePanel.h"

namespace game {

PORCELAIN_COMPONENT(UI_Level) {
  t.Field("jstick", &UI_Level::jstick);
  t.Field("humo_transition", &UI_Level::humo_transition);
  t.Field("action_button", &UI_Level::action_button);
  t.Field("t_box", &UI_Level::t_box);
  t.Field("buttons", &UI_Level::buttons);
  t.Field("tmp_gui", &UI_Level::tmp_gui);
  t.Field("die_screen", &UI_Level::die_screen);
  t.Field("inventario", &UI_Level::inventario);
  t.Field("items", &UI_Level::items);
  t.Field("is_writing", &UI_Level::is_writing);
  t.Field("default_col", &UI_Level::default_col);
  t.Field("group", &UI_Level::group);
  t.Field("button2", &UI_Level::button2);
  t.Field("ret_menu", &UI_Level::ret_menu);
  t.Field("house", &UI_Level::house);
  t.Field("xbox_g", &UI_Level::xbox_g);
  t.Field("sprite_changer", &UI_Level::sprite_changer);
  t.Field("ret_menu_no", &UI_Level::ret_menu_no, "the return-to-menu question's No, selected when it is asked");

  // Controls of the interface and room events bind these.
  t.MethodFn<std::string>("WriteText", [](UI_Level& ui, std::string s) { ui.WriteText(s); });
  t.MethodFn<std::string>("WriteTextNon", [](UI_Level& ui, std::string s) { ui.WriteTextNon(s); });
  t.MethodFn<std::string>("WriteSentences", [](UI_Level& ui, std::string s) { ui.WriteSentences(s); });
  t.Method("DisableTextBox", &UI_Level::DisableTextBox);
  t.Method("TypingSound", &UI_Level::TypingSound);
  t.Method("CallActionButtonSound", &UI_Level::CallActionButtonSound);
  t.Method("AddCamera", &UI_Level::AddCamera);
  t.Method("ReduceCamera", &UI_Level::ReduceCamera);
  t.Method("ActivateInventario", &UI_Level::ActivateInventario);
  t.Method("ActiveOptionsMenu", &UI_Level::ActiveOptionsMenu);
  t.Method("UnactiveObj", &UI_Level::UnactiveObj);
  t.Method("UnactiveRetMenu", &UI_Level::UnactiveRetMenu);
  t.Method("AskReturnToMenu", &UI_Level::AskReturnToMenu);
  t.Method("GoToMainMenu", &UI_Level::GoToMainMenu);
}

namespace {

constexpr float kZoomedInSize = 3.5f;
constexpr float kZoomedOutSize = 4.0f;
constexpr float kZoomSpeed = 3.0f;  // orthographic size per second of game time

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

bool IsTouchPlatform(platform p) { return p == platform::android || p == platform::ios; }

// The size may overshoot its target by one step; the other button's guard reads the overshoot as "at rest".
engine::Routine ZoomOut(engine::Ref<engine::FollowCamera> cam) {
  while (cam && cam->orthographic_size < kZoomedOutSize) {
    cam->orthographic_size += kZoomSpeed * engine::Time::deltaTime();
    co_await engine::WaitForFixedUpdate();
  }
}

engine::Routine ZoomIn(engine::Ref<engine::FollowCamera> cam) {
  while (cam && cam->orthographic_size > kZoomedInSize) {
    cam->orthographic_size -= kZoomSpeed * engine::Time::deltaTime();
    co_await engine::WaitForFixedUpdate();
  }
}

}  // namespace

UI_Level* UI_Level::Current() {
  // The game manager keeps the interface as the part the player reaches; the interface is always a UI_Level.
  return GameManager::instance ? dynamic_cast<UI_Level*>(GM().ui_level_current.get()) : nullptr;
}

void UI_Level::OnEnable() {
  GameManager& gm = GM();
  gm.ui_level_current = this;
  engine::GameObject* smoke = humo_transition.get();
  if (smoke) smoke->SetActive(true);
  gm.humo_anim = smoke ? smoke->GetComponent<engine::Animator>() : nullptr;
}

void UI_Level::Update() {
  if (engine::Input::focusLost()) {
    PauseWhileAway();
    return;
  }
  const bool back = engine::Input::GetButtonDown("XButton");
  const bool start = engine::Input::GetButtonDown("StartButton");
  const engine::GameObject* question = ret_menu.get();
  if (question && question->activeSelf()) {
    if (back || start) UnactiveRetMenu();
    return;
  }
  PausePanel* pause = GetComponent<PausePanel>();
  if (pause && pause->IsOpen()) {
    if (back || start) pause->Back();
    return;
  }
  if (engine::Input::GetButtonDown("R1")) AddCamera();
  if (engine::Input::GetButtonDown("L1")) ReduceCamera();
  const engine::GameObject* panel = inventario.get();
  const bool inventory = engine::Input::GetButtonDown("YButton");
  if (panel && panel->activeSelf()) {
    // The hint says X leads to the menu; it asks first, as a stray press must not end the visit.
    if (back) {
      AskReturnToMenu();
    } else if (start || inventory) {
      ActivateInventario();
    }
    return;
  }
  if (start && pause) {
    pause->Open();
    return;
  }
  // Keyboard and controller reach the inventory through a button of their own.
  if (panel && inventory) ActivateInventario();
}

void UI_Level::PauseWhileAway() {
  PausePanel* pause = GetComponent<PausePanel>();
  if (!pause || pause->IsOpen()) return;
  // Dead, the room already waits on the death screen's own way back.
  if (const engine::GameObject* dead = die_screen.get(); dead && dead->activeSelf()) return;
  // The inventory leaves time running: it closes (its question answered no) so the pause can hold time.
  UnactiveRetMenu();
  if (const engine::GameObject* panel = inventario.get(); panel && panel->activeSelf()) ActivateInventario();
  pause->Open();
}

void UI_Level::AddCamera() {
  GameManager& gm = GM();
  engine::FollowCamera* cam = gm.camera_vitual.get();
  if (!cam || cam->orthographic_size > kZoomedInSize) return;
  gm.SetFlag(ProgressFlag::camera_zoomed_in, false);
  StartRoutine(ZoomOut(cam));
  PlaySfx(Sfx::zoom_out);
}

void UI_Level::ReduceCamera() {
  GameManager& gm = GM();
  engine::FollowCamera* cam = gm.camera_vitual.get();
  if (!cam || cam->orthographic_size < kZoomedOutSize) return;
  gm.SetFlag(ProgressFlag::camera_zoomed_in, true);
  StartRoutine(ZoomIn(cam));
  PlaySfx(Sfx::zoom_in);
}

void UI_Level::ActivateInventario() {
  GameManager& gm = GM();
  engine::GameObject* panel = inventario.get();
  if (!panel) {
    engine::Log::Error("UI_Level: no inventory panel (inventario) is set");
    return;
  }
  const bool touch = IsTouchPlatform(gm.plataforma);
  const bool desktop = IsDesktop(gm.plataforma);
  if (panel->activeSelf()) {
    PlaySfx(Sfx::panel);
    panel->SetActive(false);
    if (touch) SetShown(house, false);
    if (desktop) SetShown(xbox_g, false);
    gm.paused.Hold(PauseHold::inventory, false);
    holds_inventory_ = false;
    return;
  }
  // Never over a text or a panel: while one holds her, or the box still shows its text, it waits.
  const engine::GameObject* box = t_box.get();
  if (gm.paused || (box && box->activeInHierarchy())) return;
  PlaySfx(Sfx::panel);
  if (touch) SetShown(house, true);
  if (desktop) SetShown(xbox_g, true);
  gm.paused.Hold(PauseHold::inventory, true);
  holds_inventory_ = true;
  for (const auto& slot : items) {
    if (ItemObject* s = slot.get()) s->gameObject()->SetActive(false);
  }
  panel->SetActive(true);
  // More held items than slots is a fault of the room data; the panel shows what fits rather than
  // failing half-open with the player frozen.
  if (gm.player_items.size() > items.size()) {
    engine::Log::Error("UI_Level: " + std::to_string(gm.player_items.size()) + " items held but only " +
                       std::to_string(items.size()) + " inventory slots");
  }
  for (size_t i = 0; i < gm.player_items.size() && i < items.size(); ++i) {
    ItemObject* s = items[i].get();
    if (!s) continue;
    s->SetItem(gm.player_items[i]);
    s->gameObject()->SetActive(true);
  }
}

void UI_Level::ActiveOptionsMenu(engine::GameObject* menu) {
  PlaySfx(Sfx::panel);
  if (menu) menu->SetActive(!menu->activeSelf());
}

void UI_Level::UnactiveObj(engine::GameObject* menu) {
  if (menu) menu->SetActive(false);
}

void UI_Level::UnactiveRetMenu() {
  const bool was_shown = ret_menu && ret_menu->activeSelf();
  SetShown(ret_menu, false);
  if (!was_shown) return;
  if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(selected_before_question_.get());
  selected_before_question_ = nullptr;
}

void UI_Level::AskReturnToMenu() {
  engine::GameObject* question = ret_menu.get();
  if (!question) {
    engine::Log::Error("UI_Level: no return-to-menu question (ret_menu) to ask; staying in the room");
    return;
  }
  if (question->activeSelf()) return;
  PlaySfx(Sfx::panel);
  engine::EventSystem* es = engine::EventSystem::current();
  selected_before_question_ = es ? es->currentSelectedGameObject() : nullptr;
  question->SetActive(true);
  if (es) es->SetSelectedGameObject(ret_menu_no.get());
}

void UI_Level::GoToMainMenu() {
  GameManager& gm = GM();
  gm.stop_playtime = true;
  gm.paused.ReleaseAll();
  holds_inventory_ = false;
  gm.ChangeScene(1);
}

}  // namespace game
