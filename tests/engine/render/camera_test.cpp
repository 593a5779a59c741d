// The follow camera: damping, confinement, snapping to a new target, and the main camera taking its
// pose and size; conversions between world and screen.
#include <cmath>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderContext.h"

using namespace engine;
using CameraDrawTest = render_test::OffscreenTest;

namespace {

// Exercises the chain from a target's transform through the active follow camera to the main
// camera, in a world stepped by hand at 0.02 s a frame. The fixture builds all three objects after
// a reset, and the tests read the result from the main camera, so taking over the pose is covered
// along with the follow arithmetic. Follow() moves the view at once; later moves of the target
// show only after frames have run. The last two tests check the conversions between world,
// viewport and reference pixels.
class FollowCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    camera_ = GameObject::Create("Main Camera")->AddComponent<Camera>();
    vcam_ = GameObject::Create("CM vcam")->AddComponent<FollowCamera>();
    target_ = GameObject::Create("Player");
  }
  void TearDown() override { World::Reset(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Frame(0.02);
  }
  Vector2 CamPos() const { return camera_->transform().position().xy(); }

  Camera* camera_ = nullptr;
  FollowCamera* vcam_ = nullptr;
  GameObject* target_ = nullptr;
};

}  // namespace

TEST_F(FollowCameraTest, FollowSnapsThenDampsTowardsAMovingTarget) {
  target_->transform().SetPosition({2, 1, 0});
  vcam_->damping = 0.5f;
  // The position is read before any frame runs, so Follow() itself has to place the main camera
  // and cannot leave it to the next update.
  vcam_->Follow(target_);
  EXPECT_EQ(CamPos(), (Vector2{2, 1})) << "a room starts with the view on the player";
  target_->transform().SetPosition({4, 1, 0});
  Frames(1);
  const float x1 = CamPos().x;
  EXPECT_GT(x1, 2.0f);
  EXPECT_LT(x1, 2.2f) << "one 0.02 s frame closes about 4% of the gap with 0.5 s damping";
  // Damping closes the share 1 - exp(-dt / damping) of the gap each frame: 1 - exp(-0.04) is
  // 0.0392, so a gap of 2 leaves x at about 2.078.
  EXPECT_NEAR(x1, 2 + 2 * (1 - std::exp(-0.02f / 0.5f)), 1e-3f);
  Frames(25);  // one time constant
  // 26 frames have run since the target moved, the first one included: exp(-1.04) is 0.353, so x
  // is near 3.29.
  EXPECT_NEAR(CamPos().x, 4 - 2 * std::exp(-26 * 0.02f / 0.5f), 0.01f);
  Frames(300);
  EXPECT_NEAR(CamPos().x, 4, 1e-3f);
  vcam_->damping = 0;
  target_->transform().SetPosition({-3, 0, 0});
  Frames(1);
  EXPECT_EQ(CamPos(), (Vector2{-3, 0})) << "no damping follows exactly";
}

TEST_F(FollowCameraTest, ConfinementKeepsTheWholeViewInsideTheRoom) {
  vcam_->orthographic_size = 4;  // view 14.2 x 8 units
  vcam_->confine = true;
  vcam_->confine_min = {-10, -6};
  vcam_->confine_max = {10, 6};
  vcam_->damping = 0.1f;
  vcam_->Follow(target_);
  // With size 4 the view is 8 units high and 14.22 wide, so its centre may move only within x
  // ±2.89 and y ±2. Target {9, 5} is held at {2.89, 2}, while {1, -1.5} lies inside and is
  // reached.
  struct Case {
    Vector2 target, expected;
  } cases[] = {{{0, 0}, {0, 0}},
               {{9, 5}, {10 - 4 * 16.0f / 9.0f, 2}},
               {{-50, -50}, {-10 + 4 * 16.0f / 9.0f, -2}},
               {{1, -1.5f}, {1, -1.5f}}};
  for (const Case& c : cases) {
    target_->transform().SetPosition({c.target.x, c.target.y, 0});
    // Every frame on the way, not only the end: the view never shows outside the room.
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      const Vector2 p = CamPos();
      ASSERT_GE(p.x - 4 * 16.0f / 9.0f, -10 - 1e-4f);
      ASSERT_LE(p.x + 4 * 16.0f / 9.0f, 10 + 1e-4f);
      ASSERT_GE(p.y - 4, -6 - 1e-4f);
      ASSERT_LE(p.y + 4, 6 + 1e-4f);
    }
    EXPECT_NEAR(CamPos().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(CamPos().y, c.expected.y, 1e-3f);
  }
  // A room narrower than the view is centred; zooming in (smaller size) frees the camera again.
  vcam_->confine_min = {-3, -6};
  // The room is 8 units wide and the view 14.22, so no centre fits; the middle, (-3 + 5) / 2 = 1,
  // is expected although the target stands at 4.
  vcam_->confine_max = {5, 6};
  target_->transform().SetPosition({4, 0, 0});
  Frames(1);
  EXPECT_NEAR(CamPos().x, 1, 1e-4f);
  vcam_->orthographic_size = 2;  // half width 3.56: the 8-unit room is wider than the view now
  vcam_->damping = 0;
  Frames(1);
  // The target at x 4 is past the last allowed centre, 5 - 3.56 = 1.44, so the view stops there.
  EXPECT_NEAR(CamPos().x, 5 - 2 * 16.0f / 9.0f, 1e-3f);
}

TEST_F(FollowCameraTest, MainCameraTakesSizeAndPoseFromTheActiveFollowCamera) {
  target_->transform().SetPosition({3, 2, 0});
  vcam_->orthographic_size = 3.5f;
  vcam_->follow = target_;  // set as scene data would: no Follow() call
  Frames(1);
  EXPECT_EQ(CamPos(), (Vector2{3, 2})) << "a target set in data is snapped to on the first frame";
  EXPECT_FLOAT_EQ(camera_->orthographic_size, 3.5f);
  // A second, higher-priority follow camera takes over; disabling it hands back.
  auto* other = GameObject::Create("vcam2")->AddComponent<FollowCamera>();
  other->priority = 20;
  other->orthographic_size = 6;
  // It has no target to follow, so its own transform supplies the pose.
  other->transform().SetPosition({-1, -1, 0});
  Frames(1);
  EXPECT_EQ(FollowCamera::Active(), other);
  EXPECT_FLOAT_EQ(camera_->orthographic_size, 6);
  EXPECT_EQ(CamPos(), (Vector2{-1, -1}));
  other->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(FollowCamera::Active(), vcam_);
  EXPECT_FLOAT_EQ(camera_->orthographic_size, 3.5f);
}

TEST_F(FollowCameraTest, MainIsTheFirstEnabledCameraAndConversionsRoundTrip) {
  auto* second = GameObject::Create("Second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera_);
  camera_->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  camera_->SetEnabled(true);
  vcam_->SetEnabled(false);
  camera_->orthographic_size = 4;
  camera_->transform().SetPosition({10, 5, 0});
  EXPECT_EQ(camera_->WorldToViewport({10, 5}), (Vector2{0.5f, 0.5f}));
  // The top left of the view is half a width left of the centre and 4 units above it. It maps to
  // {0, 0}, so viewport y grows downwards while world y grows upwards.
  const Vector2 tl = camera_->WorldToViewport({10 - 4 * 16.0f / 9.0f, 9});
  EXPECT_NEAR(tl.x, 0, 1e-5f);
  EXPECT_NEAR(tl.y, 0, 1e-5f);
  const Vector2 w = camera_->ViewportToWorld(camera_->WorldToViewport({12.5f, 3.25f}));
  EXPECT_NEAR(w.x, 12.5f, 1e-4f);
  EXPECT_NEAR(w.y, 3.25f, 1e-4f);
}

TEST_F(CameraDrawTest, ContextConvertsWorldToReferencePixels) {
  Camera* cam = MakeCamera();
  cam->transform().SetPosition({1, 1, 0});
  Vector2 screen, back;
  system_->AddOverlayPass([&](RenderContext& ctx) {
    // The point is half a view right of the camera and half a view below it, hence the bottom
    // right reference pixel, {1920, 1080}.
    screen = ctx.WorldToScreen({1 + 1.8f * 16.0f / 9.0f, 1 - 1.8f});
    back = ctx.ScreenToWorld({960, 540});
  }, 0);
  Frame();
  EXPECT_NEAR(screen.x, 1920, 0.1f);
  EXPECT_NEAR(screen.y, 1080, 0.1f);
  EXPECT_NEAR(back.x, 1, 1e-4f);
  EXPECT_NEAR(back.y, 1, 1e-4f);
}
