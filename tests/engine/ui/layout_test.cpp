// Where interface objects land: anchors, pivots, stretching, nesting, canvas scaling and transform scale.
#include <gtest/gtest.h>

#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.w, w, 1e-3f);
  EXPECT_NEAR(r.h, h, 1e-3f);
}

struct LayoutCase {
  const char* what;
  Vector2 anchor_min, anchor_max, pivot, position, size;
  Rect expected;  // inside a parent at (100, 50), 800 x 400
};

TEST(RectLayoutTest, AnchorsPivotAndStretchInsideTheParent) {
  const Rect parent{100, 50, 800, 400};
  const LayoutCase cases[] = {
      {"centred point anchor, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       {400, 200, 200, 100}},
      {"top-left anchor, top-left pivot, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {110, 70, 50, 60}},
      {"bottom-right anchor, bottom-right pivot, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 60},
       {840, 370, 50, 60}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 800, 400}},
      {"stretch with 20 px margin all round", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40},
       {120, 70, 760, 360}},
      {"horizontal band along the top, 80 high", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {100, 50, 800, 80}},
      {"vertical stretch at the right edge, 100 wide", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {100, 0},
       {800, 50, 100, 400}},
      {"pivot moves the rect around the anchored point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100},
       {500, 150, 100, 100}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    RectLayout rl;
    rl.anchor_min = c.anchor_min;
    rl.anchor_max = c.anchor_max;
    rl.pivot = c.pivot;
    rl.anchored_position = c.position;
    rl.size_delta = c.size;
    ExpectRect(rl.LocalRect(parent), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
  }
}

class LayoutTreeTest : public UiTest {};

TEST_F(LayoutTreeTest, NestedRectsFollowTheirParentsAndPlainGroupsPassTheRectOn) {
  GameObject* canvas = MakeCanvas();
  // A panel stretched over the canvas with a 100 px margin, a plain group inside it, and a slot anchored to
  // the panel's bottom-right corner through the group.
  GameObject* panel = GameObject::Create("Panel", canvas);
  auto* prl = panel->AddComponent<RectLayout>();
  prl->StretchToParent();
  prl->size_delta = {-200, -200};
  GameObject* group = GameObject::Create("Group", panel);
  GameObject* slot = GameObject::Create("Slot", group);
  auto* srl = slot->AddComponent<RectLayout>();
  srl->anchor_min = srl->anchor_max = {1, 1};
  srl->pivot = {1, 1};
  srl->anchored_position = {-16, -16};
  srl->size_delta = {160, 160};

  ExpectRect(prl->ScreenRect(), 100, 100, 1720, 880);
  ExpectRect(srl->ScreenRect(), 1820 - 16 - 160, 980 - 16 - 160, 160, 160);

  // Moving the panel moves the slot; the last layout pass agrees with the computed rect.
  prl->anchored_position = {50, -30};
  Step();
  ExpectRect(srl->ScreenRect(), 1820 + 50 - 176, 980 - 30 - 176, 160, 160);
  ExpectRect(srl->lastScreenRect(), 1820 + 50 - 176, 980 - 30 - 176, 160, 160);
}

TEST_F(LayoutTreeTest, ACanvasOfAnotherReferenceSizeIsFittedIntoTheReferencePicture) {
  GameObject* canvas = MakeCanvas();
  canvas->GetComponent<Canvas>()->reference_resolution = {1280, 720};  // the same 16:9 shape, 1.5 times smaller
  GameObject* box = MakeBox(canvas, "Box", 100, 100, 200, 100);
  ExpectRect(box->GetComponent<RectLayout>()->ScreenRect(), 150, 150, 300, 150);

  canvas->GetComponent<Canvas>()->reference_resolution = {1080, 1080};  // square: centred, bars at the sides
  ExpectRect(box->GetComponent<RectLayout>()->ScreenRect(), 420 + 100, 100, 200, 100);
}

TEST_F(LayoutTreeTest, TransformScaleScalesTheRectAndItsChildrenAboutThePivot) {
  GameObject* canvas = MakeCanvas();
  GameObject* smoke = GameObject::Create("Smoke", canvas);
  smoke->AddComponent<RectLayout>()->StretchToParent();
  GameObject* child = MakeBox(smoke, "Corner", 0, 0, 192, 108);
  smoke->transform().SetLocalScale({1.2f, 1.2f});
  // The full-screen smoke grows about the screen's centre; its top-left child grows with it.
  ExpectRect(smoke->GetComponent<RectLayout>()->ScreenRect(), -192, -108, 2304, 1296);
  ExpectRect(child->GetComponent<RectLayout>()->ScreenRect(), -192, -108, 192 * 1.2f, 108 * 1.2f);
}

}  // namespace
}  // namespace engine::ui_test
