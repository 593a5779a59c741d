/*
 * Plays the game from outside for the tests: it boots to the menu, plants save files, steers the
 * girl frame by frame to a point, presses buttons, and reads back the room, the text box and the
 * save. Walking is a loop of reading her position, pushing towards the target and stepping one
 * frame. Each push goes through Hold, Press or Nudge, which set the harness's axes and buttons or,
 * when keyboard is set, send SDL events for the bound keys. The held keys sit in one static record
 * that LetGo must clear between uses. A failed ASSERT leaves only the helper it stands in, so
 * callers check HasFatalFailure before going on.
 */
#include "tests/game/playthrough/PlaythroughDriver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/core/save/SaveValidation.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "tools/save_inspector/GameDataJson.h"

namespace game {

using engine::Harness;
using engine::Vector2;
using playthrough::SaveSpec;

namespace {

// How far to lean towards a point d away: full tilt while far, easing off near it.
float Stick(float d, float tol) {
  if (std::abs(d) <= tol) return 0;
  // Full tilt lasts until a third of a unit is left: 0.5 away clamps to 1, while 0.2 away gives
  // 0.6.
  const float v = std::clamp(d * 3.0f, -1.0f, 1.0f);
  // A small lean is raised to 0.35 with its sign kept, so 0.05 away pushes 0.35 rather than 0.15
  // and she still creeps into the tolerance.
  return std::abs(v) < 0.35f ? std::copysign(0.35f, v) : v;
}

// ---- the keyboard, as data/input.json binds it: the first key of each list.

const engine::AxisBinding* AxisNamed(const std::string& name) {
  for (const engine::AxisBinding& a : engine::InputSystem::bindings().axes)
    if (a.name == name) return &a;
  // This failure is not fatal, so the test runs on and the caller has to check for null.
  ADD_FAILURE() << "no axis " << name << " in the bindings";
  return nullptr;
}

SDL_Scancode KeyOf(const std::vector<int>& keys, const std::string& what) {
  if (keys.empty()) {
    ADD_FAILURE() << "no key is bound to " << what;
    return SDL_SCANCODE_UNKNOWN;
  }
  // Only the first bound key is ever used; an empty list has already been reported above and
  // yields the unknown scancode, which SendKey drops.
  return static_cast<SDL_Scancode>(keys.front());
}

SDL_Scancode ButtonKey(const std::string& name) {
  for (const engine::ButtonBinding& b : engine::InputSystem::bindings().buttons)
    if (b.name == name) return KeyOf(b.keys, name);
  ADD_FAILURE() << "no button " << name << " in the bindings";
  return SDL_SCANCODE_UNKNOWN;
}

/// The key of an axis's direction: v > 0 its positive key, v < 0 its negative one.
SDL_Scancode AxisKey(const std::string& axis, float v) {
  const engine::AxisBinding* a = AxisNamed(axis);
  if (!a) return SDL_SCANCODE_UNKNOWN;
  // Zero would count as the negative direction, so HoldKeys asks for a key only once HeldThisFrame
  // has found a real lean.
  return KeyOf(v > 0 ? a->positive_keys : a->negative_keys, axis + (v > 0 ? " +" : " -"));
}

void SendKey(SDL_Scancode sc, bool down) {
  if (sc == SDL_SCANCODE_UNKNOWN) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  Harness::HandleEvent(e);  // as the program's loop hands it on
}

// The arrow keys held now, so that a held direction is not pressed again each frame, and how far each axis
// is owed towards its next held frame.
struct KeyHand {
  std::set<SDL_Scancode> held;
  float owed[2] = {0, 0};
};
KeyHand& Keys() {
  // One record serves the whole process, so keys left down by one walk are still known to the next
  // caller until LetGo resets them.
  static KeyHand hand;
  return hand;
}

// A key has no half way: a lean of part of full tilt is given as the key held for that share of the frames,
// as a player taps an arrow to creep up on a spot, so that she keeps to the line the stick would take.
bool HeldThisFrame(float lean, float& owed) {
  const float a = std::abs(lean);
  if (a >= 0.99f) {
    owed = 0;
    return true;
  }
  // Dropping the debt here keeps a finished walk's leftover share from bringing on an early tap in
  // the next one.
  if (a < 0.05f) {
    owed = 0;
    return false;
  }
  // A lean of 0.35 adds up to 0.35, 0.70, then 1.05: the key is down on the third frame and 0.05
  // is carried over. Subtracting one instead of clearing keeps the long-run share of held frames
  // equal to the lean.
  owed += a;
  if (owed < 1.0f) return false;
  owed -= 1.0f;
  return true;
}

void HoldKeys(float h, float v) {
  KeyHand& hand = Keys();
  std::set<SDL_Scancode> want;
  if (HeldThisFrame(h, hand.owed[0])) want.insert(AxisKey("Horizontal", h));
  if (HeldThisFrame(v, hand.owed[1])) want.insert(AxisKey("Vertical", v));
  // Releases go out before presses, so turning from left to right never has both arrows down
  // together.
  for (SDL_Scancode k : hand.held)
    if (!want.count(k)) SendKey(k, false);
  for (SDL_Scancode k : want)
    if (!hand.held.count(k)) SendKey(k, true);
  hand.held = want;
}

// The list sizes of the game's own data, as the start scene gives them to the game manager.
void ListSizes(size_t& flags, size_t& values) {
  // Both sizes stay zero if no root object carries a GameManager, and then any flag or value in a
  // spec fails PlaceSave's range check.
  flags = values = 0;
  engine::World& w = engine::World::Get();
  // The scene is read from staging while the active one stays as it is, and the loop at the end
  // destroys the staged roots from the last to the first until none is left.
  engine::SceneLoadResult r = engine::SceneLoader::LoadIntoStaging("scenes/start.json");
  EXPECT_TRUE(r.ok) << "the start scene does not load";
  for (engine::GameObject* root : w.stagingScene().roots) {
    if (const GameManager* gm = root->GetComponent<GameManager>()) {
      flags = gm->events.size();
      values = gm->events_int.size();
    }
  }
  while (!w.stagingScene().roots.empty()) w.DestroyImmediate(w.stagingScene().roots.back());
}

}  // namespace

// ---------------------------------------------------------------- starting

void Playthrough::BootToMenu() {
  // Input still held from an earlier run would otherwise act on the menu's first selection.
  LetGo();
  // With the old pointer cleared, the null check after the load can pass only if loading the start
  // scene has set a manager.
  GameManager::instance = nullptr;
  ASSERT_TRUE(Harness::LoadBuildIndex(0));
  ASSERT_NE(GameManager::instance.get(), nullptr);
  EXPECT_EQ(ActiveScene(), 0);
  ASSERT_TRUE(Harness::StepUntil([] { return ActiveScene() == playthrough::kMenu; }, 2.0))
      << "the start scene never opened the menu";
  Harness::StepFrames(2);  // the menu's first frame picks its first selection
}

void Playthrough::NewGameFromMenu() {
  BootToMenu();
  // A fatal failure inside BootToMenu returns from that function alone; without this check the
  // presses would go to whatever scene is open.
  if (HasFatalFailure()) return;
  ASSERT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/NewGame"));
  Press();
  ASSERT_EQ(ActiveScene(), playthrough::kVestibule) << "New game did not open the first room";
}

void Playthrough::ContinueFromMenu() {
  BootToMenu();
  if (HasFatalFailure()) return;
  // One push down moves the selection from New game, where the menu starts, to Continue.
  Nudge("Vertical", -1);
  ASSERT_EQ(Selected(), Obj("MenuCanvas/Front/Buttons/Continue"));
  // Read before the press, so that the expected room is the one the manager held in the menu and
  // not one set on entering.
  const int saved_room = GM().last_scene;
  Press();
  ASSERT_EQ(ActiveScene(), saved_room) << "Continue did not open the saved room";
}

void Playthrough::PlaceSave(const SaveSpec& spec) {
  size_t flag_count = 0, value_count = 0;
  ListSizes(flag_count, value_count);
  GameData d;
  // The list is made as long as the game's own and all false, so only flags named in the spec are
  // set. A negative index turns into a huge size_t and is stopped by the range check as well.
  d.events_done.assign(flag_count, false);
  for (ProgressFlag f : spec.flags) {
    const auto i = static_cast<size_t>(Index(f));
    ASSERT_LT(i, flag_count) << Label(f);
    d.events_done[i] = true;
  }
  d.events_value.assign(value_count, 0);
  for (const auto& [value, v] : spec.values) {
    const auto i = static_cast<size_t>(Index(value));
    ASSERT_LT(i, value_count) << Label(value);
    d.events_value[i] = v;
  }
  d.index_room = spec.room;
  d.pos = static_cast<std::int32_t>(spec.side);
  d.look_dir = {spec.look.x, spec.look.y};
  d.item_index.assign(spec.items.begin(), spec.items.end());
  d.playTime = {0, 0, 0};
  d.postprocess = true;
  ASSERT_TRUE(SaveSystem::Save(d));
}

void Playthrough::PlaceSaveJson(const std::string& path) {
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot read " << path;
  // Exceptions are off and comments are allowed: bad input comes back as a discarded value, which
  // the next line tests.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
  ASSERT_FALSE(j.is_discarded()) << path << " is not JSON";
  std::string error;
  const std::optional<GameData> d = save_inspector::FromJson(j, error);
  ASSERT_TRUE(d.has_value()) << path << ": " << error;
  ASSERT_TRUE(SaveSystem::Save(*d));
}

// ---------------------------------------------------------------- moving and acting

bool Playthrough::WalkTo(Vector2 target, const char* what, float tol) {
  // Three seconds of grace plus one for every two units: a walk of 6 units may take 6 seconds.
  const double budget = 3.0 + std::hypot(target.x - Where().x, target.y - Where().y) / 2.0;
  double walked = 0;
  const int scene = ActiveScene();
  while (true) {
    const Vector2 at = Where();
    const float dx = target.x - at.x, dy = target.y - at.y;
    // Each axis is tested on its own, so arrival means a square around the target, not a circle.
    if (std::abs(dx) <= tol && std::abs(dy) <= tol) break;
    // Without a girl Where gives NaN, which fails every distance comparison, so the Girl test is
    // what ends the walk then. A change of scene ends it too, since the target belongs to the room
    // she started in.
    if (walked > budget || ActiveScene() != scene || !Girl()) {
      LetGo();
      ADD_FAILURE() << "walking to " << what << " " << Describe(target) << ": stuck at " << Describe(at) << " after "
                    << walked << " s in scene " << ActiveScene();
      return false;
    }
    const double frame = Harness::frameSeconds();
    // Time spent paused, as during a narration, is not charged to the budget, and nothing is
    // pushed meanwhile.
    if (GM().paused) {
      Hold(0, 0);
    } else {
      // When her controls are reversed the push is flipped, so she still closes in on the target.
      const float way = feet_reversed ? -1.0f : 1.0f;
      Hold(way * Stick(dx, tol), way * Stick(dy, tol));
      walked += frame;
    }
    Harness::StepFrames(1);
  }
  Hold(0, 0);
  Harness::StepSeconds(0.05);  // she stops
  return true;
}

bool Playthrough::WalkThrough(Vector2 target, int next_scene, const char* what) {
  double t = 0;
  while (ActiveScene() != next_scene) {
    if (t > 12.0) {
      LetGo();
      ADD_FAILURE() << "walking through " << what << " to scene " << next_scene << ": still in scene " << ActiveScene()
                    << " at " << Describe(Where());
      return false;
    }
    // She may be missing while the rooms change; the clock runs on regardless, so the 12 second
    // limit still holds.
    if (Girl()) {
      const Vector2 at = Where();
      const float way = feet_reversed ? -1.0f : 1.0f;
      Hold(way * Stick(target.x - at.x, 0.05f), way * Stick(target.y - at.y, 0.05f));
    }
    t += Harness::frameSeconds();
    Harness::StepFrames(1);
  }
  LetGo();
  Harness::StepFrames(1);  // the new room's first frame
  return true;
}

bool Playthrough::PushUntil(float h, float v, const std::function<bool()>& cond, double seconds) {
  // The push is renewed at each poll, before the condition is tested. On the keyboard this
  // matters, because a partial lean builds up its share of held frames only through repeated calls
  // to Hold.
  const bool held = Harness::StepUntil(
      [&] {
        Hold(h, v);
        return cond();
      },
      seconds);
  Hold(0, 0);
  Harness::StepSeconds(0.05);
  return held;
}

void Playthrough::Hold(float h, float v) {
  if (keyboard) {
    HoldKeys(h, v);
    return;
  }
  Harness::SetAxis("Horizontal", h);
  Harness::SetAxis("Vertical", v);
}

void Playthrough::LetGo() {
  // The key-up events must go out before the record is reset, or the game would keep those keys
  // down with nothing left here to release them.
  for (SDL_Scancode k : Keys().held) SendKey(k, false);
  Keys() = KeyHand{};
  Harness::ReleaseAll();
}

void Playthrough::Press(const char* button) {
  if (keyboard) {
    const SDL_Scancode k = ButtonKey(button);
    SendKey(k, true);
    // A frame runs between down and up so that the game sees the key held for one frame.
    Harness::StepFrames(1);
    SendKey(k, false);
  } else {
    Harness::PressButton(button);
  }
  Harness::StepSeconds(0.05);
}

void Playthrough::Nudge(const char* axis, float v) {
  if (keyboard) {
    const SDL_Scancode k = AxisKey(axis, v);
    SendKey(k, true);
    Harness::StepFrames(1);
    SendKey(k, false);
  } else {
    Harness::SetAxis(axis, v);
    Harness::StepFrames(1);
    Harness::SetAxis(axis, 0);
  }
  // A further frame with the axis at rest lets the next nudge count as a fresh push.
  Harness::StepFrames(1);
}

bool Playthrough::WaitForText(const std::string& text, double seconds) {
  UI_Level* ui = Ui();
  if (!ui || !ui->tmp_gui) {
    ADD_FAILURE() << "no text box in scene " << ActiveScene();
    return false;
  }
  // The text must match exactly, with the box open and the writing finished. The level UI is
  // looked up once, so the text has to appear in the room where the wait began.
  const bool shown = Harness::StepUntil(
      [&] { return !ui->is_writing && ui->t_box->activeSelf() && ui->tmp_gui->text == text; }, seconds);
  if (!shown) {
    ADD_FAILURE() << "waiting for \"" << text << "\": the box " << (ui->t_box->activeSelf() ? "shows" : "is hidden, last")
                  << " \"" << ui->tmp_gui->text << "\"";
  }
  return shown;
}

bool Playthrough::WaitUntilFree(double seconds) {
  return Harness::StepUntil([] { return !GM().paused; }, seconds);
}

// ---------------------------------------------------------------- reading

int Playthrough::ActiveScene() { return engine::SceneManager::GetActiveScene().build_index; }

// The instance is tested first, so this may be asked before any manager exists.
Player* Playthrough::Girl() { return GameManager::instance ? GM().current_player.get() : nullptr; }

Vector2 Playthrough::Where() {
  Player* p = Girl();
  // NaN compares false with everything, so a missing girl can't be mistaken for one who has
  // arrived.
  if (!p) return {NAN, NAN};
  const engine::Vector3 w = p->transform().position();
  return {w.x, w.y};
}

std::string Playthrough::Describe(Vector2 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ")";
  return s.str();
}

engine::GameObject* Playthrough::Obj(const std::string& path) {
  engine::Transform* t = nullptr;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (!t) {
      // The first part of the path is sought among the active scene's roots, and the later parts
      // below the object found so far. If two roots share the name, the last one is taken.
      for (engine::GameObject* root : engine::World::Get().activeScene().roots)
        if (root->name() == part) t = &root->transform();
    } else {
      t = t->Find(part.c_str());
    }
    if (!t) return nullptr;
  }
  return t ? t->gameObject() : nullptr;
}

UI_Level* Playthrough::Ui() { return UI_Level::Current(); }

engine::GameObject* Playthrough::Selected() {
  engine::EventSystem* es = engine::EventSystem::current();
  return es ? es->currentSelectedGameObject() : nullptr;
}

GameData Playthrough::Saved() {
  // The limits come from the running game's lists, so a manager must be alive when the save is
  // read.
  const GameManager& gm = GM();
  SaveLimits limits;
  limits.flag_count = gm.events.size();
  limits.value_count = gm.events_int.size();
  limits.item_count = gm.all_items.size();
  const LoadResult r = SaveSystem::LoadData(limits);
  EXPECT_EQ(r.status, LoadStatus::Loaded);
  // A failed load is reported but not fatal, and callers get an empty GameData to compare against.
  return r.data ? *r.data : GameData{};
}

bool Playthrough::SavedFlag(ProgressFlag f) {
  const GameData d = Saved();
  const auto i = static_cast<size_t>(Index(f));
  // A flag beyond the end of the saved list counts as not set.
  return i < d.events_done.size() && d.events_done[i];
}

void Playthrough::ExpectEntered(int room, InstanceDirPlayerPos side) {
  if (ActiveScene() == room) rooms_entered.insert(room);
  EXPECT_EQ(ActiveScene(), room);
  EXPECT_EQ(GM().last_scene, room);
  EXPECT_EQ(GM().instance_pos, side);
  ASSERT_NE(Girl(), nullptr) << "no girl in room " << room;
  // The save is read back from storage, so entering a room is expected to have written that room
  // and side already.
  const GameData d = Saved();
  EXPECT_EQ(d.index_room, room);
  EXPECT_EQ(d.pos, static_cast<int>(side));
}

void Playthrough::ExpectSaved(const SaveSpec& spec) {
  const GameData d = Saved();
  EXPECT_EQ(d.index_room, spec.room);
  EXPECT_EQ(d.pos, static_cast<int>(spec.side));
  // Fatal, because the two elements are indexed right below.
  ASSERT_EQ(d.look_dir.size(), 2u);
  EXPECT_EQ(d.look_dir[0], spec.look.x);
  EXPECT_EQ(d.look_dir[1], spec.look.y);
  std::set<int> wanted;
  for (ProgressFlag f : spec.flags) wanted.insert(Index(f));
  // Every flag on file is compared, so one set unexpectedly fails just as a missing one does.
  for (size_t i = 0; i < d.events_done.size(); ++i) {
    const bool want = wanted.count(static_cast<int>(i)) > 0;
    EXPECT_EQ(d.events_done[i], want) << "flag " << i << " on file";
  }
  for (size_t i = 0; i < d.events_value.size(); ++i) {
    // A value the spec does not name must be 0 on file; if it is named twice the last entry
    // counts, as in PlaceSave.
    int want = 0;
    for (const auto& [value, v] : spec.values)
      if (static_cast<size_t>(Index(value)) == i) want = v;
    EXPECT_EQ(d.events_value[i], want) << "value " << i << " on file";
  }
  // Items are compared in order, so the same items picked up in another order do not match.
  EXPECT_EQ(std::vector<int>(d.item_index.begin(), d.item_index.end()), spec.items);
}

}  // namespace game
