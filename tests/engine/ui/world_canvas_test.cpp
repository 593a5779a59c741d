// World canvases: interface trees standing in the room, laid out through the frame's camera, drawn by their
// own overlay pass before the screen canvases and never by the screen pass.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/WorldCanvas.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

using Call = RecordingPainter::Call;

class WorldCanvasTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* go = GameObject::Create("Camera");
    camera = go->AddComponent<Camera>();
    camera->orthographic_size = 5;  // 108 reference pixels to a world unit
  }

  // A world canvas at a world position with a full-size coloured child.
  static WorldCanvas* Label(const char* name, Vector2 at, Vector2 size, Color c) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition({at.x, at.y, 0});
    auto* wc = go->AddComponent<WorldCanvas>();
    wc->size = size;
    GameObject* fill = GameObject::Create("Fill", go);
    fill->AddComponent<RectLayout>()->StretchToParent();
    fill->AddComponent<Image>()->color = c;
    return wc;
  }

  std::vector<Call> Fills() {
    RecordingPainter painter;
    WorldCanvas::DrawAll(painter, *camera);
    std::vector<Call> fills;
    for (const Call& c : painter.calls)
      if (c.kind == Call::Fill) fills.push_back(c);
    return fills;
  }

  Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, ItsRectStandsAtItsWorldPlaceAndFollowsTheCameraAndItsZoom) {
  WorldCanvas* wc = Label("Label", {2, 1}, {100, 50}, {1, 0, 0, 1});
  Rect r = wc->RootNode(*camera).Screen();
  EXPECT_FLOAT_EQ(r.x, 960 + 216 - 54);
  EXPECT_FLOAT_EQ(r.y, 540 - 108 - 27);
  EXPECT_FLOAT_EQ(r.w, 108);  // 100 layout pixels are one world unit
  EXPECT_FLOAT_EQ(r.h, 54);

  camera->transform().SetPosition({2, 1, 0});
  camera->orthographic_size = 2.5f;
  r = wc->RootNode(*camera).Screen();
  EXPECT_FLOAT_EQ(r.x, 960 - 108);
  EXPECT_FLOAT_EQ(r.y, 540 - 54);
  EXPECT_FLOAT_EQ(r.w, 216);

  wc->pixels_per_unit = 50;  // coarser layout pixels: the same rect covers twice the world
  EXPECT_FLOAT_EQ(wc->RootNode(*camera).Screen().w, 432);
}

TEST_F(WorldCanvasTest, ChildrenDrawInSortingOrderOnlyWhileEnabledAndInView) {
  WorldCanvas* back = Label("Back", {0, 0}, {100, 100}, {0.2f, 0, 0, 1});
  WorldCanvas* front = Label("Front", {1, 0}, {100, 100}, {0.4f, 0, 0, 1});
  WorldCanvas* far = Label("Far", {40, 0}, {100, 100}, {0.6f, 0, 0, 1});
  front->sorting_order = 1;
  back->sorting_order = 2;
  std::vector<Call> fills = Fills();
  ASSERT_EQ(fills.size(), 2u);  // the far one is out of view
  EXPECT_FLOAT_EQ(fills[0].color.r, 0.4f);
  EXPECT_FLOAT_EQ(fills[1].color.r, 0.2f);
  EXPECT_FLOAT_EQ(fills[1].rect.x, 960 - 54);
  EXPECT_FLOAT_EQ(fills[1].rect.w, 108);

  front->gameObject()->SetActive(false);
  back->SetEnabled(false);
  EXPECT_TRUE(Fills().empty());
  far->transform().SetPosition({-3, 2, 0});
  ASSERT_EQ(Fills().size(), 1u);
  EXPECT_EQ(WorldCanvas::drawnGraphics(), 1);

  // The screen pass never draws them.
  RecordingPainter painter;
  Ui().Draw(painter);
  EXPECT_TRUE(painter.calls.empty());
}

TEST_F(WorldCanvasTest, ARenderedFrameShowsTheLabelAtItsPlaceInTheRoom) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    RenderSystem render(renderer);
    render.SetPresentEnabled(false);
    World::Get().AddSystem(&render);
    Label("Label", {-4, 2}, {100, 100}, {0, 1, 0, 1});  // a world unit square, left of and above the centre
    Step(2);
    SDL_Surface* frame = render.CaptureFrame();
    ASSERT_NE(frame, nullptr);
    auto pixel = [&](int x, int y) { return PixelAt(frame, x, y); };
    // Half-size picture: 54 pixels to a unit, the centre at (480, 270).
    EXPECT_EQ(pixel(480 - 4 * 54, 270 - 2 * 54), 0x00FF00);
    EXPECT_NE(pixel(480, 270), 0x00FF00);
    SDL_FreeSurface(frame);
    World::Get().RemoveSystem(&render);
    UiSystem::ReleaseRendererResources();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine::ui_test
