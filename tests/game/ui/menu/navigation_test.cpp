// The menu pointer: where it starts, how MoveToNode treats a missing and a current node, and that the
// keyboard and the mouse move it through the controls' selection.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/Node.h"
#include "game/ui/menu/NodeNavigator.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

// Boots the menu and checks where its pointer ends up, partly by calling NodeNavigator directly
// and partly through the engine's selection. A control has a child called Node, and selecting the
// control by axis, mouse press or Select() should make that child current and bring
// MenuCanvas/Pointer to it. ExpectPointerOn is the shared check, built on PivotPoint. Input is
// simulated through the harness, and a frame has to be stepped before its effect is read.
constexpr const char* kButtons = "MenuCanvas/Front/Buttons";

class NavigationTest : public MenuTest {
 protected:
  static NodeNavigator* Nav() { return Get<NodeNavigator>("Menu"); }
  static Node* NodeOf(const std::string& control) { return Get<Node>(control + "/Node"); }

  // The pivot is a fraction of the rect, so a rect at x 100 that is 40 wide with pivot.x 0.5 gives
  // 120. The object must have a RectLayout, as the pointer is used unchecked.
  static engine::Vector2 PivotPoint(const engine::GameObject& go) {
    const auto* r = go.GetComponent<engine::RectLayout>();
    const engine::Rect s = r->ScreenRect();
    return {s.x + s.w * r->pivot.x, s.y + s.h * r->pivot.y};
  }

  /// The pointer's fingertip lies on the node, in world position and on screen.
  static void ExpectPointerOn(const Node& n) {
    const engine::GameObject* pointer = Obj("MenuCanvas/Pointer");
    const engine::Vector3 p = pointer->transform().position(), q = n.transform().position();
    EXPECT_FLOAT_EQ(p.x, q.x);
    EXPECT_FLOAT_EQ(p.y, q.y);
    EXPECT_FLOAT_EQ(p.z, q.z);
    // The screen points are worked out from rect and pivot, so they get a tolerance of 0.01
    // instead of the near-exact comparison used for the positions.
    const engine::Vector2 tip = PivotPoint(*pointer), spot = PivotPoint(*n.gameObject());
    EXPECT_NEAR(tip.x, spot.x, 0.01f);
    EXPECT_NEAR(tip.y, spot.y, 0.01f);
  }
};

TEST_F(NavigationTest, PointerStartsOnTheInitialNode) {
  BootToMenu(platform::android);  // nothing is selected on a phone, so only the start placed it
  Node* start = NodeOf(std::string(kButtons) + "/NewGame");
  EXPECT_EQ(Nav()->current_node.get(), start);
  ExpectPointerOn(*start);
  // It sits just left of the button, on its middle line.
  const engine::Rect button = Get<engine::RectLayout>(std::string(kButtons) + "/NewGame")->ScreenRect();
  const engine::Vector2 tip = PivotPoint(*Obj("MenuCanvas/Pointer"));
  EXPECT_LT(tip.x, button.x);
  EXPECT_NEAR(tip.y, button.y + button.h / 2, 0.01f);
}

TEST_F(NavigationTest, MoveToNodeWithNoNodeChangesNothingAndMakesNoSound) {
  BootToMenu(platform::windows);
  NodeNavigator* nav = Nav();
  Node* before = nav->current_node.get();
  const engine::Vector2 tip = PivotPoint(*Obj("MenuCanvas/Pointer"));
  // A click left over from the boot would fail the check below even if MoveToNode stayed silent.
  Audio()->Stop(Sfx::click);
  nav->MoveToNode(nullptr);
  EXPECT_FALSE(Audio()->IsPlaying(Sfx::click));
  EXPECT_EQ(nav->current_node.get(), before);
  EXPECT_EQ(PivotPoint(*Obj("MenuCanvas/Pointer")).x, tip.x);
  EXPECT_EQ(PivotPoint(*Obj("MenuCanvas/Pointer")).y, tip.y);
}

TEST_F(NavigationTest, MoveToNodePlaysTheClickEvenForTheCurrentNode) {
  BootToMenu(platform::windows);
  NodeNavigator* nav = Nav();
  Node* quit = NodeOf(std::string(kButtons) + "/Quit");
  // The first pass moves to Quit and the second asks for Quit again. Stopping the click in each
  // pass means the second cannot succeed on the first one's sound.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "another node" : "the current node");
    Audio()->Stop(Sfx::click);
    nav->MoveToNode(quit);
    EXPECT_TRUE(Audio()->IsPlaying(Sfx::click));
    EXPECT_EQ(nav->current_node.get(), quit);
    ExpectPointerOn(*quit);
  }
}

TEST_F(NavigationTest, KeyboardAndControllerMoveTheSelectionAndThePointerWithIt) {
  BootToMenu(platform::windows);
  engine::EventSystem* es = engine::EventSystem::current();
  ASSERT_EQ(es->currentSelectedGameObject(), Obj(std::string(kButtons) + "/NewGame"));
  const char* down[] = {"Continue", "Options", "Quit"};
  for (const char* name : down) {
    SCOPED_TRACE(name);
    // One frame pushed and one frame released make a single step, so three passes go from NewGame
    // through Continue and Options to Quit.
    engine::Harness::SetAxis("Vertical", -1);
    StepFrames(1);
    engine::Harness::SetAxis("Vertical", 0);
    StepFrames(1);
    EXPECT_EQ(es->currentSelectedGameObject(), Obj(std::string(kButtons) + "/" + name));
    ExpectPointerOn(*NodeOf(std::string(kButtons) + "/" + name));
  }
  engine::Harness::SetAxis("Vertical", 1);
  StepFrames(1);
  engine::Harness::SetAxis("Vertical", 0);
  StepFrames(1);
  EXPECT_EQ(es->currentSelectedGameObject(), Obj(std::string(kButtons) + "/Options"));
}

TEST_F(NavigationTest, TheLanguageBadgesAreReachedAndChosenWithoutAMouse) {
  BootToMenu(platform::windows);
  engine::EventSystem* es = engine::EventSystem::current();
  auto push = [](const char* axis, float v) {
    engine::Harness::SetAxis(axis, v);
    engine::Harness::StepFrames(1);
    engine::Harness::SetAxis(axis, 0);
    engine::Harness::StepFrames(1);
  };
  // The first three pushes end on Quit, as in the keyboard test above, and the fourth leaves the
  // buttons.
  for (int i = 0; i < 4; ++i) push("Vertical", -1);  // past Quit, down to the badges
  engine::GameObject* badge = es->currentSelectedGameObject();
  ASSERT_NE(badge, nullptr);
  // Which badge is reached first is left open; only its parent is checked.
  ASSERT_EQ(badge->transform().parent()->gameObject(), Obj("MenuCanvas/Front/Languages"));
  // Several pushes left bring the selection to Spanish without relying on the badge it started
  // from.
  for (int i = 0; i < 3; ++i) push("Horizontal", -1);
  EXPECT_EQ(es->currentSelectedGameObject(), Obj("MenuCanvas/Front/Languages/Spanish"));
  push("Horizontal", 1);
  EXPECT_EQ(es->currentSelectedGameObject(), Obj("MenuCanvas/Front/Languages/English"));
  ExpectPointerOn(*NodeOf("MenuCanvas/Front/Languages/English"));
  engine::Harness::PressButton("AButton");
  StepFrames(1);
  EXPECT_EQ(GM().language_, Language::english);
  EXPECT_EQ(ActiveBuildIndex(), 1);
  // The choice reloads the menu, so objects are looked up again by path and through current();
  // pointers taken before, such as es, belong to the earlier scene.
  EXPECT_EQ(Get<engine::Text>(std::string(kButtons) + "/NewGame/Label")->text, "New game");
  // The reloaded menu starts on New game again.
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), Obj(std::string(kButtons) + "/NewGame"));
}

TEST_F(NavigationTest, AMousePressSelectsAndMovesThePointer) {
  BootToMenu(platform::windows);
  MouseButton(true, 960, 848);  // Quit; held, so the click does not quit yet
  StepFrames(1);
  // The pointer has to be on Quit while the button is still down, so it is the press that selects,
  // not the release.
  ExpectPointerOn(*NodeOf(std::string(kButtons) + "/Quit"));
  MouseButton(false, 2000, 2000);  // let go outside it: no click
  StepFrames(1);
}

TEST_F(NavigationTest, EveryMenuControlMovesThePointerToItsOwnNode) {
  BootToMenu(platform::windows, [](GameManager& gm) { gm.developer_mode = true; });
  // The scan below skips inactive objects, so the panel and its PlayGames entry are switched on by
  // hand to be included.
  Obj("MenuCanvas/OptionsPanel")->SetActive(true);
  Obj("MenuCanvas/OptionsPanel/PlayGames")->SetActive(true);
  // Every selectable of the menu, the panel's included, carries a Node and points at it when selected.
  std::vector<engine::Selectable*> all;
  // The controls are collected first, so that selecting them does not happen while the world's
  // object list is being walked.
  for (const auto& go : engine::World::Get().allObjects()) {
    if (!go->activeInHierarchy()) continue;
    if (auto* s = go->GetComponent<engine::Selectable>()) all.push_back(s);
  }
  // Without a minimum, a scan that found nothing would pass, since the loop below would check
  // nothing.
  ASSERT_GE(all.size(), 20u);
  for (engine::Selectable* s : all) {
    SCOPED_TRACE(s->gameObject()->name());
    engine::Transform* spot = s->transform().Find("Node");
    ASSERT_NE(spot, nullptr);
    // Clearing the selection makes each Select() a real change, even for a control that is already
    // selected, as NewGame is after the boot.
    engine::EventSystem::current()->SetSelectedGameObject(nullptr);
    s->Select();
    EXPECT_EQ(Nav()->current_node.get(), spot->gameObject()->GetComponent<Node>());
  }
}

}  // namespace
}  // namespace game
