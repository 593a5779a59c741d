// The order of lifecycle calls is what the game's logic is written against; these tests pin it down.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace engine {
namespace {

// Holds the calls in the order they happen, as "label.Call" strings shared by all recorders. The
// tests build objects, advance the world in fixed frames and compare this list with the exact
// sequence expected, so an extra call fails as surely as a missing one. Tests clear it midway to
// drop the calls of their own setup. Two more components cover creation during an update and
// callbacks that throw.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  // Awake and OnEnable run inside AddComponent on an active object, so a label set afterwards
  // comes too late for them. Tests that need another label add the recorder to an inactive object,
  // set the label and then activate it.
  std::string label = "r";
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};
PORCELAIN_COMPONENT(Recorder) { t.Field("label", &Recorder::label); }

// Creates another recorder from inside its own Update.
class Spawner : public Component {
 public:
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    GameObject* go = GameObject::Create("child");
    go->SetActive(false);
    go->AddComponent<Recorder>()->label = "late";
    go->SetActive(true);
    // Recorded after the activation, so its place in the list shows that Awake and OnEnable ran
    // inside SetActive and were not put off.
    g_calls.push_back("spawned");
  }
};
PORCELAIN_COMPONENT(Spawner) {}

// Fails at every step, as a room component does in a room opened without its game manager.
class Failing : public Component {
 public:
  int fixed_calls = 0, frame_calls = 0;
  void FixedUpdate() override {
    // Counted before the throw, so the total includes calls that were cut short.
    ++fixed_calls;
    throw std::runtime_error("there is no game manager");
  }
  void Update() override {
    ++frame_calls;
    throw std::runtime_error("no target");
  }
};
PORCELAIN_COMPONENT(Failing) {}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    // Cleared after the world reset, so anything recorded during the reset does not leak into the
    // test.
    g_calls.clear();
    Log::SetQuiet(true);
  }
  void TearDown() override { World::Reset(); }
  // 0.02 s frames: exactly one physics step per frame.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) World::Get().Frame(0.02);
  }
};

TEST_F(LifecycleTest, CreationRunsAwakeThenOnEnableAtOnceAndStartBeforeTheFirstStep) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoCallsUntilActivated) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(g_calls.empty());
  go->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  // The second activation adds OnEnable but no Awake: Awake runs once per component, OnEnable on
  // each activation.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameWithoutUpdatingThisFrame) {
  GameObject::Create("s")->AddComponent<Spawner>();
  Step();
  // Even LateUpdate is absent, although that phase comes after the Update that created the child.
  // The child waits for the next frame and then begins with Start.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "spawned"}));
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNull) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Ref<GameObject> goref(go);
  // Gets Start out of the way, so the list below holds only the calls of the frame in which the
  // object is destroyed.
  Step();
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(goref);  // still there until the end of the frame
  Step();
  // A pending destroy does not cut the frame short: all three update calls still run, then
  // OnDisable comes before OnDestroy. After this the raw pointers dangle, so only the Refs may be
  // tested.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_FALSE(goref);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndKeepsTheirOwnFlag) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  child->SetActive(false);
  child->AddComponent<Recorder>()->label = "c";
  child->SetActive(true);
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButGotAwake) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Drops the calls made while adding and disabling the component; what remains to check is that
  // stepping it adds nothing.
  g_calls.clear();
  Step();
  EXPECT_TRUE(g_calls.empty());
  r->SetEnabled(true);
  Step();
  // Start was held back while the component was disabled, not lost: it runs after OnEnable and
  // before the first physics step.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, AnErrorCutsShortOnlyThatCallAndItsRepeatsAreCountedNotWrittenEveryStep) {
  Log::SetCapture(50);
  Log::ClearCaptured();
  auto* f = GameObject::Create("lamp")->AddComponent<Failing>();
  Step(200);
  EXPECT_EQ(f->fixed_calls, 200) << "the component goes on";
  EXPECT_EQ(f->frame_calls, 200);
  std::vector<std::string> lines;
  std::istringstream in(Log::Captured());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::string fixed =
      "error: FixedUpdate of Failing on 'lamp' was cut short: there is no game manager; it runs again at the next "
      "physics step";
  const std::string frame = "error: Update of Failing on 'lamp' was cut short: no target; it runs again next frame";
  // Each message has its own count. Failures 1 to 3 are written in full, 4 to 9 are silent, and
  // the 10th and 100th carry the count; the 200th writes nothing. That makes five pairs, ten
  // lines, for 400 failures. A count shared by both messages would reach 10 after only five
  // frames.
  const std::vector<std::string> expected = {fixed, frame, fixed, frame, fixed, frame,
                                             fixed + " [10 times so far]", frame + " [10 times so far]",
                                             fixed + " [100 times so far]", frame + " [100 times so far]"};
  EXPECT_EQ(lines, expected);
  Log::SetCapture(0);
}

}  // namespace
}  // namespace engine
