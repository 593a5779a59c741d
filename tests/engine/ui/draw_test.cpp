// What the canvas pass draws: hierarchy order, visibility, canvas order, control states on their graphics,
// image fitting and filling; no allocation in a frame where nothing changed; and the pass itself inside a
// render system drawing into a software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

#include "tests/support/AllocationWatch.h"

namespace engine::ui_test {
namespace {

using Call = RecordingPainter::Call;

// Builds small canvases and checks what the interface draws, in two ways. The earlier tests draw
// into a RecordingPainter and compare its list of calls, while the later ones run a RenderSystem
// on a software renderer over an SDL surface and read pixels from a captured frame. Scenes are
// stepped through the world before they are drawn, and the world and the interface are shared by
// the whole process. Tests with a renderer therefore have to take their render system out of the
// world and release the interface's renderer resources before destroying the renderer.
GameObject* Tinted(GameObject* parent, const char* name, float x, float y, float w, float h, Color c) {
  GameObject* go = MakeBox(parent, name, x, y, w, h);
  go->AddComponent<Image>()->color = c;
  return go;
}

class DrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Sprite paths such as "sprites/ui/button.svg" are then found in the source tree, whatever
    // directory the test is run from.
    Paths::SetAssetsDir(std::string(PORCELAIN_SOURCE_DIR) + "/assets");
  }
  // The colours of the fills, in drawing order, as a string of their red components' tenths.
  std::string FillOrder() {
    RecordingPainter painter;
    Ui().Draw(painter);
    std::string order;
    // Adding 0.5 rounds to the nearest tenth, so a product just below a whole number does not lose
    // one: 0.9 gives 9.5, cut to "9". A fill adds a single digit only while its red is below 0.95;
    // full red would add "10".
    for (const Call& c : painter.calls)
      if (c.kind == Call::Fill) order += std::to_string(static_cast<int>(c.color.r * 10 + 0.5f));
    return order;
  }
};

TEST_F(DrawTest, ParentsBeforeChildrenSiblingsInOrderCanvasesBySortingOrder) {
  // The front canvas is made first, so drawing in order of creation would give the wrong string.
  GameObject* front = MakeCanvas("Front", 5);
  GameObject* back = MakeCanvas("Back", -1);
  GameObject* panel = Tinted(front, "Panel", 0, 0, 800, 600, {0.1f, 0, 0, 1});
  GameObject* a = Tinted(panel, "A", 10, 10, 100, 100, {0.2f, 0, 0, 1});
  Tinted(a, "A1", 0, 0, 10, 10, {0.3f, 0, 0, 1});
  Tinted(panel, "B", 200, 10, 100, 100, {0.4f, 0, 0, 1});
  Tinted(back, "Backdrop", 0, 0, 1920, 1080, {0.9f, 0, 0, 1});
  Step();
  // The back canvas (-1) comes first with 9, then the panel 1, its child A 2, A's child 3, and
  // last A's sibling B 4.
  EXPECT_EQ(FillOrder(), "91234");

  // Inactive objects hide with their children; a disabled graphic hides alone.
  a->SetActive(false);
  // Both 2 and 3 are gone, without a step in between: drawing sees the change at once.
  EXPECT_EQ(FillOrder(), "914");
  a->SetActive(true);
  a->GetComponent<Image>()->SetEnabled(false);
  // Only 2 is missing; A1 still draws under a parent whose image is off.
  EXPECT_EQ(FillOrder(), "9134");
  // A transparent colour draws nothing; raising the back canvas puts it in front.
  a->GetComponent<Image>()->SetEnabled(true);
  panel->GetComponent<Image>()->color.a = 0;
  back->GetComponent<Canvas>()->sorting_order = 6;
  // The panel's 1 is gone but its children remain, and 9 moves to the end because 6 is above the
  // front canvas's 5.
  EXPECT_EQ(FillOrder(), "2349");
  front->SetActive(false);
  EXPECT_EQ(FillOrder(), "9");
}

TEST_F(DrawTest, ControlsShowTheirStateOnTheirGraphic) {
  GameObject* canvas = MakeCanvas();
  auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  std::string error;
  const Sprite* normal = Sprite::Load("sprites/ui/button.svg", error);
  const Sprite* glow = Sprite::Load("sprites/ui/button_selected.svg", error);
  ASSERT_TRUE(normal && glow) << error;

  Button* tinted = MakeButton(canvas, "Tinted", 100, 100);
  tinted->selected_color = {0.5f, 0.5f, 0.5f, 1};
  tinted->disabled_color = {0.25f, 0.25f, 0.25f, 0.5f};
  // With a white image the recorded colour is the state's own colour, so the checks can compare
  // the two directly.
  tinted->GetComponent<Image>()->color = {1, 1, 1, 1};
  Button* swapped = MakeButton(canvas, "Swapped", 100, 300, 520, 96);
  swapped->transition = SelectableTransition::SpriteSwap;
  swapped->GetComponent<Image>()->sprite = normal;
  swapped->selected_sprite = glow;
  Step();

  // Each use has a painter of its own and returns a copy of its calls, so the list holds exactly
  // one drawing.
  auto draw = [&] {
    RecordingPainter painter;
    Ui().Draw(painter);
    return painter.calls;
  };
  auto calls = draw();
  // Siblings draw in order of creation: index 0 is the tinted button and index 1 the swapped one.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].color, Color(1, 1, 1, 1));
  EXPECT_EQ(calls[1].sprite, normal);

  es->SetSelectedGameObject(tinted->gameObject());
  calls = draw();
  EXPECT_EQ(calls[0].color, Color(0.5f, 0.5f, 0.5f, 1));
  es->SetSelectedGameObject(swapped->gameObject());
  calls = draw();
  // The selection has moved on, so the first button must have dropped its tint.
  EXPECT_EQ(calls[0].color, Color(1, 1, 1, 1));
  EXPECT_EQ(calls[1].sprite, glow);
  tinted->interactable = false;
  calls = draw();
  EXPECT_EQ(calls[0].color, Color(0.25f, 0.25f, 0.25f, 0.5f));
  // Switching a control off gives its graphic back its own look.
  swapped->SetEnabled(false);
  calls = draw();
  // This button is still the selected object, yet its image is a separate component that stays
  // enabled and goes back to the normal sprite.
  EXPECT_EQ(calls[1].sprite, normal);
}

TEST_F(DrawTest, ImagesKeepTheirProportionsAndFillFromTheLeft) {
  GameObject* canvas = MakeCanvas();
  std::string error;
  const Sprite* button = Sprite::Load("sprites/ui/button.svg", error);  // 520 x 96
  ASSERT_NE(button, nullptr) << error;
  Image* img = MakeBox(canvas, "Slot", 100, 100, 260, 260)->AddComponent<Image>();
  img->sprite = button;
  img->preserve_aspect = true;
  Step();
  RecordingPainter p1;
  Ui().Draw(p1);
  ASSERT_EQ(p1.calls.size(), 1u);
  EXPECT_NEAR(p1.calls[0].rect.w, 260, 1e-3f);
  // The width is the limit: 260 * 96 / 520 = 48 high. The 212 left over is halved, which puts the
  // top at 100 + 106 = 206.
  EXPECT_NEAR(p1.calls[0].rect.h, 260 * 96 / 520.0f, 1e-3f);
  EXPECT_NEAR(p1.calls[0].rect.y, 100 + (260 - 260 * 96 / 520.0f) / 2, 1e-3f);

  img->preserve_aspect = false;
  img->type = ImageType::Filled;
  img->fill_amount = 0.25f;
  RecordingPainter p2;
  Ui().Draw(p2);
  ASSERT_EQ(p2.calls.size(), 3u);
  EXPECT_EQ(p2.calls[0].kind, Call::Clip);
  // A quarter of 260 is 65. The clip does the cutting, while the sprite in the next call keeps its
  // full rectangle and so is not squeezed.
  EXPECT_EQ(p2.calls[0].rect, (Rect{100, 100, 65, 260}));
  EXPECT_EQ(p2.calls[1].rect, (Rect{100, 100, 260, 260}));
  EXPECT_EQ(p2.calls[2].kind, Call::Unclip);
  img->fill_amount = 0;
  RecordingPainter p3;
  Ui().Draw(p3);
  // An empty fill leaves out the clip and unclip as well as the sprite.
  EXPECT_TRUE(p3.calls.empty());
}

TEST_F(DrawTest, AFrameInWhichNothingChangesAllocatesNothing) {
  // A level interface in small: text box, inventory slots, joystick, action button, options with a switch.
  GameObject* canvas = MakeCanvas();
  auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* box = Tinted(canvas, "t_box", 210, 800, 1500, 250, {0.2f, 0.1f, 0.1f, 1});
  Text* text = MakeBox(box, "tmp_gui", 56, 40, 1388, 170)->AddComponent<Text>();
  text->text = "¿Quién anda ahí? La muñeca de porcelana abrió los ojos y miró hacia la puerta del salón.";
  for (int i = 0; i < 6; ++i) {
    GameObject* slot = Tinted(canvas, "slot", 300.0f + 170.0f * i, 200, 160, 160, {0.3f, 0.3f, 0.3f, 1});
    MakeBox(slot, "name", 0, 120, 160, 40)->AddComponent<Text>()->text = "Llave";
  }
  GameObject* stick = Tinted(canvas, "jstick", 100, 700, 260, 260, {1, 1, 1, 0.5f});
  stick->AddComponent<Joystick>();
  Button* action = MakeButton(canvas, "action_button", 1650, 800, 170, 170);
  auto* toggle = MakeBox(canvas, "anim_check", 100, 100, 90, 90)->AddComponent<Toggle>();
  toggle->gameObject()->AddComponent<Image>();
  es->first_selected_game_object = action->gameObject();
  Input::SetAxisOverride("Horizontal", 1);  // a held direction, past its first move
  RecordingPainter painter;
  Step(3);
  // These drawings come before the count starts, so that anything built on first use is already in
  // place.
  Ui().Draw(painter);
  Ui().Draw(painter);

  const long before = alloc_watch::Count();
  for (int frame = 0; frame < 10; ++frame) {
    // Clearing a vector keeps its capacity, and the painter reserved room for 256 calls, so
    // recording does not add allocations of its own.
    painter.calls.clear();
    // Input and drawing are called directly instead of through Step, which keeps the rest of the
    // world's frame out of the count.
    Ui().ProcessInput(Input::pointers());
    Ui().Draw(painter);
  }
  EXPECT_EQ(alloc_watch::Count() - before, 0);
  // Guards against passing for the wrong reason: a frame that drew nothing would allocate nothing
  // too.
  EXPECT_GT(painter.calls.size(), 8u);
}

TEST_F(DrawTest, TheCanvasIsAnOverlayPassOfTheRenderSystem) {
  // Half the reference size of 1920 x 1080, so a position in reference pixels is halved to find
  // its pixel in the frame.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    RenderSystem render(renderer);
    render.SetPresentEnabled(false);
    World::Get().AddSystem(&render);
    GameObject* canvas = MakeCanvas();
    Tinted(canvas, "Red", 0, 0, 960, 1080, {1, 0, 0, 1});  // the left half of the picture
    Text* label = MakeBox(canvas, "Label", 1000, 100, 800, 200)->AddComponent<Text>();
    label->text = "¡Hola!";
    label->font_size = 80;
    Step();
    SDL_Surface* frame = render.CaptureFrame();
    ASSERT_NE(frame, nullptr);
    auto pixel = [&](int x, int y) { return PixelAt(frame, x, y); };
    EXPECT_EQ(pixel(100, 270), 0xFF0000);
    // The label's box, 800 x 200 at (1000, 100), becomes x 500 to 900 and y 50 to 150. The red
    // ends at x 480, so whatever is lit in this area comes from the text.
    int lit = 0;
    for (int y = 50; y < 150; ++y)
      for (int x = 500; x < 900; ++x) lit += pixel(x, y) != 0;
    EXPECT_GT(lit, 100);  // the text, at half size in the smaller picture
    SDL_FreeSurface(frame);
    // The order matters: the world lets go of the local render system while it still exists, and
    // the interface gives up its renderer resources while the renderer is still alive.
    World::Get().RemoveSystem(&render);
    UiSystem::ReleaseRendererResources();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST_F(DrawTest, ARenderSystemMadeWhereTheLastOneWasDrawsTheCanvasToo) {
  // A tool (the rooms' benchmark) makes a new render system for each measurement; the allocator may put
  // it where the one before it was, and the interface must not take it for the old one.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  GameObject* canvas = MakeCanvas();
  Tinted(canvas, "Red", 0, 0, 960, 1080, {1, 0, 0, 1});
  // An optional builds its value in its own storage, so each emplace lands at the same address.
  // That makes certain what an allocator would do only now and then.
  std::optional<RenderSystem> render;
  const void* first_place = nullptr;
  // The third pass leaves out AttachTo, so the interface has to find the new render system by
  // itself.
  for (const bool attach_by_hand : {true, true, false}) {
    SCOPED_TRACE(attach_by_hand ? "attached by hand" : "found in the world");
    render.emplace(renderer);
    if (!first_place) first_place = &*render;
    ASSERT_EQ(&*render, first_place) << "the same place each time";
    render->SetPresentEnabled(false);
    World::Get().AddSystem(&*render);
    if (attach_by_hand) UiSystem::Get().AttachTo(*render);
    Step();
    SDL_Surface* frame = render->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(PixelAt(frame, 100, 270), 0xFF0000u) << "the canvas drawn through this render system";
    SDL_FreeSurface(frame);
    World::Get().RemoveSystem(&*render);
    UiSystem::ReleaseRendererResources();
    // Destroyed before the next emplace, so each pass begins with no render system at all.
    render.reset();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST_F(DrawTest, ACoverLeavesOutWhatItHidesAndASoftVeilGoesUnderTheWorldsStretch) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    RenderSystem render(renderer);
    render.SetPresentEnabled(false);
    render.SetWorldDivisor(2);
    World::Get().AddSystem(&render);
    GameObject* canvas = MakeCanvas();
    GameObject* early = Tinted(canvas, "Early", 0, 0, 200, 200, {0, 1, 0, 1});  // green, top left
    Image* back = Tinted(canvas, "Back", 0, 0, 1920, 1080, {0, 0, 1, 1})->GetComponent<Image>();
    // In the frame this covers x 480 to 580 and y 270 to 370, and (530, 320) is its centre. The
    // green square covers 0 to 100 both ways, so (50, 50) lies inside it and (240, 135) sees only
    // the backdrop.
    Tinted(canvas, "Red", 960, 540, 200, 200, {1, 0, 0, 1});
    struct Case {
      const char* what;
      float back_alpha;
      bool soft, early_shown, covered, soft_lead;
      int corner, middle;  ///< 0xRRGGBB at (50, 50) and (240, 135)
    };
    // Half blue over green leaves about 0x80 of each, 0x008080; over black it leaves 0x000080. The
    // last two rows differ in whether the green square is shown: with it drawn first, a veil moved
    // down to the world's frame would end up beneath it. The middle colour is the same in both, so
    // soft_lead is what tells the two paths apart.
    const Case cases[] = {
        {"an opaque backdrop hides what was drawn before it", 1, false, true, true, false, 0x0000FF, 0x0000FF},
        {"a veil lets it show", 0.5f, false, true, false, false, 0x008080, 0x000080},
        {"a soft veil behind something sharp stays in place", 0.5f, true, true, false, false, 0x008080, 0x000080},
        {"a soft veil first goes on the world's frame", 0.5f, true, false, false, true, 0x000080, 0x000080},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The same objects serve all the cases, so each pass sets all three values and nothing is
      // left over from the one before.
      early->SetActive(c.early_shown);
      back->color.a = c.back_alpha;
      back->soft = c.soft;
      Step();
      EXPECT_EQ(render.lastStats().covered, c.covered);
      EXPECT_EQ(render.lastStats().soft_lead, c.soft_lead);
      SDL_Surface* frame = render.CaptureFrame();
      ASSERT_NE(frame, nullptr);
      // Blending at half alpha may round either way, so each channel may be off by 3. Channels are
      // compared one by one, because a small error in one could otherwise look like a large
      // difference in the whole number.
      auto near = [&](int x, int y, int want) {
        const int got = PixelAt(frame, x, y);
        for (int shift : {16, 8, 0})
          if (std::abs(((got >> shift) & 0xFF) - ((want >> shift) & 0xFF)) > 3) return false;
        return true;
      };
      EXPECT_TRUE(near(50, 50, c.corner)) << std::hex << PixelAt(frame, 50, 50);
      EXPECT_TRUE(near(240, 135, c.middle)) << std::hex << PixelAt(frame, 240, 135);
      EXPECT_EQ(PixelAt(frame, 530, 320), 0xFF0000) << "drawn last, sharp, at the picture's resolution";
      SDL_FreeSurface(frame);
    }
    World::Get().RemoveSystem(&render);
    UiSystem::ReleaseRendererResources();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine::ui_test
