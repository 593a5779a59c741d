// Which of two overlapping sprites ends up in front: sorting layer, then order in layer, then the lower
// world y, then creation order.
#include <string>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using SpriteDrawTest = render_test::OffscreenTest;
using render_test::Near;

namespace {

// The inputs that decide the draw order of one sprite. x is left out because Place() puts each
// sprite at x = 0, so the two in a case overlap.
struct Placement {
  const char* layer;
  int order;
  float y;
};

// One row of the draw order table. Red is created first in each row, so a row that ties on layer,
// order and y must expect blue in front.
struct SortCase {
  const char* what;
  Placement red;     // created first
  Placement blue;    // created second
  bool red_in_front;
};

// WithParamInterface adds GetParam() to the offscreen fixture, so the table runs with the same
// camera and frame helpers as the TEST_F cases below.
class SortingTest : public render_test::OffscreenTest, public ::testing::WithParamInterface<SortCase> {};

// Takes a raw pointer, so the caller's smart pointer must stay alive until the last Frame() that
// draws the sprite.
SpriteRenderer* Place(const Sprite* s, const Placement& p) {
  GameObject* go = GameObject::Create("sprite");
  go->transform().SetPosition({0, p.y, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = s;
  r->sorting_layer_name = p.layer;
  r->sorting_order = p.order;
  return r;
}

}  // namespace

TEST_P(SortingTest, FrontSpriteCoversTheOverlap) {
  const SortCase& c = GetParam();
  MakeCamera();
  auto red = render_test::SolidSprite("#ff0000", 2, 2);
  auto blue = render_test::SolidSprite("#0000ff", 2, 2);
  // Keep red before blue: creation order is the last tie-break, and the "same everything" row
  // depends on it.
  Place(red.get(), c.red);
  Place(blue.get(), c.blue);
  Frame();
  // Both squares are 2 units tall and at most 0.2 apart in y, so the origin is inside both.
  const auto p = AtWorld(0, 0.05f);
  // A square centred at y = 0.2 spans -0.8 to 1.2 and one at -0.2 spans -1.2 to 0.8, so the sample
  // at 0.05 hits both and its colour shows which was drawn last.
  if (c.red_in_front)
    EXPECT_TRUE(Near(p, 255, 0, 0)) << c.what << ": " << p;
  else
    EXPECT_TRUE(Near(p, 0, 0, 255)) << c.what << ": " << p;
}

// Each row sets a stronger key against a weaker one, such as order -5 on Player beating order 50
// on Objs_UnderPlayer. The two NoSuchLayer rows work as a pair: behind Objs_UnderPlayer and in
// front of Background leaves only Floor.
INSTANTIATE_TEST_SUITE_P(
    DrawOrder, SortingTest,
    ::testing::Values(
        SortCase{"a later layer wins over a higher order", {"Player", -5, 0}, {"Objs_UnderPlayer", 50, 0}, true},
        SortCase{"a later layer wins over a lower y", {"Foreground", 0, 0.2f}, {"Floor", 0, -0.2f}, true},
        SortCase{"Background is behind Floor", {"Background", 0, 0}, {"Floor", 0, 0}, false},
        SortCase{"Objs_AbovePlayer is in front of Player", {"Objs_AbovePlayer", 0, 0}, {"Player", 0, 0}, true},
        SortCase{"Overlay is in front of Foreground", {"Foreground", 9, 0}, {"Overlay", 0, 0}, false},
        SortCase{"same layer: the higher order wins over y", {"Floor", 2, 0.2f}, {"Floor", 1, -0.2f}, true},
        SortCase{"same order: the lower y is in front", {"Floor", 0, -0.2f}, {"Floor", 0, 0.2f}, true},
        SortCase{"same order: the higher y is behind even if created later", {"Floor", 0, 0}, {"Floor", 0, 0.2f}, true},
        SortCase{"same everything: the later created is in front", {"Floor", 0, 0}, {"Floor", 0, 0}, false},
        SortCase{"an unknown layer draws on Floor", {"Objs_UnderPlayer", 0, 0}, {"NoSuchLayer", 0, 0}, true},
        SortCase{"an unknown layer draws on Floor, above Background", {"Background", 0, 0}, {"NoSuchLayer", 0, 0}, false}));

// The position in names is the expected index, back to front. The loop runs to kCount, so a new
// layer needs its name added here at the right place, or the loop reads past the array.
TEST(SortingLayersTest, OrderAndUnknownNamesWarnOnce) {
  const char* names[] = {"Background", "Floor", "Objs_UnderPlayer", "Player", "Objs_AbovePlayer", "Foreground", "Overlay"};
  for (int i = 0; i < SortingLayers::kCount; ++i) EXPECT_EQ(SortingLayers::Index(names[i]), i) << names[i];
  Log::SetCapture(100);
  Log::ClearCaptured();
  Log::SetQuiet(true);
  EXPECT_EQ(SortingLayers::Index("Ceiling"), SortingLayers::kFloor);
  EXPECT_EQ(SortingLayers::Index("Ceiling"), SortingLayers::kFloor);
  // Copied out before the capture is set back to 0.
  const std::string log = Log::Captured();
  Log::SetQuiet(false);
  Log::SetCapture(0);
  EXPECT_NE(log.find("Ceiling"), std::string::npos);
  // First and last match coincide only when there is a single one. Both would also be npos with no
  // warning at all, which is why the check before this is needed.
  EXPECT_EQ(log.find("Ceiling"), log.rfind("Ceiling")) << "warned twice:\n" << log;
}

// Z_up-style code writes the layer name every frame; the renderer must follow the change at once.
TEST_F(SpriteDrawTest, LayerChangedBetweenFramesTakesEffect) {
  MakeCamera();
  auto red = render_test::SolidSprite("#ff0000", 2, 2);
  auto blue = render_test::SolidSprite("#0000ff", 2, 2);
  SpriteRenderer* r = Place(red.get(), {"Objs_UnderPlayer", 0, 0});
  Place(blue.get(), {"Player", 0, 0});
  Frame();
  EXPECT_TRUE(Near(AtWorld(0, 0), 0, 0, 255));
  // Order and y are equal, so the layer alone decides. Red was created first and would lose a tie,
  // so seeing it in front proves the new name was read.
  r->sorting_layer_name = "Objs_AbovePlayer";
  Frame();
  EXPECT_TRUE(Near(AtWorld(0, 0), 255, 0, 0));
}

TEST_F(SpriteDrawTest, DisabledHiddenAndTintedRenderers) {
  // A green background tells "nothing drawn" apart from a sprite drawn black.
  MakeCamera(Color{0, 1, 0, 1});
  auto white = render_test::SolidSprite("#ffffff", 1, 1);
  SpriteRenderer* r = Place(white.get(), {"Floor", 0, 0});
  // The tint multiplies the white sprite: 0.5 * 255 = 127.5, read back as 128.
  r->color = Color{1, 0.5f, 0, 1};
  Frame();
  EXPECT_TRUE(Near(AtWorld(0, 0), 255, 128, 0)) << AtWorld(0, 0);
  r->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(AtWorld(0, 0), 0, 255, 0)) << "a disabled renderer is invisible";
  // Enabled again first, so that only the inactive object can hide the sprite in the next frame.
  r->SetEnabled(true);
  r->gameObject()->SetActive(false);
  Frame();
  EXPECT_TRUE(Near(AtWorld(0, 0), 0, 255, 0)) << "a renderer on an inactive object is invisible";
  r->gameObject()->SetActive(true);
  // Half of (255, 128, 0) over half of (0, 255, 0) gives about (128, 191, 0).
  r->color.a = 0.5f;
  Frame();
  EXPECT_TRUE(Near(AtWorld(0, 0), 128, 191, 0, 8)) << "half alpha blends with the background: " << AtWorld(0, 0);
}

TEST_F(SpriteDrawTest, PoseAndSizeOverride) {
  MakeCamera();
  auto white = render_test::SolidSprite("#ffffff", 1, 1);
  GameObject* go = GameObject::Create("s");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = white.get();
  go->transform().SetPosition({1, 0.5f, 0});
  go->transform().SetLocalScale({2, 1});
  Frame();
  // 2 x 1 units centred on (1, 0.5): covers x in [0, 2].
  EXPECT_TRUE(Near(AtWorld(0.1f, 0.5f), 255, 255, 255));
  EXPECT_TRUE(Near(AtWorld(1.9f, 0.5f), 255, 255, 255));
  EXPECT_TRUE(Near(AtWorld(2.1f, 0.5f), 0, 0, 0));
  EXPECT_TRUE(Near(AtWorld(1, 1.1f), 0, 0, 0));
  // The sprite covered x from 0 to 2, so 0.3 was inside. At 0.5 wide, even doubled by the scale,
  // it reaches only from 0.5 to 1.5, which leaves 0.3 on the background.
  r->size = {0.5f, 0.5f};
  Frame();
  EXPECT_TRUE(Near(AtWorld(1, 0.5f), 255, 255, 255));
  EXPECT_TRUE(Near(AtWorld(0.3f, 0.5f), 0, 0, 0)) << "the override replaces the sprite's own size";
}
