// Each scene adapts to the build's platform and the visual options when it starts.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/EventSystem.h"
#include "game/core/startup/StartupSwitches.h"
#include "tests/game/GameTestBase.h"

namespace game {
namespace {

// Opens one fixture room under different platforms and options and checks the state its objects
// have after two frames. A test picks the platform while creating the manager, sets options on
// that manager and then calls Open, because the room adapts as it starts. HookCounter keeps the
// argument of each call in order, so a missing, extra or reordered platform hook shows up as a
// different list.
class HookCounter : public engine::Component {
 public:
  std::vector<int> calls;
  void Count(int n) { calls.push_back(n); }
};
PORCELAIN_COMPONENT(HookCounter) { t.Method("Count", &HookCounter::Count); }

constexpr const char* kRoom = PORCELAIN_FIXTURES_DIR "/game/startup_room.json";

class StartupTest : public GameTestBase {
 protected:
  // The override is set first so that the manager is already created under platform p; the
  // controllers have to be in place before Open.
  GameManager* Manager(platform p, std::vector<std::string> controllers = {}) {
    GameManager::SetPlatformOverride(p);
    GameManager* gm = MakeManagerOnly();
    gm->controllers = std::move(controllers);
    return gm;
  }
  void Open() {
    ASSERT_TRUE(engine::Harness::LoadScene(kRoom));
    StepFrames(2);
  }
  template <class T>
  T* Find(const char* name) {
    // The lookup is dereferenced at once, so the named object must exist. A check for absence asks
    // the World directly, as the one for PcOnly does.
    return engine::World::Get().Find(name)->GetComponent<T>();
  }
  void TearDown() override {
    // The override is static and would otherwise carry over into the next test.
    GameManager::SetPlatformOverride(std::nullopt);
    GameTestBase::TearDown();
  }
};

TEST_F(StartupTest, PlatformHookPcObjectAndFirstSelectionFollowThePlatform) {
  struct Case {
    platform p;
    std::vector<std::string> controllers;
    std::vector<int> calls;
    bool pc_shown, selected;
  };
  // The desktop rows expect a second call, 10, only while no controller is listed: windows gives
  // {2, 10}, and with "Pad" just {2}.
  const Case cases[] = {
      {platform::android, {}, {0}, false, false},
      {platform::ios, {}, {1}, false, true},
      {platform::windows, {}, {2, 10}, true, true},
      {platform::windows, {"Pad"}, {2}, true, true},
      {platform::mac, {}, {3, 10}, true, true},
  };
  for (const Case& c : cases) {
    Manager(c.p, c.controllers);
    Open();
    EXPECT_EQ(Find<HookCounter>("Probe")->calls, c.calls) << static_cast<int>(c.p);
    EXPECT_EQ(engine::World::Get().Find("PcOnly") != nullptr, c.pc_shown) << static_cast<int>(c.p);
    auto* events = Find<engine::EventSystem>("Events");
    EXPECT_EQ(events->currentSelectedGameObject() != nullptr, c.selected) << static_cast<int>(c.p);
  }
}

TEST_F(StartupTest, PostProcessingAndAnimationsFollowTheOptions) {
  for (bool on : {true, false}) {
    GameManager* gm = Manager(platform::windows);
    gm->postproccesing_active = on;
    gm->SetFlag(ProgressFlag::animations_option, on);
    Open();
    EXPECT_EQ(Find<engine::PostProcessLayer>("Camera")->enabled(), on);
    EXPECT_EQ(Find<engine::PostProcessVolume>("Camera")->enabled(), on);
    EXPECT_EQ(Find<engine::Animator>("Decoration")->enabled(), on);
    // The option switched in the menu acts at once on post-processing only.
    gm->postproccesing_active = !on;
    // No frame runs before the next check, so this call itself has to apply the new value.
    Find<PostProccesingActivator>("Camera")->ActivePProcess();
    EXPECT_EQ(Find<engine::PostProcessLayer>("Camera")->enabled(), !on);
    gm->SetFlag(ProgressFlag::animations_option, !on);
    // The animator gets a frame in which it could react; its state must still be the one from the
    // room's start.
    StepFrames(1);
    EXPECT_EQ(Find<engine::Animator>("Decoration")->enabled(), on);
  }
}

TEST_F(StartupTest, EveryRoomOpensAtTheSavedZoom) {
  for (bool zoomed : {true, false}) {
    GameManager* gm = Manager(platform::windows);
    gm->SetFlag(ProgressFlag::camera_zoomed_in, zoomed);
    Open();
    auto* cam = Find<engine::FollowCamera>("Camera");
    EXPECT_FLOAT_EQ(cam->orthographic_size, zoomed ? 3.5f : 4.0f);
    EXPECT_EQ(gm->camera_vitual.get(), cam);
  }
}

}  // namespace
}  // namespace game
