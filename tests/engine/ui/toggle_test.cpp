// The on/off switch: its change hook runs for clicks, submit and code that flips it, never for the silent
// setter, and it carries the new state to calls configured with "$value".
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

std::vector<bool> g_values;

// Stands for an options menu whose method is bound to the switch in scene data.
class OptionsProbe : public Component {
 public:
  void ChangePostPro(bool on) { g_values.push_back(on); }
};
PORCELAIN_COMPONENT(OptionsProbe) { t.Method("ChangePostPro", &OptionsProbe::ChangePostPro); }

}  // namespace

namespace ui_test {
namespace {

class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_values.clear();
    const std::string path = test_support::ScratchPath("ui_toggle_scene.json");
    std::ofstream(path) << R"({ "objects": [
      { "name": "Menu", "id": "menu", "components": [ { "type": "OptionsProbe" } ] },
      { "name": "EventSystem", "components": [ { "type": "EventSystem",
          "fields": { "first_selected_game_object": "@check" } } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "postpro_check", "id": "check", "components": [
            { "type": "RectLayout", "fields": { "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
                                                "anchored_position": [100, 100], "size_delta": [90, 90] } },
            { "type": "Image" },
            { "type": "Toggle", "fields": { "is_on": true, "graphic": "@mark",
                "on_value_changed": [ { "target": "@menu", "method": "ChangePostPro", "arg": "$value" } ] } } ],
          "children": [
            { "name": "Mark", "id": "mark", "components": [
                { "type": "RectLayout", "fields": { "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0] } },
                { "type": "Image", "fields": { "raycast_target": false } } ] } ] } ] } ] })";
    ASSERT_TRUE(World::Get().LoadSceneNow(path, -1)) << Log::Captured();
    toggle = World::Get().FindObjectOfType<Toggle>();
    ASSERT_NE(toggle, nullptr);
    mark = World::Get().Find("Mark")->GetComponent<Image>();
  }
  Toggle* toggle = nullptr;
  Image* mark = nullptr;
};

TEST_F(ToggleTest, CodeThatFlipsTheSwitchRunsTheHookWithTheNewStateAndTheSilentSetterDoesNot) {
  Step();
  EXPECT_TRUE(g_values.empty());  // loading the scene reports nothing
  EXPECT_TRUE(mark->shown());

  toggle->SetIsOn(false);
  EXPECT_EQ(g_values, std::vector<bool>{false});  // at once, with the new state
  EXPECT_FALSE(toggle->is_on);
  EXPECT_FALSE(mark->shown());
  EXPECT_EQ(mark->DrawColor().a, 0.0f);

  toggle->SetIsOn(false);  // no change: nothing to report
  EXPECT_EQ(g_values.size(), 1u);

  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle->is_on);
  EXPECT_TRUE(mark->shown());
  Step();
  EXPECT_EQ(g_values.size(), 1u);  // silent, also at the next frame

  // A flip the way the menu's SetOn does it.
  toggle->SetIsOn(!toggle->is_on);
  EXPECT_EQ(g_values, (std::vector<bool>{false, false}));
}

TEST_F(ToggleTest, AWriteOfTheFieldIsReportedOnceAtTheNextFrame) {
  Step();
  toggle->is_on = false;
  EXPECT_TRUE(g_values.empty());
  Step();
  EXPECT_EQ(g_values, std::vector<bool>{false});
  EXPECT_FALSE(mark->shown());
  Step(3);
  EXPECT_EQ(g_values.size(), 1u);

  // Written while the switch is hidden: reported when it shows again.
  toggle->gameObject()->SetActive(false);
  toggle->is_on = true;
  Step();
  EXPECT_EQ(g_values.size(), 1u);
  toggle->gameObject()->SetActive(true);
  EXPECT_EQ(g_values, (std::vector<bool>{false, true}));

  // Written and written back within a frame: no change to report.
  toggle->is_on = false;
  toggle->is_on = true;
  Step();
  EXPECT_EQ(g_values.size(), 2u);
}

TEST_F(ToggleTest, ClicksAndSubmitFlipTheSwitchLikeCode) {
  Step();  // the first selection (the switch) is applied
  MouseButton(true, 140, 140);
  MouseButton(false, 140, 140);
  Step();
  EXPECT_EQ(g_values, std::vector<bool>{false});

  Input::SetButtonInjected("AButton", true);
  Step();
  Input::SetButtonInjected("AButton", false);
  Step();
  EXPECT_EQ(g_values, (std::vector<bool>{false, true}));

  // Not interactable: neither a click nor submit flips it, but code still does.
  toggle->interactable = false;
  MouseButton(true, 140, 140);
  MouseButton(false, 140, 140);
  Step();
  Input::SetButtonInjected("AButton", true);
  Step();
  Input::SetButtonInjected("AButton", false);
  Step();
  EXPECT_EQ(g_values.size(), 2u);
  toggle->SetIsOn(false);
  EXPECT_EQ(g_values.size(), 3u);
}

}  // namespace
}  // namespace ui_test
}  // namespace engine
