// Masks decide where masked sprites show; the light map darkens the world but not the Overlay layer or
// the interface.
#include "RenderTestSupport.h"
#include "engine/render/Light2D.h"
#include "engine/render/LightingSettings.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using render_test::Near;

namespace {

// Draws small scenes of solid sprites offscreen and reads single pixels at world positions to see
// what masks and lights did to them. Both fixtures put a floor behind everything, so a hidden
// sprite shows as the floor's colour and the light on a white floor can be read directly as a
// pixel value. Components hold plain pointers to sprites owned by the fixture or the test, which
// must live until the last frame that draws them. Objects are changed between frames, and each
// check follows a new Frame().
SpriteRenderer* AddSprite(const Sprite* s, Vector2 at, const char* layer = "Floor") {
  GameObject* go = GameObject::Create("sprite");
  go->transform().SetPosition({at.x, at.y, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = s;
  r->sorting_layer_name = layer;
  return r;
}

SpriteMask* AddMask(const Sprite* s, Vector2 at) {
  GameObject* go = GameObject::Create("mask");
  go->transform().SetPosition({at.x, at.y, 0});
  auto* m = go->AddComponent<SpriteMask>();
  m->sprite = s;
  return m;
}

class MaskTest : public render_test::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    MakeCamera(Color{0, 0, 1, 1});
    floor_ = render_test::SolidSprite("#00ff00", 6, 3);
    red_ = render_test::SolidSprite("#ff0000", 4, 2);
    // The mask's colour appears in no expected pixel, so a mask drawn by mistake would show up as
    // a wrong colour.
    mask_ = render_test::SolidSprite("#123456", 1, 1, /*circle=*/true);
    AddSprite(floor_.get(), {0, 0}, "Background");
  }
  std::unique_ptr<Sprite> floor_, red_, mask_;
};

}  // namespace

TEST_F(MaskTest, InsideMaskShowsOnlyWithinTheMasksOpaqueArea) {
  SpriteRenderer* r = AddSprite(red_.get(), {0, 0});
  r->mask_interaction = SpriteMaskInteraction::VisibleInsideMask;
  AddMask(mask_.get(), {1, 0});
  Frame();
  EXPECT_TRUE(Near(AtWorld(1, 0), 255, 0, 0)) << "inside the mask: " << AtWorld(1, 0);
  EXPECT_TRUE(Near(AtWorld(-1, 0), 0, 255, 0)) << "outside the mask the floor shows: " << AtWorld(-1, 0);
  // The circle's corner box is not part of it: the mask is its opaque area, not its rectangle.
  EXPECT_TRUE(Near(AtWorld(1.45f, 0.45f), 0, 255, 0)) << AtWorld(1.45f, 0.45f);
  EXPECT_TRUE(Near(AtWorld(2.5f, 0), 0, 255, 0)) << "the mask itself is never drawn";
  EXPECT_EQ(system_->lastStats().masked_runs, 1);
}

TEST_F(MaskTest, OutsideMaskIsTheReverseAndUnmaskedSpritesIgnoreMasks) {
  SpriteRenderer* r = AddSprite(red_.get(), {0, 0});
  r->mask_interaction = SpriteMaskInteraction::VisibleOutsideMask;
  auto white = render_test::SolidSprite("#ffffff", 0.5f, 0.5f);
  // It covers y 0.05 to 0.55, across the top of the mask at 0.5. The order of 1 puts it in front
  // of the red sprite on the same layer.
  AddSprite(white.get(), {1, 0.3f})->sorting_order = 1;  // unmasked, partly over the mask
  AddMask(mask_.get(), {1, 0});
  Frame();
  EXPECT_TRUE(Near(AtWorld(1, -0.2f), 0, 255, 0)) << "hidden inside the mask: " << AtWorld(1, -0.2f);
  EXPECT_TRUE(Near(AtWorld(-1, 0), 255, 0, 0)) << "shown outside: " << AtWorld(-1, 0);
  EXPECT_TRUE(Near(AtWorld(1, 0.2f), 255, 255, 255)) << "an unmasked sprite draws inside the mask too";
  EXPECT_TRUE(Near(AtWorld(1, 0.5f), 255, 255, 255)) << "and outside it";
}

TEST_F(MaskTest, MaskFollowsItsObjectAndMaskedSpritesKeepTheirSortPlace) {
  SpriteRenderer* r = AddSprite(red_.get(), {0, 0});
  r->mask_interaction = SpriteMaskInteraction::VisibleInsideMask;
  auto white = render_test::SolidSprite("#ffffff", 0.4f, 0.4f);
  SpriteRenderer* front = AddSprite(white.get(), {-1, 0}, "Foreground");
  SpriteMask* m = AddMask(mask_.get(), {1, 0});
  Frame();
  EXPECT_TRUE(Near(AtWorld(1, 0), 255, 0, 0));
  m->transform().SetPosition({-1, 0, 0});
  Frame();
  EXPECT_TRUE(Near(AtWorld(1, 0), 0, 255, 0)) << "the old place is no longer masked";
  EXPECT_TRUE(Near(AtWorld(-1, 0), 255, 255, 255)) << "a later layer stays in front of the masked sprite";
  // 0.35 above the centre is past the white sprite's half height of 0.2 yet within the mask's
  // radius of 0.5, so red is what remains to be seen.
  EXPECT_TRUE(Near(AtWorld(-1, 0.35f), 255, 0, 0)) << "the masked sprite shows at the new place";
  // The white sprite covers the point read next, so it has to go for the floor to be visible
  // there.
  front->SetEnabled(false);
  m->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(AtWorld(-1, 0), 0, 255, 0)) << "with no mask left, an inside-mask sprite shows nowhere";
}

// ---------------------------------------------------------------- lights

namespace {
class LightTest : public render_test::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    MakeCamera();
    // White and as large as the 6.4 x 3.6 view, so each pixel not covered by something else shows
    // the light map's own value.
    floor_ = render_test::SolidSprite("#ffffff", 6.4f, 3.6f);
    light_sprite_ = render_test::SolidSprite("#ffffff", 1, 1);
    AddSprite(floor_.get(), {0, 0}, "Floor");
  }
  Light2D* AddLight(Vector2 at, Color c, float intensity) {
    GameObject* go = GameObject::Create("light");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* l = go->AddComponent<Light2D>();
    l->sprite = light_sprite_.get();
    l->color = c;
    l->intensity = intensity;
    return l;
  }
  std::unique_ptr<Sprite> floor_, light_sprite_;
};
}  // namespace

TEST_F(LightTest, WithoutSettingsTheSceneIsFullyBright) {
  // A red light at full strength would turn the centre red if it were applied without settings.
  AddLight({0, 0}, Color{1, 0, 0, 1}, 1);
  Frame();
  EXPECT_TRUE(Near(AtWorld(2, 1), 255, 255, 255));
  EXPECT_TRUE(Near(AtWorld(0, 0), 255, 255, 255)) << "lights add nothing to an unlit scene";
  EXPECT_FALSE(system_->lastStats().lit);
}

// Each light is a square reaching 0.5 units from its centre. Ambient 0.1 gives 26; half a red
// light on top gives 0.6 * 255 = 153; the white light sums to 1.1 and stops at 255. The red light
// spans x 0.5 to 1.5 and the blue 0.9 to 1.9, so 0.7 sees red alone and 1.2 sees both.
TEST_F(LightTest, DarkWhereUnlitBrightUnderLightsAndLightsAdd) {
  GameObject::Create("settings")->AddComponent<LightingSettings>()->ambient = Color{0.1f, 0.1f, 0.1f, 1};
  AddLight({-2, 0}, Color{1, 1, 1, 1}, 1);
  AddLight({1, 0}, Color{1, 0, 0, 1}, 0.5f);
  AddLight({1.4f, 0}, Color{0, 0, 1, 1}, 0.5f);
  Light2D* scaled = AddLight({2.5f, 1}, Color{0, 1, 0, 1}, 1);
  // At half scale the light reaches 0.25 units. The point 0.4 below its centre would be lit at
  // full scale and must be dark here.
  scaled->transform().SetLocalScale({0.5f, 0.5f});
  Frame();
  EXPECT_TRUE(Near(AtWorld(0, 1.5f), 26, 26, 26)) << "ambient only: " << AtWorld(0, 1.5f);
  EXPECT_TRUE(Near(AtWorld(-2, 0), 255, 255, 255)) << "a full white light: " << AtWorld(-2, 0);
  EXPECT_TRUE(Near(AtWorld(0.7f, 0), 153, 26, 26)) << "ambient + half red: " << AtWorld(0.7f, 0);
  EXPECT_TRUE(Near(AtWorld(1.2f, 0), 153, 26, 153)) << "overlapping lights add: " << AtWorld(1.2f, 0);
  EXPECT_TRUE(Near(AtWorld(2.5f, 1), 26, 255, 26)) << AtWorld(2.5f, 1);
  EXPECT_TRUE(Near(AtWorld(2.5f, 0.6f), 26, 26, 26)) << "the object's scale shrinks the light";
  EXPECT_EQ(system_->lastStats().lights, 4);
}

TEST_F(LightTest, OverlayLayerAndInterfaceAreNotDarkened) {
  // With black ambient and no lights, whatever the light map multiplies becomes black, so any
  // colour left was drawn after it.
  GameObject::Create("settings")->AddComponent<LightingSettings>()->ambient = Color{0, 0, 0, 1};
  auto red = render_test::SolidSprite("#ff0000", 1, 1);
  AddSprite(red.get(), {-2, 0}, "Overlay");
  AddSprite(red.get(), {2, 0}, "Foreground");
  // 192 x 108 reference pixels are 32 x 18 on the 320 x 180 frame, which takes in the pixel read
  // at {5, 5}.
  system_->AddOverlayPass([](RenderContext& ctx) { ctx.FillRect({0, 0, 192, 108}, Color{0, 0, 1, 1}); }, 0);
  Frame();
  EXPECT_TRUE(Near(AtWorld(-2, 0), 255, 0, 0)) << "Overlay glows in the dark";
  EXPECT_TRUE(Near(AtWorld(2, 0), 0, 0, 0)) << "Foreground is darkened";
  EXPECT_TRUE(Near(AtPixel(5, 5), 0, 0, 255)) << "the interface is drawn after the light map";
}
