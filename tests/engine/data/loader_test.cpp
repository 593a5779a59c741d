// Scene data is where level designers work; a fault there must be reported with the file, the JSON path
// and what was expected, and a loaded scene must behave like one built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/data/SceneLoader.h"

namespace engine {
namespace {

// Loads scenes and prefabs from the fixtures folder into a component made for the purpose, and
// checks the fields, references, hooks and errors that come out. Probe has a field for each kind
// of value under test, and its registration ties the JSON names to the members. Tests either load
// straight into the world, or into staging, where the result carries the errors and the active
// scene is left alone. Each test starts from a reset world with a build list of two scenes, 0 and
// 1.
enum class Mode { quiet = 0, loud = 1 };
PORCELAIN_ENUM(Mode, {"quiet", 0}, {"loud", 1});

// A plain record held by value in Probe's list; being no component, it also serves as a name that
// a hook must refuse.
struct Mark {
  std::string event_name;
  bool completed = false;
};
PORCELAIN_RECORD(Mark) {
  r.Field("event_name", &Mark::event_name);
  r.Field("completed", &Mark::completed);
}

// Counts destroyed probes outside any object, so it can be read after the objects are gone.
int g_destroyed = 0;

class Probe : public Component {
 public:
  int count = 0;
  Color colour;
  Mode mode = Mode::quiet;
  std::vector<int> numbers;
  int sound = 0;
  Ref<GameObject> target;
  Ref<GameObject> other;
  Ref<Probe> probe;
  std::vector<Mark> marks;
  EventHook on_hit;
  int added = 0;
  void Add(int n) { added += n; }
  void OnDestroy() override { ++g_destroyed; }
};
PORCELAIN_COMPONENT(Probe) {
  t.Field("count", &Probe::count);
  t.Field("colour", &Probe::colour);
  t.Field("mode", &Probe::mode);
  t.Field("numbers", &Probe::numbers);
  // Index marks the number as one that points into a table of the kind "sound"; a load that is
  // asked for uses lists it under that kind.
  t.Field("sound", &Probe::sound).Index("sound");
  t.Field("target", &Probe::target);
  t.Field("other", &Probe::other);
  t.Field("probe", &Probe::probe);
  t.Field("marks", &Probe::marks);
  t.Field("on_hit", &Probe::on_hit);
  t.Method("Add", &Probe::Add);
}

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Log::SetQuiet(true);
    Paths::SetDataDir(PORCELAIN_FIXTURES_DIR "/data");
    World::Get().SetBuildList({{0, "scenes/room.json", "Room"}, {1, "scenes/other.json", "Other"}});
    // Comes after World::Reset, so probes destroyed by the reset itself are not counted.
    g_destroyed = 0;
  }
  void TearDown() override { World::Reset(); }
};

TEST_F(LoaderTest, SceneFieldsPrefabsOverridesAndHooksLoad) {
  ASSERT_TRUE(World::Get().LoadSceneNow("scenes/room.json", 0));
  GameObject* keeper = World::Get().FindWithTag("Keeper");
  ASSERT_NE(keeper, nullptr);
  Probe* p = keeper->GetComponent<Probe>();
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->colour.r, 1.0f);
  // Alpha is a byte over 255, here about 0.502, not exactly one half.
  EXPECT_NEAR(p->colour.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(p->mode, Mode::loud);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p->marks.size(), 2u);
  EXPECT_TRUE(p->marks[0].completed);
  EXPECT_EQ(p->marks[1].event_name, "b");

  // One lamp is reached through a reference to its component and the other through one to its
  // object, so both kinds of reference are covered.
  GameObject* lamp1 = p->probe->gameObject();
  GameObject* lamp2 = p->other.get();
  ASSERT_TRUE(lamp1 && lamp2 && lamp1 != lamp2);
  EXPECT_EQ(lamp1->transform().position(), Vector3(1, 2));
  // The prefab's reference to its own child points into each copy, not into the template.
  Probe* l1 = lamp1->GetComponent<Probe>();
  Probe* l2 = lamp2->GetComponent<Probe>();
  EXPECT_EQ(l1->target.get(), lamp1->transform().Find("Light")->gameObject());
  EXPECT_EQ(l2->target.get(), lamp2->transform().Find("Light")->gameObject());
  // Both lamps come from one prefab but hold different counts, so an override on one must not
  // reach the other.
  EXPECT_EQ(l1->count, 2);
  EXPECT_EQ(l2->count, 9);
  // The first light has to start off, or the hook below would prove nothing by turning it on.
  EXPECT_FALSE(l1->target->activeSelf());
  EXPECT_TRUE(l2->target->activeSelf());

  p->on_hit.Invoke();
  EXPECT_TRUE(l1->target->activeSelf());
  EXPECT_EQ(p->added, 5);
}

TEST_F(LoaderTest, EveryErrorNamesFileObjectJsonPathAndExpectationAndANearName) {
  SceneLoadResult r = SceneLoader::LoadIntoStaging("scenes/broken.json");
  EXPECT_FALSE(r.ok);
  std::string all;
  // Joined into one text, so the order of the errors does not matter.
  for (const auto& e : r.errors) all += e + "\n";
  const char* expected[] = {
      "scenes/broken.json: /objects/0 \"A\"/components/0/fields/count: expected a whole number, got a string \"seven\"",
      "scenes/broken.json: /objects/0 \"A\"/components/0/fields/nope: unknown field \"nope\" of Probe",
      "scenes/broken.json: /objects/0 \"A\"/components/0/fields/cuont: unknown field \"cuont\" of Probe (did you mean "
      "\"count\"?)",
      "scenes/broken.json: /objects/0 \"A\"/components/0/fields/other: expected an object, but \"@missing\" names no object",
      "scenes/broken.json: /objects/0 \"A\"/components/1/type: unknown component type \"NoSuchComponent\"",
      "scenes/broken.json: /objects/0 \"A\"/components/2/type: unknown component type \"probe\" (did you mean \"Probe\"?)",
      "scenes/broken.json: /objects/1 \"B\"/components/0/fields/probe: expected an object with a Probe, but \"@a/Child\" has "
      "no child",
      "scenes/broken.json: /objects/1 \"B\"/components/0/fields/on_hit/0: no component of 'A' has a bindable method "
      "\"Unknown\"",
  };
  for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << "missing: " << e << "\nin:\n" << all;
  // The load must go on past each fault to collect all eight, and the equal count rules out extra
  // messages, such as a second one for the same fault.
  EXPECT_EQ(r.errors.size(), std::size(expected)) << all;
}

TEST_F(LoaderTest, FailedLoadKeepsTheCurrentScene) {
  ASSERT_TRUE(World::Get().LoadSceneNow("scenes/other.json", 1));
  // The load is refused as a whole: the object and build index checked next are still those of the
  // scene loaded before it.
  EXPECT_FALSE(World::Get().LoadSceneNow("scenes/broken.json", -1));
  EXPECT_NE(World::Get().Find("Fresh"), nullptr);
  EXPECT_EQ(World::Get().activeScene().build_index, 1);
}

TEST_F(LoaderTest, SceneLoadKeepsDontDestroyOnLoadAndDestroysTheRestAtEndOfFrame) {
  ASSERT_TRUE(World::Get().LoadSceneNow("scenes/room.json", 0));
  GameObject* keeper = World::Get().FindWithTag("Keeper");
  DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, so it can be tested after the frame, when a
  // plain pointer would dangle.
  Ref<GameObject> lamp = World::Get().Find("Lamp");
  // A Destroy and a scene load in the same frame: both happen at the end of it, the destroy first.
  Destroy(keeper->GetComponent<Probe>()->other.get());
  SceneManager::LoadScene(1);
  EXPECT_TRUE(lamp);
  EXPECT_EQ(World::Get().activeScene().build_index, 0);
  World::Get().Frame(0.02);
  EXPECT_EQ(World::Get().activeScene().build_index, 1);
  EXPECT_FALSE(lamp);
  // One lamp goes by Destroy and the other with its scene. A third count would mean that the
  // keeper's own Probe was destroyed.
  EXPECT_EQ(g_destroyed, 2);  // both lamps; the keeper survives
  EXPECT_NE(World::Get().FindWithTag("Keeper"), nullptr);
  EXPECT_NE(World::Get().Find("Fresh"), nullptr);
}

TEST_F(LoaderTest, UnknownBuildIndexIsRefusedWithAMessage) {
  Log::SetCapture(10);
  SceneManager::LoadScene(42);
  // The index is checked in the call itself, so no load is left waiting for the end of the frame.
  EXPECT_FALSE(World::Get().HasPendingSceneLoad());
  EXPECT_NE(Log::Captured().find("scene 42 is not in the scene list"), std::string::npos);
  Log::SetCapture(0);
}

TEST_F(LoaderTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
  ASSERT_TRUE(World::Get().LoadSceneNow("scenes/room.json", 0));
  GameObject* lamp = World::Get().Find("Lamp");
  GameObject* keeper = World::Get().FindWithTag("Keeper");
  GameObject* copy = World::Get().Instantiate(*keeper, Vector3(5, 5), 90);
  Probe* orig = keeper->GetComponent<Probe>();
  Probe* cp = copy->GetComponent<Probe>();
  EXPECT_EQ(cp->count, 7);
  EXPECT_EQ(cp->other.get(), orig->other.get());  // outside the copied tree: unchanged
  EXPECT_EQ(copy->transform().position(), Vector3(5, 5));
  EXPECT_FLOAT_EQ(copy->transform().eulerAngles().z, 90);
  GameObject* lamp_copy = World::Get().Instantiate(*lamp);
  // The light is inside the copied tree, so here the reference must move to the copy's own child.
  EXPECT_EQ(lamp_copy->GetComponent<Probe>()->target.get(), lamp_copy->transform().Find("Light")->gameObject());
  cp->on_hit.Invoke();
  EXPECT_EQ(cp->added, 5);  // the hook's call on the copied object goes to the copy
  EXPECT_EQ(orig->added, 0);
}

TEST_F(LoaderTest, HooksSwitchComponentsOnAndOffByType) {
  ASSERT_TRUE(World::Get().LoadSceneNow("scenes/room.json", 0));
  GameObject* keeper = World::Get().FindWithTag("Keeper");
  Probe* p = keeper->GetComponent<Probe>();
  HookCall call;
  call.target = keeper;
  call.component = "Probe";
  call.method = "SetEnabled";
  call.arg.kind = ArgKind::Bool;
  call.arg.b = false;
  // Binding looks up the names and returns an error text, empty on success. It comes before
  // push_back because the hook receives a copy of the call as it then stands. Probe registers only
  // Add, so SetEnabled has to be found without its help.
  ASSERT_EQ(BindHookCall(call), "");
  EventHook hook;
  hook.calls.push_back(call);
  hook.Invoke();
  EXPECT_FALSE(p->enabled());
  call.component = "Mark";
  EXPECT_NE(BindHookCall(call), "");
}

TEST_F(LoaderTest, DataPathsCannotLeaveTheDataFolder) {
  std::vector<std::string> errors;
  EXPECT_EQ(SceneLoader::LoadPrefab("../secret.json", errors), nullptr);
  EXPECT_EQ(SceneLoader::LoadPrefab("/etc/passwd", errors), nullptr);
  // One message for each refused path: the first climbs out of the folder, the second is absolute.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(LoaderTest, IndexUsesAreRecordedForTheLint) {
  std::vector<IndexUse> uses;
  SceneLoadResult r = SceneLoader::LoadIntoStaging("scenes/room.json", &uses);
  ASSERT_TRUE(r.ok);
  // Probe has other whole-number fields, count and numbers, but only sound is registered with
  // Index.
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].kind, "sound");
  EXPECT_EQ(uses[0].value, 4);
  EXPECT_EQ(uses[0].path, "/objects/0 \"Keeper\"/components/0/fields/sound") << "the object named for messages";
}

}  // namespace
}  // namespace engine
