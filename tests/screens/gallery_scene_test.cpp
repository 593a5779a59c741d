// The gallery scene, headless: it loads cleanly (both variants), has something on every sorting layer, a
// masked sprite and lights in the dark; Alma walks and faces where the arrows and the joystick push her; the
// keys go to the controls and back; the toggle switches post-processing and a click fires the sparkles.
#include <SDL.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/app/demo/DemoEffectsSwitch.h"
#include "engine/app/demo/DemoFocusSwitch.h"
#include "engine/app/demo/DemoWalker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/LightingSettings.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Objects without a scene, of a scene no longer live, or inactive anywhere up their parents don't
// count. The scene pointer is tested first, before it is handed to IsLiveScene.
bool Live(const GameObject& go) { return go.scene() && World::Get().IsLiveScene(go.scene()) && go.activeInHierarchy(); }

// Walks the world's whole object list, skips empty entries and takes one T per object at most, in
// list order. Only the object's own activity is tested, not whether the component is enabled, so a
// caller who cares asks isActiveAndEnabled itself.
template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  for (const auto& go : World::Get().allObjects())
    if (go && Live(*go))
      if (T* c = go->GetComponent<T>()) out.push_back(c);
  return out;
}

// A finger on the window, which the harness treats as the 1920x1080 picture.
void Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  // Press, motion and release carry the same id, so they read as one finger.
  e.tfinger.fingerId = 3;
  // SDL gives finger positions as shares of the window, 0 to 1: x = 960 becomes 0.5.
  e.tfinger.x = x / 1920.0f;
  e.tfinger.y = y / 1080.0f;
  // Every event goes to both systems by hand, since no SDL event loop delivers it here.
  InputSystem::HandleEvent(e);
  UiSystem::HandleEvent(e);
}

void Click(float x, float y) {
  SDL_Event e{};
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  // SDL_Event is a union whose members all begin with the type, so changing it keeps the button
  // and position set above. Each half of the click gets its own frame, so the press is handled
  // before the release arrives.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    e.type = type;
    InputSystem::HandleEvent(e);
    UiSystem::HandleEvent(e);
    Harness::StepFrames(1);
  }
}

// Reads the rectangle last recorded for the control, so call it after Load has stepped its frames.
// A left edge of 200 and a width of 100 give x = 250.
Vector2 Centre(const RectLayout& r) {
  const Rect s = r.lastScreenRect();
  return {s.x + s.w / 2, s.y + s.h / 2};
}

class GalleryScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Capture is on and emptied before Boot, so the log printed when a scene fails to load
    // includes what booting said.
    Log::SetQuiet(true);
    Log::SetCapture(400);
    Log::ClearCaptured();
    Harness::Boot();
  }
  // The log settings belong to the whole process, so they are put back for the tests that follow,
  // after the shutdown has had its say quietly.
  void TearDown() override {
    Harness::Shutdown();
    Log::SetCapture(0);
    Log::SetQuiet(false);
  }

  void Load(const std::string& scene) {
    ASSERT_TRUE(Harness::LoadScene(scene)) << Log::Captured();
    Harness::StepFrames(3);
    // Looked up again on each load: a test may load a second scene, and pointers into the first
    // must not be used after that.
    walker = World::Get().FindObjectOfType<DemoWalker>();
    ASSERT_NE(walker, nullptr);
    girl = walker->gameObject();
    animator = girl->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
  }
  Vector2 GirlAt() const { return girl->transform().position().xy(); }
  // Holds the axes for a while and lets go; returns how far she went.
  Vector2 Walk(float h, float v, double seconds) {
    const Vector2 from = GirlAt();
    Harness::SetAxis("Horizontal", h);
    Harness::SetAxis("Vertical", v);
    Harness::StepSeconds(seconds);
    // Read while the axes are still held; once they are released she goes back to an idle clip and
    // the walking one can't be seen.
    walking_clip = animator->currentClipName();
    Harness::ReleaseAll();
    // Gives the release time to reach her and the animator, so callers can check the idle state
    // straight after Walk.
    Harness::StepFrames(2);
    return GirlAt() - from;
  }
  // The first live object of exactly that name, or null, which callers check where a missing
  // object is possible.
  GameObject* Named(std::string_view name) const {
    for (const auto& go : World::Get().allObjects())
      if (go && Live(*go) && go->name() == name) return go.get();
    return nullptr;
  }

  DemoWalker* walker = nullptr;
  GameObject* girl = nullptr;
  Animator* animator = nullptr;
  std::string walking_clip;
};

TEST_F(GalleryScene, LoadsCleanlyWithEveryLayerAMaskAndLightsInTheDark) {
  for (const char* scene : {"scenes/gallery.json", "scenes/gallery_plain.json"}) {
    SCOPED_TRACE(scene);
    // Emptied for each variant, so messages of the first scene can't fail the second.
    Log::ClearCaptured();
    Load(scene);
    // Time for trouble that shows only while the scene runs, and for the particles counted below
    // to appear.
    Harness::StepFrames(30);
    const std::string& log = Log::Captured();
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;

    // A set, so many sprites on one layer count once; the size reaches kCount only when no layer
    // is left without an enabled sprite.
    std::set<int> layers;
    for (SpriteRenderer* r : All<SpriteRenderer>()) {
      EXPECT_NE(r->sprite, nullptr) << r->gameObject()->name();
      EXPECT_TRUE(SortingLayers::IsKnown(r->sorting_layer_name)) << r->sorting_layer_name;
      if (r->sprite && r->isActiveAndEnabled()) layers.insert(r->SortingLayerIndex());
    }
    EXPECT_EQ(layers.size(), static_cast<size_t>(SortingLayers::kCount));

    const auto masks = All<SpriteMask>();
    ASSERT_EQ(masks.size(), 1u);
    int inside = 0;
    for (SpriteRenderer* r : All<SpriteRenderer>())
      if (r->mask_interaction == SpriteMaskInteraction::VisibleInsideMask) ++inside;
    EXPECT_EQ(inside, 1);

    ASSERT_NE(LightingSettings::Current(), nullptr);
    const Color ambient = LightingSettings::Current()->ambient;
    // The sum of three channels: 0.45 is an average of 0.15 each.
    EXPECT_LT(ambient.r + ambient.g + ambient.b, 0.45f) << "the room is meant to be dark";
    std::set<std::string> light_sprites;
    for (Light2D* l : All<Light2D>())
      if (l->sprite) light_sprites.insert(l->sprite->key());
    EXPECT_GE(All<Light2D>().size(), 5u);
    EXPECT_TRUE(light_sprites.count("sprites/rooms/common/light_warm.svg"));
    EXPECT_TRUE(light_sprites.count("sprites/rooms/common/light_cold.svg"));

    // Every control of the interface is there, and the texts carry the three languages' letters.
    EXPECT_FALSE(All<Button>().empty());
    EXPECT_EQ(All<Toggle>().size(), 1u);
    EXPECT_EQ(All<InputField>().size(), 1u);
    EXPECT_EQ(All<Joystick>().size(), 1u);
    EXPECT_EQ(All<EventSystem>().size(), 1u);
    // All texts are joined, so a letter may stand in any of them.
    std::string texts;
    for (Text* t : All<Text>()) texts += t->text;
    for (const char* letters : {"¡", "¿", "ñ", "á", "è", "à", "ù"})
      EXPECT_NE(texts.find(letters), std::string::npos) << letters;

    // The key's sparkles play on their own.
    int alive = 0;
    for (ParticleSystem2D* p : All<ParticleSystem2D>()) alive += p->particleCount();
    EXPECT_GT(alive, 0);
  }
}

TEST_F(GalleryScene, AlmaWalksWhereTheArrowsPushAndFacesTheLastWay) {
  Load("scenes/gallery.json");
  EXPECT_EQ(animator->currentClipName(), "idle_down") << "she starts facing the viewer";
  // Taken before she moves, to compare with the camera after the long walk down at the end.
  const float camera_y = Camera::main()->Centre().y;

  struct Case {
    const char* what;
    float h, v;
    const char* walk_clip;
    const char* idle_clip;
  };
  const Case cases[] = {
      {"right", 1, 0, "walk_right", "idle_right"},
      {"left", -1, 0, "walk_left", "idle_left"},
      {"down", 0, -1, "walk_down", "idle_down"},
      {"up", 0, 1, "walk_up", "idle_up"},
  };
  // The cases share one scene without reloading. Each push is followed by its opposite, so she
  // ends near where she began and stays clear of the walls.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector2 moved = Walk(c.h, c.v, 0.5);
    // 3 units a second; the first step starts moving in the physics step after the push.
    EXPECT_NEAR(moved.x, c.h * 1.5f, 0.15f);
    // Half a second at 3 units gives 1.5; the tolerance of 0.15 is 0.05 s of walking. For "up", x
    // should stay near 0 and y gain about 1.5.
    EXPECT_NEAR(moved.y, c.v * 1.5f, 0.15f);
    EXPECT_EQ(walking_clip, c.walk_clip);
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_EQ(animator->currentClipName(), c.idle_clip);
    EXPECT_FALSE(walker->walking());
  }

  // A diagonal is no faster than a straight walk; the walls hold her in the room.
  const Vector2 diagonal = Walk(1, 1, 0.5);
  // About 1.06 on each axis. Were the push not limited to length 1, she would cover about 2.12 and
  // fail.
  EXPECT_NEAR(std::sqrt(diagonal.x * diagonal.x + diagonal.y * diagonal.y), 1.5f, 0.15f);
  // Unhindered, 5 seconds would take her 15 units down.
  Walk(0, -1, 5);
  EXPECT_GT(GirlAt().y, -5.0f);
  EXPECT_LT(Camera::main()->Centre().y, camera_y - 1) << "the follow camera goes with her";
}

TEST_F(GalleryScene, TheJoystickWalksHerToo) {
  Load("scenes/gallery.json");
  auto* stick = World::Get().FindObjectOfType<Joystick>();
  ASSERT_NE(stick, nullptr);
  const Vector2 c = Centre(*stick->GetComponent<RectLayout>());
  const Vector2 from = GirlAt();
  Finger(SDL_FINGERDOWN, c.x, c.y);
  // The press gets a frame of its own, so the motion after it counts as a drag from the stick's
  // centre.
  Harness::StepFrames(1);
  Finger(SDL_FINGERMOTION, c.x, c.y + 130);  // straight down, a full push
  Harness::StepSeconds(0.5);
  // Screen y grows downwards while the axis grows upwards, so a finger moved by +130 reads as -1.
  // Checked before the finger lifts.
  EXPECT_NEAR(stick->Vertical(), -1, 0.01f);
  EXPECT_EQ(animator->currentClipName(), "walk_down");
  Finger(SDL_FINGERUP, c.x, c.y + 130);
  Harness::StepFrames(2);
  EXPECT_NEAR(GirlAt().y - from.y, -1.5f, 0.15f);
  EXPECT_NEAR(GirlAt().x, from.x, 0.01f);
}

TEST_F(GalleryScene, TheKeysGoToTheControlsAndBack) {
  Load("scenes/gallery.json");
  EventSystem* events = EventSystem::current();
  ASSERT_NE(events, nullptr);
  GameObject* button = Named("SparklesButton");
  GameObject* toggle = Named("EffectsToggle");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "nothing is highlighted while she walks";

  // R1 hands the keys over: the first control is selected and the walker disabled, which is why
  // the axis below can't move her.
  Harness::PressButton("R1");
  Harness::StepFrames(1);
  EXPECT_EQ(events->currentSelectedGameObject(), button);
  EXPECT_FALSE(walker->enabled());

  // Down moves the selection, not her.
  const Vector2 from = GirlAt();
  Harness::SetAxis("Vertical", -1);
  Harness::StepFrames(2);
  Harness::ReleaseAll();
  Harness::StepFrames(2);
  EXPECT_EQ(events->currentSelectedGameObject(), toggle);
  EXPECT_NEAR(GirlAt().x, from.x, 1e-4f);
  EXPECT_NEAR(GirlAt().y, from.y, 1e-4f);

  // Submit on the toggle switches post-processing off, and on again.
  ASSERT_NE(PostProcessVolume::Current(), nullptr);
  Harness::PressButton("AButton");
  Harness::StepFrames(1);
  EXPECT_FALSE(toggle->GetComponent<Toggle>()->is_on);
  // With the effects off there is no current volume at all, so null is the sign of "off".
  EXPECT_EQ(PostProcessVolume::Current(), nullptr);
  Harness::PressButton("AButton");
  Harness::StepFrames(1);
  EXPECT_NE(PostProcessVolume::Current(), nullptr);

  Harness::PressButton("XButton");
  Harness::StepFrames(1);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_TRUE(walker->enabled());
  // 0.3 s at 3 units is about 0.9; asking for 0.5 leaves room for a slow start.
  EXPECT_GT(Walk(1, 0, 0.3).x, 0.5f);
}

TEST_F(GalleryScene, StartingOnTheControlsSelectsTheFirstOne) {
  // A scene kept beside the tests, so it is reached by a full path from the source directory set
  // at build time.
  Load(std::string(PORCELAIN_SOURCE_DIR) + "/tests/screens/gallery_at_controls.json");
  ASSERT_NE(EventSystem::current(), nullptr);
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), Named("SparklesButton"));
  EXPECT_FALSE(walker->enabled());
  // The axis really is pushed, so standing still shows that the walker is off from the start.
  EXPECT_NEAR(Walk(1, 0, 0.3).x, 0, 1e-4f);
}

TEST_F(GalleryScene, TypingANameNeverWalksHer) {
  Load("scenes/gallery.json");
  auto* field = World::Get().FindObjectOfType<InputField>();
  ASSERT_NE(field, nullptr);
  const Vector2 c = Centre(*field->GetComponent<RectLayout>());
  Click(c.x, c.y);
  // Everything below depends on the focus: without it the same axis and button would walk her and
  // switch to the controls.
  ASSERT_TRUE(field->isFocused());
  const Vector2 from = GirlAt();
  Harness::SetAxis("Horizontal", 1);  // "D" is a letter of a name as well as a walking key
  Harness::PressButton("R1");         // and so is "E"
  Harness::StepFrames(10);
  Harness::ReleaseAll();
  EXPECT_NEAR(GirlAt().x, from.x, 1e-4f);
  EXPECT_TRUE(walker->enabled()) << "E typed into the field does not switch to the controls";
  field->DeactivateInputField();
  // Walking again once the focus is dropped shows that the typing held her, not a wall or a
  // disabled walker.
  EXPECT_GT(Walk(1, 0, 0.3).x, 0.5f);
}

TEST_F(GalleryScene, PointersPressTheControlsInEitherMode) {
  Load("scenes/gallery.json");
  auto* toggle = World::Get().FindObjectOfType<Toggle>();
  ASSERT_NE(toggle, nullptr);
  GameObject* burst = Named("LaceTable")->transform().Find("Burst")->gameObject();
  auto* sparkles = burst->GetComponent<ParticleSystem2D>();
  // Empty before the click, so the particles counted after it come from the button.
  EXPECT_EQ(sparkles->particleCount(), 0);

  const Vector2 b = Centre(*Named("SparklesButton")->GetComponent<RectLayout>());
  Click(b.x, b.y);
  EXPECT_GT(sparkles->particleCount(), 20);

  const Vector2 t = Centre(*toggle->GetComponent<RectLayout>());
  Click(t.x, t.y);
  EXPECT_FALSE(toggle->is_on);
  EXPECT_EQ(PostProcessVolume::Current(), nullptr);
  Click(t.x, t.y);
  EXPECT_TRUE(toggle->is_on);
  EXPECT_NE(PostProcessVolume::Current(), nullptr);
}

TEST_F(GalleryScene, ThePlainVariantStartsWithPostProcessingOff) {
  Load("scenes/gallery_plain.json");
  auto* toggle = World::Get().FindObjectOfType<Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->is_on);
  EXPECT_EQ(PostProcessVolume::Current(), nullptr);
  // Set from code, with no pointer or key, and checked without stepping a frame: the change must
  // reach the volume within the call.
  toggle->SetIsOn(true);
  EXPECT_NE(PostProcessVolume::Current(), nullptr);
  EXPECT_TRUE(World::Get().FindObjectOfType<DemoEffectsSwitch>()->effectsActive());
}

}  // namespace
