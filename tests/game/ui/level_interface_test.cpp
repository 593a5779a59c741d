// The level interface: registration and the smoke, the zoom buttons and their guards, the inventory, the
// menu panels and the death screen, the return to the main menu, and the play-time label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/core/SO_Item.h"
#include "game/ui/ItemObject.h"
#include "tests/game/ui/UiRoomTest.h"

namespace game {
namespace {

const SO_Item* Item(const char* key) {
  std::string error;
  const SO_Item* item = ItemCatalogue::Find(key, error);
  EXPECT_NE(item, nullptr) << error;
  return item;
}

class LevelInterfaceTest : public UiRoomTest {
 protected:
  float CameraSize() const { return gm->camera_vitual->orthographic_size; }
  bool Shown(const char* name) const { return Find(name)->activeSelf(); }
  void Click(const char* name) {
    engine::Button* b = Get<engine::Button>(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->IsInteractable()) << name;
    b->Press();
  }
};

TEST_F(LevelInterfaceTest, EnablingRegistersTheInterfaceAndTheSmokeThatLiftsAndCloses) {
  EXPECT_EQ(gm->ui_level_current.get(), ui);
  engine::GameObject* smoke = ui->humo_transition.get();
  ASSERT_NE(smoke, nullptr);
  EXPECT_TRUE(smoke->activeSelf());
  EXPECT_EQ(gm->humo_anim.get(), smoke->GetComponent<engine::Animator>());

  // The room opens with the smoke lifting off the screen, drawn by the interface's image.
  const engine::Image* picture = Get<engine::Image>("Smoke");
  StepFrames(20);
  EXPECT_LT(picture->color.a, 1.0f);
  StepSeconds(1.0);
  EXPECT_FALSE(Find("Smoke")->activeSelf());
  // A passage's "end" closes it over the screen within half a second.
  gm->humo_anim->SetTrigger("end");
  StepSeconds(0.5);
  EXPECT_TRUE(Find("Smoke")->activeSelf());
  EXPECT_FLOAT_EQ(picture->color.a, 1.0f);
}

TEST_F(LevelInterfaceTest, ZoomButtonsMoveTheCameraBetweenTheTwoSizesAndGuardEachOther) {
  gm->SetFlag(ProgressFlag::camera_zoomed_in, true);
  LoadRoom();
  ASSERT_FLOAT_EQ(CameraSize(), 3.5f);

  StopSounds();
  engine::Harness::PressButton("R1");
  EXPECT_FALSE(gm->Flag(ProgressFlag::camera_zoomed_in)) << "the flag changes at the start of the zoom";
  EXPECT_TRUE(Playing(Sfx::zoom_out));
  StepFrames(3);
  EXPECT_NEAR(CameraSize(), 3.5f + 3 * 0.02f * 4, 1e-4) << "3 units per second of game time";

  // L1 while the zoom-out runs: nothing.
  StopSounds();
  engine::Harness::PressButton("L1");
  EXPECT_FALSE(gm->Flag(ProgressFlag::camera_zoomed_in));
  EXPECT_FALSE(Playing(Sfx::zoom_in));
  StepFrames(10);
  EXPECT_GE(CameraSize(), 4.0f);
  EXPECT_LT(CameraSize(), 4.0f + 0.061f);
  const float rest = CameraSize();

  // R1 again at 4: nothing, no sound.
  StopSounds();
  engine::Harness::PressButton("R1");
  StepFrames(3);
  EXPECT_FLOAT_EQ(CameraSize(), rest);
  EXPECT_FALSE(Playing(Sfx::zoom_out));

  // L1 zooms in to about 3.5 and sets the flag; from just under 3.5 R1 zooms out again.
  engine::Harness::PressButton("L1");
  EXPECT_TRUE(gm->Flag(ProgressFlag::camera_zoomed_in));
  EXPECT_TRUE(Playing(Sfx::zoom_in));
  StepFrames(15);
  EXPECT_LE(CameraSize(), 3.5f);
  EXPECT_GT(CameraSize(), 3.5f - 0.061f);
  engine::Harness::PressButton("R1");
  EXPECT_FALSE(gm->Flag(ProgressFlag::camera_zoomed_in));
}

TEST_F(LevelInterfaceTest, TheInventoryFreezesThePlayerAndShowsTheHeldItemsInTheCurrentLanguage) {
  gm->language_ = Language::spanish;
  gm->player_items = {Item("lipstick"), Item("bow")};
  engine::Harness::SetAxis("Horizontal", 1);
  StepFrames(2);

  Click("InventoryButton");
  EXPECT_TRUE(gm->paused);
  EXPECT_TRUE(ui->inventario->activeSelf());
  EXPECT_TRUE(ui->xbox_g->activeSelf()) << "windows shows the controller hint";
  EXPECT_FALSE(ui->house->activeSelf());
  const char* names[] = {"Pintalabios", "Lazo"};
  for (size_t i = 0; i < ui->items.size(); ++i) {
    ItemObject* slot = ui->items[i].get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->gameObject()->activeSelf(), i < 2) << "slot " << i;
    if (i < 2) {
      EXPECT_EQ(slot->text->text, names[i]);
      EXPECT_EQ(slot->img->sprite, gm->player_items[i]->image);
    }
  }
  StepFrames(1);
  const float x = PlayerX();
  StepFrames(5);
  EXPECT_FLOAT_EQ(PlayerX(), x) << "frozen while the inventory is open";

  Click("InventoryButton");
  EXPECT_FALSE(ui->inventario->activeSelf());
  EXPECT_FALSE(ui->xbox_g->activeSelf());
  EXPECT_FALSE(gm->paused);
  StepFrames(3);
  EXPECT_GT(PlayerX(), x);

  // Rebuilt on every opening: one item less, one slot less.
  gm->player_items.pop_back();
  ui->ActivateInventario();
  EXPECT_TRUE(ui->items[0]->gameObject()->activeSelf());
  EXPECT_FALSE(ui->items[1]->gameObject()->activeSelf());
}

TEST_F(LevelInterfaceTest, TheInventoryNamesEachItemInTheLanguageOfTheGame) {
  struct Case {
    Language language;
    const char* lipstick;
    const char* bow;
  };
  const Case cases[] = {
      {Language::spanish, "Pintalabios", "Lazo"},
      {Language::english, "Lipstick", "Bow"},
      {Language::italian, "Rossetto", "Fiocco"},
  };
  gm->player_items = {Item("lipstick"), Item("bow")};
  for (const Case& c : cases) {
    gm->language_ = c.language;
    ui->ActivateInventario();
    ASSERT_TRUE(ui->inventario->activeSelf());
    EXPECT_EQ(ui->items[0]->text->text, c.lipstick) << static_cast<int>(c.language);
    EXPECT_EQ(ui->items[1]->text->text, c.bow) << static_cast<int>(c.language);
    ui->ActivateInventario();
  }
}

TEST_F(LevelInterfaceTest, TheInventoryShowsThePlatformsHintAndNoSlotsWhenEmpty) {
  struct Case {
    platform p;
    bool house, xbox_g;
  };
  const Case cases[] = {{platform::android, true, false},
                        {platform::ios, true, false},
                        {platform::windows, false, true},
                        {platform::mac, false, true}};
  gm->player_items.clear();
  for (const Case& c : cases) {
    gm->plataforma = c.p;
    StopSounds();
    ui->ActivateInventario();
    EXPECT_TRUE(Playing(Sfx::panel));
    EXPECT_TRUE(gm->paused);
    EXPECT_EQ(ui->house->activeSelf(), c.house) << static_cast<int>(c.p);
    EXPECT_EQ(ui->xbox_g->activeSelf(), c.xbox_g) << static_cast<int>(c.p);
    for (const auto& slot : ui->items) EXPECT_FALSE(slot->gameObject()->activeSelf());
    ui->ActivateInventario();
    EXPECT_FALSE(ui->house->activeSelf());
    EXPECT_FALSE(ui->xbox_g->activeSelf());
    EXPECT_FALSE(gm->paused);
  }
}

TEST_F(LevelInterfaceTest, MoreHeldItemsThanSlotsShowWhatFitsInsteadOfFailingHalfOpen) {
  gm->player_items.clear();
  for (int i = 0; i < 8; ++i) gm->player_items.push_back(ItemCatalogue::All()[static_cast<size_t>(i)]);
  ui->ActivateInventario();
  EXPECT_TRUE(ui->inventario->activeSelf());
  for (const auto& slot : ui->items) EXPECT_TRUE(slot->gameObject()->activeSelf());
  ui->ActivateInventario();
  EXPECT_FALSE(gm->paused);
}

// X with the inventory open asks before it leaves: the question comes up on its No, so a stray second press
// stays in the room; a No (X, Escape or the button) keeps the inventory open; Yes leaves for the menu.
TEST_F(LevelInterfaceTest, XButtonWithTheInventoryOpenAsksThenGoesToTheMainMenuWithPlayTimeStopped) {
  gm->StartPlayTime();
  engine::Harness::PressButton("XButton");
  StepFrames(1);  // X goes up again
  EXPECT_EQ(engine::World::Get().activeScene().path, kRoom) << "with the inventory closed X does nothing";
  EXPECT_FALSE(ui->ret_menu->activeSelf());

  ui->ActivateInventario();
  ASSERT_TRUE(gm->paused);
  for (const char* no : {"XButton", "StartButton"}) {
    SCOPED_TRACE(no);
    engine::Harness::PressButton("XButton");
    StepFrames(1);
    ASSERT_TRUE(ui->ret_menu->activeSelf()) << "X did not ask";
    EXPECT_EQ(engine::World::Get().activeScene().path, kRoom) << "X left without asking";
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), ui->ret_menu_no.get())
        << "the question does not start on its No";
    engine::Harness::PressButton("AButton");  // a stray press: the No
    StepFrames(1);
    EXPECT_FALSE(ui->ret_menu->activeSelf());
    EXPECT_TRUE(ui->inventario->activeSelf()) << "the No closed the inventory";
    EXPECT_EQ(engine::World::Get().activeScene().path, kRoom);
    engine::Harness::PressButton("XButton");
    StepFrames(1);
    ASSERT_TRUE(ui->ret_menu->activeSelf());
    engine::Harness::PressButton(no);
    StepFrames(1);
    EXPECT_FALSE(ui->ret_menu->activeSelf()) << no << " is not a No";
    EXPECT_TRUE(ui->inventario->activeSelf());
  }
  engine::Harness::PressButton("XButton");
  StepFrames(1);
  engine::Harness::SetAxis("Vertical", 1);  // up to the Yes
  StepFrames(1);
  engine::Harness::SetAxis("Vertical", 0);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), Find("Yes"));
  engine::Harness::PressButton("AButton");
  StepFrames(1);
  EXPECT_EQ(engine::World::Get().activeScene().build_index, 1);
  EXPECT_TRUE(gm->stop_playtime);
  EXPECT_FALSE(gm->paused);
  const int seconds = gm->seg + 60 * gm->min;
  StepSeconds(2.5);
  EXPECT_EQ(gm->seg + 60 * gm->min, seconds) << "the clock stopped";
}

TEST_F(LevelInterfaceTest, KeyboardAndControllerOpenAndCloseTheInventoryButNotOverAText) {
  engine::Harness::PressButton("YButton");
  EXPECT_TRUE(ui->inventario->activeSelf());
  EXPECT_TRUE(gm->paused);
  StepFrames(1);  // the button comes up
  engine::Harness::PressButton("YButton");
  EXPECT_FALSE(ui->inventario->activeSelf());
  EXPECT_FALSE(gm->paused);
  gm->paused = true;  // a text or a panel holds her
  StepFrames(1);
  engine::Harness::PressButton("YButton");
  EXPECT_FALSE(ui->inventario->activeSelf());
}

// The text box and the inventory each hold her still on their own: the end of a text that a timed event
// typed while the inventory was open does not free her, and the inventory never opens over a text.
TEST_F(LevelInterfaceTest, TheTextBoxAndTheInventoryEachHoldHerUntilTheyThemselvesLetGo) {
  const auto walks = [&] {
    const float x = PlayerX();
    engine::Harness::SetAxis("Horizontal", 1);
    StepFrames(3);
    engine::Harness::SetAxis("Horizontal", 0);
    StepFrames(1);
    return PlayerX() > x + 0.01f;
  };
  ASSERT_TRUE(walks());

  // The inventory is open when a text starts typing (a timed event of the room) and ends.
  engine::Harness::PressButton("YButton");
  ASSERT_TRUE(ui->inventario->activeSelf());
  ui->WriteTextNonStop("a voice from the hall", ui->default_col);
  ASSERT_TRUE(engine::Harness::StepUntil([&] { return !ui->is_writing; }, 2.0));
  ui->WriteText("and another");
  ASSERT_TRUE(engine::Harness::StepUntil([&] { return !ui->is_writing; }, 2.0));
  EXPECT_TRUE(gm->paused) << "the end of a text let her go while the inventory was open";
  EXPECT_FALSE(walks()) << "she walked with the inventory on screen";
  engine::Harness::PressButton("YButton");
  EXPECT_FALSE(ui->inventario->activeSelf());
  EXPECT_FALSE(gm->paused);
  EXPECT_TRUE(walks());

  // A sign's text, typing and then finished but still shown: the inventory key does nothing until the box
  // is closed, and she walks once the text is done.
  ui->t_box->SetActive(true);
  ui->WriteText("BENVENUTA");
  StepFrames(1);
  engine::Harness::PressButton("YButton");
  EXPECT_FALSE(ui->inventario->activeSelf()) << "opened over a typing text";
  ASSERT_TRUE(engine::Harness::StepUntil([&] { return !ui->is_writing; }, 2.0));
  StepFrames(1);
  engine::Harness::PressButton("YButton");
  EXPECT_FALSE(ui->inventario->activeSelf()) << "opened over the text box";
  StepFrames(1);
  engine::Harness::PressButton("YButton");
  EXPECT_FALSE(ui->inventario->activeSelf());
  EXPECT_FALSE(gm->paused);
  EXPECT_TRUE(walks());
  ui->t_box->SetActive(false);
  StepFrames(1);
  engine::Harness::PressButton("YButton");
  EXPECT_TRUE(ui->inventario->activeSelf()) << "the closed box no longer keeps the inventory shut";

  // The way back to the menu (asked, and answered yes) lets go of every hold.
  engine::Harness::PressButton("XButton");
  StepFrames(1);
  Click("Yes");
  StepFrames(1);
  EXPECT_EQ(engine::World::Get().activeScene().build_index, 1);
  EXPECT_FALSE(gm->paused);
}

TEST_F(LevelInterfaceTest, PanelsOpenAndCloseAndTheReturnMenuLeadsToTheMainMenu) {
  StopSounds();
  ui->ActiveOptionsMenu(ui->ret_menu.get());
  EXPECT_TRUE(ui->ret_menu->activeSelf());
  EXPECT_TRUE(Playing(Sfx::panel));
  ui->ActiveOptionsMenu(ui->ret_menu.get());
  EXPECT_FALSE(ui->ret_menu->activeSelf());
  ui->ActiveOptionsMenu(nullptr);  // no panel bound: only the sound

  // On a phone the house in the inventory opens the return panel; "No" closes it, "Yes" leaves.
  gm->plataforma = platform::android;
  ui->ActivateInventario();
  Click("House");
  EXPECT_TRUE(ui->ret_menu->activeSelf());
  Click("No");
  EXPECT_FALSE(ui->ret_menu->activeSelf());
  ui->UnactiveObj(ui->inventario.get());
  EXPECT_FALSE(ui->inventario->activeSelf());
  ui->ret_menu->SetActive(true);
  ui->UnactiveRetMenu();
  EXPECT_FALSE(ui->ret_menu->activeSelf());
  ui->ret_menu->SetActive(true);
  Click("Yes");
  StepFrames(1);
  EXPECT_EQ(engine::World::Get().activeScene().build_index, 1);
  EXPECT_TRUE(gm->stop_playtime);
}

TEST_F(LevelInterfaceTest, TheDeathScreenRetriesTheLastRoomOrGoesToTheMenuInTheCurrentLanguage) {
  auto list = engine::World::Get().buildList();
  list.push_back({23, kRoom, "UiRoom"});  // an index past the house's last scene
  engine::World::Get().SetBuildList(list);
  gm->last_scene = 23;
  gm->language_ = Language::spanish;
  LoadRoom();

  ui->die_screen->SetActive(true);
  EXPECT_EQ(Find("TryAgain")->transform().Find("Label")->gameObject()->GetComponent<engine::Text>()->text,
            "Intentar de nuevo");
  EXPECT_EQ(Find("MainMenu")->transform().Find("Label")->gameObject()->GetComponent<engine::Text>()->text,
            "Menú principal");
  Click("TryAgain");
  StepFrames(1);
  EXPECT_EQ(engine::World::Get().activeScene().build_index, 23);
  ASSERT_NE(gm->ui_level_current.get(), nullptr);
  EXPECT_NE(gm->ui_level_current.get(), ui) << "a fresh room";

  ui = UI_Level::Current();
  ui->die_screen->SetActive(true);
  Click("MainMenu");
  StepFrames(1);
  EXPECT_EQ(engine::World::Get().activeScene().build_index, 1);
}

TEST_F(LevelInterfaceTest, ThePlayTimeLabelReadsHoursMinutesAndSecondsInTheLanguageOfTheGame) {
  engine::Text* label = Get<engine::Text>("PlayTime");
  const struct {
    Language lang;
    int h, m, s;
    const char* text;
  } cases[] = {
      {Language::english, 0, 0, 5, "Playtime 0h 0m 5s"},
      {Language::english, 1, 5, 9, "Playtime 1h 5m 9s"},
      {Language::spanish, 12, 59, 0, "Tiempo de juego 12h 59m 0s"},
      {Language::italian, 1, 5, 9, "Tempo di gioco 1h 5m 9s"},
      // A shorter label after a longer one leaves nothing of the longer behind.
      {Language::english, 0, 0, 0, "Playtime 0h 0m 0s"},
      {static_cast<Language>(7), 1, 5, 9, ""},
  };
  for (const auto& c : cases) {
    gm->language_ = c.lang;
    gm->hour = c.h;
    gm->min = c.m;
    gm->seg = c.s;
    StepFrames(1);
    EXPECT_EQ(label->text, c.text);
  }
}

}  // namespace
}  // namespace game
