/*
 * Runs the life of objects from creation to freeing, and drives the frame. objects_ owns the game
 * objects, while behaviours_ is a flat list of enabled components that the update passes walk.
 * Activation flows through UpdateHierarchyActive, which enables or disables components; their
 * Start waits in a queue that is emptied before the passes. Destruction and scene changes asked
 * for during a frame wait for its end. Callbacks may create, disable or destroy objects in the
 * middle of a walk, so the loops go by index or hold Refs, and queues are swapped out before being
 * walked.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Constant-initialised, so the data layer may install its reader during static initialisation.
constinit SceneReader g_scene_reader;
}  // namespace

World& World::Get() {
  // Never destroyed, for the same reason as the object registry: the order of static destructors at exit
  // is not ours to choose. The app resets the world before it returns.
  static World* w = new World;
  return *w;
}

World::World()
    : active_(std::make_unique<Scene>()),
      persistent_(std::make_unique<Scene>()),
      prefab_store_(std::make_unique<Scene>()),
      staging_(std::make_unique<Scene>()) {
  active_->name = "Untitled";
  persistent_->name = "DontDestroyOnLoad";
  persistent_->kind = SceneKind::Persistent;
  prefab_store_->name = "Prefabs";
  prefab_store_->kind = SceneKind::PrefabStore;
  staging_->name = "Staging";
  staging_->kind = SceneKind::PrefabStore;  // inert like templates until moved into a live scene
  behaviours_.reserve(1024);
  start_queue_.reserve(256);
  start_scratch_.reserve(256);
}

void World::Reset() {
  World& w = Get();
  // Systems hear of the reset first, while the objects they may refer to still exist. They stay
  // registered afterwards.
  for (WorldSystem* s : w.systems_) s->OnWorldReset();
  w.pending_load_ = {};
  w.UnloadScene(*w.active_);
  w.UnloadScene(*w.persistent_);
  w.UnloadScene(*w.staging_);
  w.UnloadScene(*w.prefab_store_);
  // OnDisable and OnDestroy ran during the unloads and may have queued more objects; free those
  // before the lists are cleared.
  w.ProcessDestroyQueue();
  if (g_scene_reader.forget_prefabs) g_scene_reader.forget_prefabs();
  RoutineScheduler::Clear();
  w.objects_.clear();
  w.behaviours_.clear();
  w.holes_ = false;
  w.start_queue_.clear();
  w.destroy_queue_.clear();
  w.destroy_components_.clear();
  *w.active_ = Scene{};
  w.active_->name = "Untitled";
  w.accumulator_ = 0;
  Time::Reset();
}

// Staging and the prefab store are left out, which is what keeps their objects inactive:
// UpdateHierarchyActive gives a root there an inactive parent state, so no Awake runs.
bool World::IsLiveScene(const Scene* s) const { return s == active_.get() || s == persistent_.get(); }

const SceneEntry* World::FindBuildEntry(int build_index) const {
  for (const auto& e : build_list_)
    if (e.build_index == build_index) return &e;
  return nullptr;
}

// ---------------------------------------------------------------- safe calls

void World::SafeCall(Component* c, const char* what, const std::function<void()>& f, const char* again) {
  // Called only once something has failed, so a normal call builds no strings.
  auto who = [c] {
    const TypeInfo* t = c ? c->type() : nullptr;
    std::string w = t ? t->name : "a component";
    if (c && c->gameObject()) w += " on '" + c->gameObject()->name() + "'";
    return w;
  };
  try {
    f();
  } catch (const std::exception& e) {
    // Only this call ended: the component itself goes on, and a per-step call runs again.
    Log::Error(std::string(what) + " of " + who() + " was cut short: " + e.what() + (again ? again : ""));
  } catch (...) {
    Log::Error(std::string(what) + " of " + who() + " was cut short by an unknown error" + (again ? again : ""));
  }
}

void World::SendToComponents(GameObject* go, const std::function<void(Component*)>& f) {
  if (!go) return;
  // The size is read again on each pass because f may add components. Once f deactivates the
  // object, the remaining components get nothing.
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (!go->activeInHierarchy()) return;
    if (!c->enabled_ || c->destroyed_) continue;
    SafeCall(c, "a physics callback", [&] { f(c); });
  }
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAttached(Component* c) {
  // On an inactive object nothing happens yet; Awake then comes when UpdateHierarchyActive turns
  // the object on.
  if (c->owner_->activeInHierarchy()) EnableComponent(c);
}

// Awake runs once, on the first activation of the object, even if the component itself is
// disabled; OnEnable and the place in behaviours_ also need enabled_. Start is only queued here.
void World::EnableComponent(Component* c) {
  GameObject* go = c->owner_;
  if (!go->activeInHierarchy() || c->destroyed_) return;
  if (!c->awoken_) {
    // Set before the call, so that re-entering from inside Awake does not run it twice.
    c->awoken_ = true;
    SafeCall(c, "Awake", [c] { c->Awake(); });
    // Awake may have deactivated the object or destroyed this component.
    if (!go->activeInHierarchy() || c->destroyed_) return;
  }
  // Awake may also have enabled the component through a nested call, which has then already listed
  // it.
  if (!c->enabled_ || c->in_active_list_) return;
  c->in_active_list_ = true;
  c->active_index_ = behaviours_.size();
  behaviours_.push_back(c);
  if (!c->started_ && !c->start_queued_) {
    c->start_queued_ = true;
    start_queue_.emplace_back(c);
  }
  SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::DisableComponent(Component* c) {
  if (!c->in_active_list_) return;
  c->in_active_list_ = false;
  // The slot is emptied, not erased: CallOnBehaviours may be walking the list by index, and
  // erasing would shift later components under it. Compact closes the hole later.
  behaviours_[c->active_index_] = nullptr;
  holes_ = true;
  RoutineScheduler::StopAll(c);
  SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

// Brings the object's active state in line with its parent, its own flag and its destruction, then
// does the same for its children. The parent's state must already be right. A root takes its state
// from its scene.
void World::UpdateHierarchyActive(GameObject* go) {
  const Transform* parent = go->transform_.parent_;
  const bool parent_active = parent ? parent->owner_->active_in_hierarchy_ : IsLiveScene(go->scene_);
  const bool now = parent_active && go->active_self_ && !go->dying_;
  if (now != go->active_in_hierarchy_) {
    go->active_in_hierarchy_ = now;
    // Index loops: callbacks may add components or children while we walk.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      // The nested call has already handled all the components for the newer state, so going on
      // here would undo it.
      if (go->active_in_hierarchy_ != now) break;  // a callback flipped this object again
      if (now) {
        EnableComponent(c);
      } else {
        DisableComponent(c);
      }
    }
  }
  // Children are visited even when this object did not change, since a child's own flag may be
  // what changed, or it may be newly attached.
  for (size_t i = 0; i < go->transform_.children_.size(); ++i) {
    UpdateHierarchyActive(go->transform_.children_[i]->owner_);
  }
}

// Start may create objects whose components queue their own Start. The swap sends those to the
// emptied queue, and the outer loop runs them before returning. The two vectors trade places, so
// their capacity is reused.
void World::RunPendingStarts() {
  while (!start_queue_.empty()) {
    start_scratch_.clear();
    start_scratch_.swap(start_queue_);
    for (const Ref<Component>& r : start_scratch_) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared even when Start is skipped below: a component disabled while waiting is queued
      // again by its next EnableComponent.
      c->start_queued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      SafeCall(c, "Start", [c] { c->Start(); });
    }
  }
}

// Keeps the order of the remaining components, and so the order of calls. [A, null, B, null, C]
// becomes [A, B, C], and C's active_index_ goes from 4 to 2; DisableComponent relies on that
// index.
void World::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (!c) continue;
    c->active_index_ = out;
    behaviours_[out++] = c;
  }
  behaviours_.resize(out);
  holes_ = false;
}

void World::CallOnBehaviours(void (Component::*fn)(), const char* what, const char* again) {
  // Closing holes moves components, so it must wait until no pass is running, including an outer
  // one.
  if (holes_ && iterating_ == 0) Compact();
  ++iterating_;
  // The count is fixed here: a component enabled during the pass is appended past n and waits for
  // the next pass.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (!c || !c->started_) continue;
    // The direct call avoids wrapping each one in a std::function. On an exception, the lambda
    // rethrows it inside SafeCall, which does the logging.
    try {
      (c->*fn)();
    } catch (...) {
      SafeCall(c, what, [] { throw; }, again);
    }
  }
  --iterating_;
}

// ---------------------------------------------------------------- the frame

void World::FixedStep() {
  // Gives objects created in an earlier step their Start before their first FixedUpdate.
  RunPendingStarts();
  RoutineScheduler::OnFixedStepBegin();
  // From here until the flag is cleared, deltaTime() returns the fixed step, also for the systems
  // and the resumed routines.
  Time::SetInFixedStep(true);
  CallOnBehaviours(&Component::FixedUpdate, "FixedUpdate", "; it runs again at the next physics step");
  const float dt = Time::fixedDeltaTime();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(dt);
  RoutineScheduler::ResumeFixed();
  Time::SetInFixedStep(false);
  // Comes last, so that code inside the step still reads this step's own number.
  Time::AdvanceFixed();
}

void World::Frame(double real_delta) {
  Time::BeginFrame(real_delta);
  RoutineScheduler::OnFrameBegin();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();

  // Unspent game time carries over. With a step of 0.02 s and frames of 1/60 s, the first frame
  // runs no step; the second reaches 0.0333, runs one and keeps 0.0133. A 5 s stall adds only
  // 0.333 at normal time scale, which is 16 steps from an empty accumulator.
  accumulator_ += Time::deltaTime();
  const double step = Time::fixedDeltaTime();
  // The small tolerance keeps rounding from delaying a step that is due. A step of zero would
  // never use up the accumulator, hence the first test.
  while (step > 0 && accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    FixedStep();
  }
  // The tolerance can leave a tiny negative remainder.
  if (accumulator_ < 0) accumulator_ = 0;

  // Needed even after fixed steps: the last one may have created objects, and a short frame may
  // have run none.
  RunPendingStarts();
  RoutineScheduler::OnUpdatePhaseBegin();
  CallOnBehaviours(&Component::Update, "Update", "; it runs again next frame");
  RoutineScheduler::ResumeUpdate();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
  CallOnBehaviours(&Component::LateUpdate, "LateUpdate", "; it runs again next frame");
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  RoutineScheduler::ResumeEndOfFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();

  // By now no update pass is walking behaviours_, so objects can be freed. The scene change
  // follows, once the objects queued in this frame are gone.
  ProcessDestroyQueue();
  ProcessSceneLoad();
}

void World::AddSystem(WorldSystem* s) {
  // Adding a system twice has no effect. Systems are called in the order they were added.
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void World::RemoveSystem(WorldSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Scene* scene, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* go = owned.get();
  // Must match the object's slot in objects_; FreeTree finds it by this index.
  go->world_index_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
    // With a parent, its scene wins over the scene argument, and the object is not listed as a
    // root.
    go->scene_ = parent->owner_->scene_;
  } else if (scene) {
    scene->roots.push_back(go);
  }
  UpdateHierarchyActive(go);
  return go;
}

// Copies the tree without running callbacks. Copied references still point at the originals; map
// and comps collect what CloneInto needs to redirect them.
GameObject* World::CloneRecursive(const GameObject& src, Remapper& map,
                                  std::vector<std::pair<Component*, const Component*>>& comps, Scene* scene) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(src.name_, nullptr));
  GameObject* go = owned.get();
  go->world_index_ = objects_.size();
  objects_.push_back(std::move(owned));
  go->tag_ = src.tag_;
  go->active_self_ = src.active_self_;
  go->transform_.local_position_ = src.transform_.local_position_;
  go->transform_.local_rotation_ = src.transform_.local_rotation_;
  go->transform_.local_scale_ = src.transform_.local_scale_;
  map.Add(&src, go);
  for (const auto& sc : src.components_) {
    const TypeInfo* t = sc->type();
    if (!t || !t->create) {
      Log::Error("cannot copy a component of '" + src.name_ + "': its type is not registered");
      continue;
    }
    auto c = t->Create();
    c->enabled_ = sc->enabled_;
    c->owner_ = go;
    // Registered fields alone are copied; other members keep what the factory gave them.
    t->ForEachField([&](const FieldInfo& f) { f.Copy(c.get(), sc.get()); });
    map.Add(sc.get(), c.get());
    comps.emplace_back(c.get(), sc.get());
    go->components_.push_back(std::move(c));
  }
  for (const Transform* child : src.transform_.children_) {
    GameObject* cc = CloneRecursive(*child->owner_, map, comps, scene);
    cc->transform_.parent_ = &go->transform_;
    go->transform_.children_.push_back(&cc->transform_);
  }
  return go;
}

GameObject* World::CloneInto(const GameObject& original, Scene* scene, Transform* parent) {
  Remapper map;
  std::vector<std::pair<Component*, const Component*>> comps;
  GameObject* root = CloneRecursive(original, map, comps, scene);
  // A second pass, because a component may refer to an object cloned after it, such as a parent's
  // component that points at a child. References outside the tree stay as they are.
  for (auto& pair : comps) {
    Component* copy = pair.first;
    copy->type()->ForEachField([&](const FieldInfo& f) { f.Remap(copy, map); });
  }
  root->SetSceneRecursive(parent ? parent->owner_->scene_ : scene);
  if (parent) {
    root->transform_.parent_ = parent;
    parent->children_.push_back(&root->transform_);
  } else if (root->scene_) {
    root->scene_->roots.push_back(root);
  }
  return root;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* root = CloneInto(original, parent ? parent->owner_->scene_ : active_.get(), parent);
  // Activation comes last, so Awake and OnEnable see a complete tree with its references
  // redirected.
  UpdateHierarchyActive(root);
  return root;
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, float rotation_deg, Transform* parent) {
  GameObject* root = CloneInto(original, parent ? parent->owner_->scene_ : active_.get(), parent);
  // The pose is in world space, set after parenting and before activation, so Awake already reads
  // the final position.
  root->transform_.SetPosition(position);
  root->transform_.SetRotation(rotation_deg);
  UpdateHierarchyActive(root);
  return root;
}

// The object stays usable until ProcessDestroyQueue runs at the end of the frame. The mark keeps
// it from being queued twice.
void World::Destroy(GameObject* go) {
  if (!go || go->marked_for_destroy_) return;
  go->marked_for_destroy_ = true;
  destroy_queue_.emplace_back(go);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  destroy_components_.emplace_back(c);
}

void World::DestroyImmediate(GameObject* go) {
  if (go) DestroyNow(go);
}

void World::DestroyNow(GameObject* go) {
  if (go->dying_) return;
  // Stops re-entry from callbacks, and makes UpdateHierarchyActive compute the object as inactive.
  go->dying_ = true;
  // Deactivation first (OnDisable, routines stopped, physics exits sent), then OnDestroy.
  UpdateHierarchyActive(go);
  // The tree is gathered before any OnDestroy runs, parents ahead of their children, and is marked
  // dying so that callbacks cannot start destroying part of it again.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->dying_ = true;
    tree.push_back(g);
    for (Transform* c : g->transform_.children_) stack.push_back(c->owner_);
  }
  for (GameObject* g : tree) {
    g->active_in_hierarchy_ = false;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->destroyed_) continue;
      DisableComponent(c);
      c->destroyed_ = true;
      // OnDisable may have started a routine after DisableComponent stopped them.
      RoutineScheduler::StopAll(c);
      // A component that never woke, such as one in a prefab, gets no OnDestroy.
      if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  // Memory is released after the callbacks of the whole tree, so an OnDestroy can still reach the
  // tree's other objects.
  go->DetachFromParentOrScene();
  FreeTree(go);
}

void World::FreeTree(GameObject* go) {
  // Children first, then this object; each leaves objects_ by swap-and-pop.
  while (!go->transform_.children_.empty()) {
    Transform* c = go->transform_.children_.back();
    go->transform_.children_.pop_back();
    c->parent_ = nullptr;
    FreeTree(c->owner_);
  }
  for (auto& c : go->components_) RoutineScheduler::StopAll(c.get());
  const size_t idx = go->world_index_;
  if (idx < objects_.size() && objects_[idx].get() == go) {
    // Taken out of the list first, so objects_ is consistent by the time the destructor runs.
    // Freeing slot 2 of 5 moves the object from slot 4 into slot 2 and updates its index.
    std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
    if (idx + 1 != objects_.size()) {
      objects_[idx] = std::move(objects_.back());
      objects_[idx]->world_index_ = idx;
    }
    objects_.pop_back();
    owned.reset();
  }
}

// The same order as DestroyNow, for one component whose object lives on.
void World::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  DisableComponent(c);
  c->destroyed_ = true;
  RoutineScheduler::StopAll(c);
  if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  if (GameObject* go = c->owner_) go->RemoveComponent(c);  // frees it
}

void World::ProcessDestroyQueue() {
  // Callbacks may queue more while a batch runs; those land in the emptied queues and are handled
  // by another round, in this same call.
  while (!destroy_queue_.empty() || !destroy_components_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroy_components_);
    for (const auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroy_queue_);
    for (const auto& r : objs)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
}

// Takes the last root afresh each time, since callbacks may change the list. The loop ends because
// DestroyNow detaches each root from the scene.
void World::UnloadScene(Scene& s) {
  while (!s.roots.empty()) DestroyNow(s.roots.back());
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  while (go->transform_.parent_) go = go->transform_.parent_->owner_;
  // The whole tree moves, starting from its topmost parent; a tree that is already persistent is
  // left alone.
  if (go->scene_ == persistent_.get()) return;
  go->DetachFromParentOrScene();
  go->SetSceneRecursive(persistent_.get());
  persistent_->roots.push_back(go);
}

// With several matches, the first in objects_ wins. That need not be the oldest, as FreeTree moves
// the last object into a freed slot. Inactive objects are not found.
GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects_) {
    if (go->activeInHierarchy() && go->tag_ == tag) return go.get();
  }
  return nullptr;
}

// Appends to out without clearing it.
void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (const auto& go : objects_) {
    if (go->activeInHierarchy() && go->tag_ == tag) out.push_back(go.get());
  }
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& go : objects_) {
    if (go->activeInHierarchy() && go->name_ == name) return go.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------- scene loads

void World::RequestSceneLoad(int build_index) {
  const SceneEntry* e = FindBuildEntry(build_index);
  if (!e) {
    Log::Error("scene " + std::to_string(build_index) + " is not in the scene list (data/build.json)");
    return;
  }
  // One request is held at a time, so the last one made in a frame wins.
  pending_load_ = {true, build_index, e->path};
}

void World::RequestSceneLoadPath(const std::string& path) { pending_load_ = {true, -1, path}; }

void World::ProcessSceneLoad() {
  if (!pending_load_.requested) return;
  // Copied and cleared before loading, so a request made by a callback during the load is kept for
  // the next frame's end.
  const PendingLoad load = pending_load_;
  pending_load_ = {};
  (void)LoadSceneNow(load.path, load.build_index);  // a failure is logged, and the current scene stays
}

void World::SetSceneReader(const SceneReader& reader) { g_scene_reader = reader; }

// The new scene is read into staging first, where nothing wakes, so a failed read leaves the
// current scene untouched.
bool World::LoadSceneNow(const std::string& path, int build_index) {
  std::vector<std::string> errors;
  if (!g_scene_reader.read_into_staging) errors.push_back(path + ": no scene reader is linked into this program");
  if (errors.empty() && !g_scene_reader.read_into_staging(path, errors) && errors.empty())
    errors.push_back(path + ": the scene could not be read");
  if (!errors.empty()) {
    for (const auto& e : errors) Log::Error(e);
    Log::Error("the scene " + path + " could not be loaded; the current scene stays");
    // Drops whatever was read before the failure.
    UnloadScene(*staging_);
    return false;
  }
  // The old scene's OnDestroy calls finish before the first Awake of the new one. Persistent
  // objects are not touched.
  UnloadScene(*active_);
  ProcessDestroyQueue();
  active_->build_index = build_index;
  active_->path = path;
  // Not restarted by Reset, so a serial does not come back within one run. The first load gets 1,
  // which leaves 0 for a scene that was never loaded.
  static uint64_t load_serial = 0;
  active_->loadSerial = ++load_serial;
  const SceneEntry* e = build_index >= 0 ? FindBuildEntry(build_index) : nullptr;
  active_->name = e && !e->name.empty() ? e->name : path;
  // All roots join the active scene before the first one wakes. They are held as Refs because one
  // root's Awake may destroy another that is still waiting.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* r : staging_->roots) {
    r->SetSceneRecursive(active_.get());
    active_->roots.push_back(r);
    roots.emplace_back(r);
  }
  staging_->roots.clear();
  for (const Ref<GameObject>& r : roots) {
    if (GameObject* g = r.get()) UpdateHierarchyActive(g);
  }
  return true;
}

}  // namespace engine
