// Moving the selection with the keyboard or a controller, submitting, and pressing controls with pointers.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "engine/ui/Navigation.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

class NavigationTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    es_object = GameObject::Create("EventSystem");
    es = es_object->AddComponent<EventSystem>();
  }
  // A 3 x 3 grid of 100 x 50 buttons, 200 px apart: grid[row][column], row 0 at the top.
  void MakeGrid() {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const std::string name = "b" + std::to_string(r) + std::to_string(c);
        grid[r][c] = MakeButton(canvas, name.c_str(), 400.0f + 200.0f * c, 200.0f + 200.0f * r);
      }
  }
  // Holds an axis for one frame, then lets go for one frame.
  void Tap(const char* axis, float v) {
    Input::SetAxisOverride(axis, v);
    Step();
    Input::SetAxisOverride(axis, 0);
    Step();
  }
  GameObject* Selected() const { return es->currentSelectedGameObject(); }

  GameObject* canvas = nullptr;
  GameObject* es_object = nullptr;
  EventSystem* es = nullptr;
  std::array<std::array<Button*, 3>, 3> grid{};
};

TEST_F(NavigationTest, MovesToTheNearestControlInTheDirectionAndNeverWraps) {
  MakeGrid();
  es->first_selected_game_object = grid[1][1]->gameObject();
  Step();
  ASSERT_EQ(Selected(), grid[1][1]->gameObject());

  struct Move {
    const char* axis;
    float value;
    int row, column;  // where the selection is afterwards
  } moves[] = {
      {"Horizontal", 1, 1, 2},   // right
      {"Horizontal", 1, 1, 2},   // right again at the edge: stays, no wrap to the left column
      {"Vertical", 1, 0, 2},     // up
      {"Vertical", 1, 0, 2},     // top edge
      {"Horizontal", -1, 0, 1},  // left
      {"Horizontal", -1, 0, 0},
      {"Horizontal", -1, 0, 0},  // left edge
      {"Vertical", -1, 1, 0},    // down
      {"Vertical", -1, 2, 0},
      {"Vertical", -1, 2, 0},    // bottom edge
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.axis) + " " + std::to_string(m.value));
    Tap(m.axis, m.value);
    EXPECT_EQ(Selected(), grid[m.row][m.column]->gameObject());
  }
}

TEST_F(NavigationTest, SkipsInactiveDisabledAndNonInteractableControls) {
  // One row: a b c d e, 200 px apart. b is inactive, c not interactable, d's Button disabled.
  Button* row[5];
  for (int i = 0; i < 5; ++i) row[i] = MakeButton(canvas, ("r" + std::to_string(i)).c_str(), 200.0f + 200.0f * i, 500);
  row[1]->gameObject()->SetActive(false);
  row[2]->interactable = false;
  row[3]->SetEnabled(false);
  es->first_selected_game_object = row[0]->gameObject();
  Step();
  Tap("Horizontal", 1);
  EXPECT_EQ(Selected(), row[4]->gameObject());
  Tap("Horizontal", -1);
  EXPECT_EQ(Selected(), row[0]->gameObject());

  // Explicit neighbours are followed; one that cannot be navigated to is passed over in the same direction.
  for (Button* b : row) b->navigation = NavigationMode::Explicit;
  row[0]->select_on_down = row[2];  // not interactable: its own down neighbour is taken
  row[2]->select_on_down = row[4];
  row[0]->select_on_right = row[2];
  row[2]->select_on_right = row[0];  // a loop of unusable neighbours ends without a move
  Tap("Vertical", -1);
  EXPECT_EQ(Selected(), row[4]->gameObject());
  es->SetSelectedGameObject(row[0]->gameObject());
  row[2]->select_on_right = row[2];
  Tap("Horizontal", 1);
  EXPECT_EQ(Selected(), row[0]->gameObject());
}

TEST_F(NavigationTest, AHeldDirectionMovesOnceThenRepeatsAfterTheDelay) {
  Button* row[8];
  for (int i = 0; i < 8; ++i) row[i] = MakeButton(canvas, ("r" + std::to_string(i)).c_str(), 100.0f + 200.0f * i, 500);
  es->first_selected_game_object = row[0]->gameObject();
  es->repeat_delay = 0.5f;
  es->input_actions_per_second = 10;
  Step();
  auto index = [&] {
    for (int i = 0; i < 8; ++i)
      if (Selected() == row[i]->gameObject()) return i;
    return -1;
  };
  Input::SetAxisOverride("Horizontal", 1);
  Step();
  EXPECT_EQ(index(), 1);  // the push itself
  Step(23);
  EXPECT_EQ(index(), 1);  // 0.48 s held: no repeat yet
  Step(2);
  EXPECT_EQ(index(), 2);  // 0.5 s: the first repeat
  Step(5);
  EXPECT_EQ(index(), 3);  // then one every 0.1 s
  Step(5);
  EXPECT_EQ(index(), 4);
  // A stick pushed only a little does not count; the selection stays.
  Input::SetAxisOverride("Horizontal", 0.3f);
  Step(40);
  EXPECT_EQ(index(), 4);
}

TEST_F(NavigationTest, TheFirstSelectionWaitsForStartSoItCanBeClearedThere) {
  MakeGrid();
  es->first_selected_game_object = grid[0][0]->gameObject();
  EXPECT_EQ(Selected(), nullptr);  // nothing before the first frame

  // A phone-style scene: a component clears the first selection in its Start (made after the event system).
  struct Clearer : Component {
    Ref<EventSystem> es;
    void Start() override { es->first_selected_game_object = nullptr; }
  };
  GameObject* controller = GameObject::Create("EventSystemController");
  controller->AddComponent<Clearer>()->es = es;
  Step();
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_FALSE(es->firstSelectionPending());
  for (auto& row : grid)
    for (Button* b : row) EXPECT_EQ(b->CurrentState(), SelectionState::Normal);

  // A keyboard still works: the first push picks a control and moves no further.
  Tap("Vertical", -1);
  EXPECT_EQ(Selected(), grid[0][0]->gameObject());
  Tap("Vertical", -1);
  EXPECT_EQ(Selected(), grid[1][0]->gameObject());
}

TEST_F(NavigationTest, ADesktopSceneKeepsItsFirstSelectionAfterTheFirstFrame) {
  MakeGrid();
  es->first_selected_game_object = grid[2][1]->gameObject();
  Step();
  EXPECT_EQ(Selected(), grid[2][1]->gameObject());
  EXPECT_EQ(grid[2][1]->CurrentState(), SelectionState::Selected);
  // Switching the selected control off leaves nothing to navigate from; the next push starts again from
  // the first selection.
  grid[2][1]->gameObject()->SetActive(false);
  grid[2][1]->gameObject()->SetActive(true);
  es->SetSelectedGameObject(nullptr);
  Tap("Horizontal", 1);
  EXPECT_EQ(Selected(), grid[2][1]->gameObject());
}

TEST_F(NavigationTest, SubmitClicksTheSelectedControlOnly) {
  MakeGrid();
  int clicks[3][3] = {};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid[r][c]->on_click.AddListener([&clicks, r, c] { ++clicks[r][c]; });
  es->first_selected_game_object = grid[1][1]->gameObject();
  Step();
  Input::SetButtonInjected("AButton", true);
  Step();
  EXPECT_TRUE(grid[1][1]->pressedThisFrame());
  Step(3);  // held: one click only
  Input::SetButtonInjected("AButton", false);
  Step();
  EXPECT_FALSE(grid[1][1]->pressedThisFrame());
  EXPECT_EQ(clicks[1][1], 1);
  int total = 0;
  for (auto& row : clicks)
    for (int n : row) total += n;
  EXPECT_EQ(total, 1);

  // A control that is not interactable ignores submit.
  grid[1][1]->interactable = false;
  Input::SetButtonInjected("AButton", true);
  Step();
  Input::SetButtonInjected("AButton", false);
  Step();
  EXPECT_EQ(clicks[1][1], 1);
}

TEST_F(NavigationTest, MousePressesHoversAndClicks) {
  Button* a = MakeButton(canvas, "a", 100, 100);
  Button* b = MakeButton(canvas, "b", 400, 100);
  int clicks_a = 0, clicks_b = 0;
  a->on_click.AddListener([&] { ++clicks_a; });
  b->on_click.AddListener([&] { ++clicks_b; });
  Step();

  MouseMove(150, 120);
  Step();
  EXPECT_EQ(a->CurrentState(), SelectionState::Highlighted);
  EXPECT_EQ(b->CurrentState(), SelectionState::Normal);

  MouseButton(true, 150, 120);
  Step();
  EXPECT_EQ(a->CurrentState(), SelectionState::Pressed);
  EXPECT_EQ(clicks_a, 0);  // a click is a press and a release on the control
  MouseButton(false, 150, 120);
  Step();
  EXPECT_EQ(clicks_a, 1);
  EXPECT_TRUE(a->pressedThisFrame());
  EXPECT_EQ(Selected(), a->gameObject());  // pressing selects

  // Pressed on b, released off it: no click.
  MouseButton(true, 450, 120);
  Step();
  MouseMove(900, 900);
  MouseButton(false, 900, 900);
  Step();
  EXPECT_EQ(clicks_b, 0);
  EXPECT_EQ(b->CurrentState(), SelectionState::Selected);

  // A press on empty space takes the selection away.
  MouseButton(true, 1500, 900);
  MouseButton(false, 1500, 900);
  Step();
  EXPECT_EQ(Selected(), nullptr);

  // A press and release between two frames is still a click.
  MouseButton(true, 450, 120);
  MouseButton(false, 450, 120);
  Step();
  EXPECT_EQ(clicks_b, 1);
}

TEST_F(NavigationTest, TheTopMostGraphicTakesThePressAndPanelsBlockWhatIsBehindThem) {
  Button* under = MakeButton(canvas, "under", 100, 100, 400, 400);
  int clicks = 0;
  under->on_click.AddListener([&] { ++clicks; });
  // A label on the button passes the press to its button; a panel drawn later over the button blocks it.
  GameObject* label = MakeBox(under->gameObject(), "Label", 10, 10, 100, 30);
  label->AddComponent<Image>();
  Step();
  MouseButton(true, 130, 130);
  MouseButton(false, 130, 130);
  Step();
  EXPECT_EQ(clicks, 1);

  GameObject* panel = MakeBox(canvas, "Panel", 0, 0, 1920, 1080);
  panel->AddComponent<Image>();
  Step();
  MouseButton(true, 130, 130);
  MouseButton(false, 130, 130);
  Step();
  EXPECT_EQ(clicks, 1);

  // A panel that pointers pass through does not block.
  panel->GetComponent<Image>()->raycast_target = false;
  Step();
  MouseButton(true, 130, 130);
  MouseButton(false, 130, 130);
  Step();
  EXPECT_EQ(clicks, 2);
}

TEST_F(NavigationTest, AFailingClickHandlerEndsOnlyItsOwnAction) {
  Button* a = MakeButton(canvas, "a", 100, 100);
  a->on_click.AddListener([] { throw std::runtime_error("broken handler"); });
  int later = 0;  // Updates of the frame still run after the failure
  struct Counter : Component {
    int* n;
    void Update() override { ++*n; }
  };
  GameObject::Create("Counter")->AddComponent<Counter>()->n = &later;
  Step();
  MouseButton(true, 120, 120);
  MouseButton(false, 120, 120);
  Step();
  EXPECT_EQ(later, 2);
  EXPECT_NE(Log::Captured().find("broken handler"), std::string::npos);
}

TEST_F(NavigationTest, TheSelectionHookRunsOnEveryChangeOfSelection) {
  MakeGrid();
  int selected_count = 0;
  grid[0][1]->on_select.AddListener([&] { ++selected_count; });
  es->first_selected_game_object = grid[0][0]->gameObject();
  Step();
  Tap("Horizontal", 1);
  EXPECT_EQ(selected_count, 1);
  Tap("Horizontal", 1);
  Tap("Horizontal", -1);
  EXPECT_EQ(selected_count, 2);
  es->SetSelectedGameObject(grid[0][1]->gameObject());  // already selected: no change, no hook
  EXPECT_EQ(selected_count, 2);
}

}  // namespace
}  // namespace engine::ui_test
