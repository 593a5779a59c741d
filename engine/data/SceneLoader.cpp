/*
 * Builds game objects from scene and prefab files and reads the list of scenes. A FileBuilder
 * makes one file's objects top down, parents before children, while its LoadContext queues
 * references and hooks; Finish then settles those, once every id in the file is known. Prefabs are
 * built once into the prefab store, cached by path, and cloned where a file places them, so
 * loading one file can load others recursively. Errors are gathered rather than stopping at the
 * first, and a single one makes the load fail.
 */
#include "engine/data/SceneLoader.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/data/EventHook.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonFile.h"
#include "engine/data/NearestName.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Gathered when a type name is unknown, as the candidates for DidYouMean. The views point at the
// registry's own names and copy nothing.
std::vector<std::string_view> TypeNames() {
  std::vector<std::string_view> names;
  for (const TypeInfo* t : TypeRegistry::All()) names.push_back(t->name);
  return names;
}

// Every field is checked before it is read, so this is the net under a check that was missed: the file's
// error, never an exception that ends the program.
std::string JsonFault(const std::string& file, const json::exception& e) {
  return file + ": cannot be read (" + e.what() + ")";
}

// Shared by every load. The key is the path as the data writes it, not the resolved file. A root
// is entered once its file has loaded without errors, while loading holds the paths still being
// built.
struct PrefabCache {
  std::map<std::string, Ref<GameObject>> roots;
  std::set<std::string> loading;  // guards against a prefab that contains itself
};
PrefabCache& Cache() {
  static PrefabCache c;
  return c;
}

/// Builds one file's objects and resolves its references once everything is there.
class FileBuilder {
 public:
  // ctx_ writes to the same list as errors_, so messages from field codecs and from nested prefab
  // loads end up together in the order they arise.
  FileBuilder(std::string display, Scene* scene, std::vector<std::string>& errors, std::vector<IndexUse>* uses)
      : display_(display), scene_(scene), errors_(errors), uses_(uses), ctx_(display, &errors, uses) {}

  // Makes the object described by j, then its children by recursion, which the nesting limit of
  // ReadJsonFile bounds. A null parent puts the object at the top of the scene. Returns null when
  // j is not an object or its prefab could not be placed; other mistakes are reported and building
  // goes on, so one run shows as many of them as possible.
  GameObject* Build(const json& j, const std::string& path, Transform* parent) {
    if (!j.is_object()) {
      ctx_.Error(path, "an object description {\"name\": ..., \"components\": [...]}", j);
      return nullptr;
    }
    GameObject* go = nullptr;
    // Done before anything else about the object, so that every later message below this path
    // carries its name.
    if (j.contains("name") && j["name"].is_string()) ctx_.NameObject(path, j["name"].get<std::string>());
    if (j.contains("prefab")) {
      go = BuildPrefabInstance(j, path, parent);
    } else {
      CheckKeys(j, path, {"name", "id", "tag", "active", "position", "rotation", "scale", "components", "children"});
      const bool named = j.contains("name") && j["name"].is_string();
      // A missing or wrong name still gives an object, called "Object", so that its components and
      // children are checked too.
      go = World::Get().CreateObject(named ? j["name"].get<std::string>() : std::string("Object"), scene_, parent);
      if (!named && j.contains("name")) ctx_.Error(path + "/name", "a string", j["name"]);
      ApplyPose(go, j, path);
      if (j.contains("components")) BuildComponents(go, j["components"], path + "/components");
    }
    // A prefab instance that failed also skips its id and children. A reference to that id is then
    // reported as well, because ids_ does not hold it.
    if (!go) return nullptr;
    if (j.contains("id")) {
      if (!j["id"].is_string()) {
        ctx_.Error(path + "/id", "a string", j["id"]);
      } else {
        const std::string id = j["id"].get<std::string>();
        // The later object takes over the id, but the load has already failed through this
        // message.
        if (ids_.count(id)) ctx_.Fail(path + "/id", "the id \"" + id + "\" is used twice in this file");
        ids_[id] = go;
      }
    }
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) {
        ctx_.Error(path + "/children", "a list of objects", ch);
      } else {
        // For a prefab instance these children join the ones cloned from the prefab.
        for (size_t i = 0; i < ch.size(); ++i) Build(ch[i], path + "/children/" + std::to_string(i), &go->transform());
      }
    }
    return go;
  }

  // Must run after the last Build, since a reference may name an object that stands later in the
  // file. References go first and hooks second, because a hook call can be bound to a method only
  // when its target is known.
  void Finish() {
    for (auto& r : ctx_.deferred_refs()) {
      std::string why;
      // ResolveRef fills why whenever it returns null; it completes the sentence of the message,
      // as in: expected X, but "@door" names no object of this file.
      GameObject* target = ResolveRef(r.text, why);
      if (!target) {
        ctx_.Fail(r.path, "expected " + r.expected + ", but \"" + r.text + "\" " + why);
        continue;
      }
      r.resolve(target);
    }
    // The queued hooks are raw pointers, so whatever holds them must stay alive and in place from
    // DeferHook until here.
    for (auto& h : ctx_.deferred_hooks()) {
      for (size_t i = 0; i < h.hook->calls.size(); ++i) {
        HookCall& call = h.hook->calls[i];
        if (!call.target) continue;  // already reported as a dangling reference
        const std::string err = BindHookCall(call);
        const std::string p = h.path + "/" + std::to_string(i);
        if (!err.empty()) {
          // Recorded after a successful bind, because the index kind comes from the method that
          // was found.
          ctx_.Fail(p, err);
        } else if (call.info && !call.info->meta.index_kind.empty() && call.arg.kind == ArgKind::Int) {
          ctx_.RecordIndex(p + "/arg", call.info->meta.index_kind, call.arg.i);
        }
      }
    }
  }

  LoadContext& ctx() { return ctx_; }

 private:
  // Reports every key outside the allowed list. Without this a misspelt key such as "postion"
  // would be ignored silently, since the readers ask only for the keys they know.
  void CheckKeys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) {
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        ctx_.Fail(path + "/" + it.key(), "unknown key \"" + it.key() + "\" (expected one of " + list + ")");
      }
    }
  }

  // Shared by plain objects, prefab instances and overrides. A key that is absent changes nothing,
  // which is how an instance keeps the values of its prefab.
  void ApplyPose(GameObject* go, const json& j, const std::string& path) {
    if (j.contains("tag")) {
      if (j["tag"].is_string()) go->SetTag(j["tag"].get<std::string>());
      else ctx_.Error(path + "/tag", "a string", j["tag"]);
    }
    // Repeats what CreateObject did for a plain object, but a clone or an override target already
    // has a name that must be replaced.
    if (j.contains("name") && j["name"].is_string()) go->SetName(j["name"].get<std::string>());
    if (j.contains("active")) {
      if (j["active"].is_boolean()) go->SetActive(j["active"].get<bool>());
      else ctx_.Error(path + "/active", "true or false", j["active"]);
    }
    if (j.contains("position")) {
      Vector3 p;
      FieldCodec<Vector3>::Load(j["position"], p, ctx_, path + "/position", {});
      go->transform().SetLocalPosition(p);
    }
    if (j.contains("rotation")) {
      float r = 0;
      FieldCodec<float>::Load(j["rotation"], r, ctx_, path + "/rotation", {});
      go->transform().SetLocalRotation(r);
    }
    if (j.contains("scale")) {
      // Starts at the neutral scale, so a part the codec leaves untouched does not become zero.
      Vector2 s{1, 1};
      FieldCodec<Vector2>::Load(j["scale"], s, ctx_, path + "/scale", {});
      go->transform().SetLocalScale(s);
    }
  }

  // Adds the components in the order of the list. A bad entry is reported and skipped, and the
  // rest are still built and checked.
  void BuildComponents(GameObject* go, const json& comps, const std::string& path) {
    if (!comps.is_array()) return ctx_.Error(path, "a list of components", comps);
    for (size_t i = 0; i < comps.size(); ++i) {
      const std::string p = path + "/" + std::to_string(i);
      const json& c = comps[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx_.Error(p, "a component {\"type\": \"Name\", \"fields\": {...}}", c);
        continue;
      }
      CheckKeys(c, p, {"type", "enabled", "fields"});
      const std::string type_name = c["type"].get<std::string>();
      const TypeInfo* t = TypeRegistry::Find(type_name);
      if (!t) {
        ctx_.Fail(p + "/type", "unknown component type \"" + type_name + "\"" + DidYouMean(type_name, TypeNames()));
        continue;
      }
      // create is set at registration for types that are not abstract and have a default
      // constructor; the others exist to be derived from.
      if (!t->create) {
        ctx_.Fail(p + "/type", "\"" + type_name + "\" cannot be placed on its own (it is a base type)");
        continue;
      }
      Component* comp = go->AddComponent(*t);
      if (c.contains("enabled")) {
        if (c["enabled"].is_boolean()) comp->SetEnabled(c["enabled"].get<bool>());
        else ctx_.Error(p + "/enabled", "true or false", c["enabled"]);
      }
      if (c.contains("fields")) ApplyFields(comp, c["fields"], p + "/fields");
    }
  }

  // Writes each listed field through its row in the type's table; fields not listed keep the value
  // the component already has.
  void ApplyFields(Component* comp, const json& fields, const std::string& path) {
    if (!fields.is_object()) return ctx_.Error(path, "an object of field values", fields);
    // The component's actual type, not the one written in the file. An override may name a base
    // type, and the fields of the derived type can then be set as well.
    const TypeInfo* t = comp->type();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const FieldInfo* f = t->FindField(it.key());
      if (!f) {
        std::vector<std::string_view> names;
        t->ForEachField([&](const FieldInfo& known) { names.push_back(known.name); });
        ctx_.Fail(path + "/" + it.key(),
                  "unknown field \"" + it.key() + "\" of " + t->name + DidYouMean(it.key(), names));
        continue;
      }
      // The path handed on ends in the field's name, so the codec's messages and queued references
      // point at the exact value.
      f->Load(comp, it.value(), ctx_, path + "/" + it.key());
    }
  }

  // Clones the prefab's template into this file's scene, then applies the instance's own values
  // and after them its overrides. The template itself is shared by all instances and must not be
  // changed here. Build adds the id and the extra children afterwards.
  GameObject* BuildPrefabInstance(const json& j, const std::string& path, Transform* parent) {
    CheckKeys(j, path, {"prefab", "name", "id", "tag", "active", "position", "rotation", "scale", "overrides", "children"});
    if (!j["prefab"].is_string()) {
      ctx_.Error(path + "/prefab", "a prefab path \"prefabs/name.json\"", j["prefab"]);
      return nullptr;
    }
    const std::string prefab = j["prefab"].get<std::string>();
    GameObject* tmpl = SceneLoader::LoadPrefab(prefab, errors_, uses_);
    if (!tmpl) {
      // A second message on purpose: LoadPrefab names the prefab's file and the reason, this one
      // the place that uses it.
      ctx_.Fail(path + "/prefab", "the prefab \"" + prefab + "\" could not be loaded");
      return nullptr;
    }
    GameObject* go = World::Get().CloneInto(*tmpl, scene_, parent);
    // Without a name of its own the instance is shown in messages under the name it got from the
    // prefab.
    if (!j.contains("name")) ctx_.NameObject(path, go->name());
    ApplyPose(go, j, path);
    if (j.contains("overrides")) {
      const json& ov = j["overrides"];
      if (!ov.is_array()) {
        ctx_.Error(path + "/overrides", "a list of overrides {\"path\": ..., \"components\": [...]}", ov);
      } else {
        // Applied in list order, so of two overrides for the same value the later wins. The
        // instance's "children" are not built yet, so a path here reaches only objects that came
        // from the prefab.
        for (size_t i = 0; i < ov.size(); ++i) ApplyOverride(go, ov[i], path + "/overrides/" + std::to_string(i));
      }
    }
    return go;
  }

  // Changes one object inside a fresh clone: the root when "path" is absent, otherwise the
  // descendant it names. A path that leads nowhere drops the whole override with one message.
  void ApplyOverride(GameObject* root, const json& o, const std::string& path) {
    if (!o.is_object()) return ctx_.Error(path, "an override {\"path\": ..., \"components\": [...]}", o);
    CheckKeys(o, path, {"path", "active", "components", "position", "rotation", "scale", "name", "tag"});
    GameObject* target = root;
    if (o.contains("path")) {
      if (!o["path"].is_string()) return ctx_.Error(path + "/path", "a child path \"Child/Child\"", o["path"]);
      std::string why;
      target = FollowPath(root, o["path"].get<std::string>(), why);
      if (!target) return ctx_.Fail(path + "/path", "\"" + o["path"].get<std::string>() + "\" " + why);
    }
    ApplyPose(target, o, path);
    if (!o.contains("components")) return;
    const json& comps = o["components"];
    if (!comps.is_array()) return ctx_.Error(path + "/components", "a list of components", comps);
    for (size_t i = 0; i < comps.size(); ++i) {
      const std::string p = path + "/components/" + std::to_string(i);
      const json& c = comps[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx_.Error(p, "a component {\"type\": \"Name\", \"fields\": {...}}", c);
        continue;
      }
      CheckKeys(c, p, {"type", "enabled", "fields"});
      const TypeInfo* t = TypeRegistry::Find(c["type"].get<std::string>());
      if (!t) {
        const std::string type_name = c["type"].get<std::string>();
        ctx_.Fail(p + "/type", "unknown component type \"" + type_name + "\"" + DidYouMean(type_name, TypeNames()));
        continue;
      }
      Component* comp = nullptr;
      // Takes the first component that is of the named type or derived from it. When an object has
      // two that match, the second cannot be reached this way.
      for (const auto& existing : target->components()) {
        if (existing->type() && existing->type()->IsA(*t)) {
          comp = existing.get();
          break;
        }
      }
      // An override changes what the prefab has and does not add components, so a missing one is
      // an error.
      if (!comp) {
        ctx_.Fail(p + "/type", "'" + target->name() + "' of the prefab has no " + t->name + " to override");
        continue;
      }
      if (c.contains("enabled")) {
        if (c["enabled"].is_boolean()) comp->SetEnabled(c["enabled"].get<bool>());
        else ctx_.Error(p + "/enabled", "true or false", c["enabled"]);
      }
      if (c.contains("fields")) ApplyFields(comp, c["fields"], p + "/fields");
    }
  }

  // Walks down from an object by child names, one per slash. Empty parts are skipped, so
  // "Door//Knob" equals "Door/Knob" and an empty path gives the starting object. On failure why
  // names the missing child and the last object reached.
  static GameObject* FollowPath(GameObject* from, const std::string& rel, std::string& why) {
    GameObject* cur = from;
    size_t start = 0;
    while (start < rel.size()) {
      size_t end = rel.find('/', start);
      if (end == std::string::npos) end = rel.size();
      const std::string part = rel.substr(start, end - start);
      if (!part.empty()) {
        Transform* t = cur->transform().Find(part.c_str());
        if (!t) {
          why = "has no child named \"" + part + "\" under '" + cur->name() + "'";
          return nullptr;
        }
        cur = t->gameObject();
      }
      // Steps over the slash; after the last part this lies past the end and stops the loop.
      start = end + 1;
    }
    return cur;
  }

  // Handles two forms: "@id", optionally followed by a child path, and a path ending in ".json".
  // On null, why holds the second half of a sentence for Finish.
  GameObject* ResolveRef(const std::string& text, std::string& why) {
    if (!text.empty() && text[0] == '@') {
      const size_t slash = text.find('/');
      // For "@lamp/Bulb" the slash is at 5, so the id is the 4 characters from 1, "lamp", and
      // FollowPath gets "Bulb".
      const std::string id = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
      // Ids are known per file: those inside a prefab belong to the builder of that prefab and
      // cannot be named from a scene that uses it.
      auto it = ids_.find(id);
      if (it == ids_.end()) {
        why = "names no object of this file (no id \"" + id + "\")";
        return nullptr;
      }
      if (slash == std::string::npos) return it->second;
      return FollowPath(it->second, text.substr(slash + 1), why);
    }
    if (text.size() > 5 && text.compare(text.size() - 5, 5, ".json") == 0) {
      std::vector<std::string> errs;
      // Gives the shared template from the prefab store, not a clone, so everything that refers to
      // this path gets the same object.
      GameObject* p = SceneLoader::LoadPrefab(text, errs, uses_);
      for (auto& e : errs) errors_.push_back(e);
      if (!p) why = "is not a prefab that can be loaded";
      return p;
    }
    why = "is not a reference (use \"@id\", \"@id/Child\" or \"prefabs/name.json\")";
    return nullptr;
  }

  std::string display_;
  Scene* scene_;
  std::vector<std::string>& errors_;
  std::vector<IndexUse>* uses_;
  LoadContext ctx_;
  std::unordered_map<std::string, GameObject*> ids_;
};

// Fits LoadIntoStaging to the form the world's scene reader takes, without recording index uses.
bool ReadIntoStaging(const std::string& path, std::vector<std::string>& errors) {
  SceneLoadResult r = SceneLoader::LoadIntoStaging(path);
  errors.insert(errors.end(), r.errors.begin(), r.errors.end());
  return r.ok;
}

// The world reads scene files through this loader wherever the data layer is linked in.
[[maybe_unused]] const bool g_installed =
    (World::SetSceneReader({&ReadIntoStaging, &SceneLoader::ClearPrefabCache}), true);

}  // namespace

// An absolute path is taken as it is. A relative one is tried in the data folder first and then
// against the working directory; one that Paths::Resolve refuses is not tried further. An empty
// result means failure.
std::string SceneLoader::ResolveFile(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  // Passed to exists so that a file system error counts as "not there" instead of throwing.
  std::error_code ec;
  if (fs::path(path).is_absolute()) {
    if (fs::exists(path, ec)) return path;
    error = path + ": no such file";
    return {};
  }
  std::string under = Paths::Resolve(Paths::DataDir(), path, error);
  if (under.empty()) return {};
  if (fs::exists(under, ec)) return under;
  if (fs::exists(path, ec)) return path;
  error = path + ": no such file in " + Paths::DataDir();
  return {};
}

// Reads a scene file into the staging scene. When ok is false, objects built before or after the
// error are still in that scene, as nothing here removes them.
SceneLoadResult SceneLoader::LoadIntoStaging(const std::string& path, std::vector<IndexUse>* index_uses) {
  SceneLoadResult result;
  std::string err;
  const std::string file = ResolveFile(path, err);
  if (file.empty()) {
    result.errors.push_back(err);
    return result;
  }
  json j;
  if (!ReadJsonFile(file, path, j, result.errors)) return result;
  // Messages use the path as the caller gave it, not the resolved file.
  FileBuilder b(path, &World::Get().stagingScene(), result.errors, index_uses);
  try {
    if (!j.is_object()) {
      b.ctx().Error("", "a scene {\"objects\": [...]}", j);
    } else {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "objects") b.ctx().Fail("/" + it.key(), "unknown key \"" + it.key() + "\" (a scene holds \"objects\")");
      }
      // A scene without "objects" counts as an empty one. The static gives the reference below
      // something lasting to bind to.
      static const json kNoObjects = json::array();
      const json& objs = j.contains("objects") ? j["objects"] : kNoObjects;
      if (!objs.is_array()) {
        b.ctx().Error("/objects", "a list of objects", objs);
      } else {
        for (size_t i = 0; i < objs.size(); ++i) b.Build(objs[i], "/objects/" + std::to_string(i), nullptr);
      }
    }
    // Runs even after errors, so broken references are reported in the same pass.
    b.Finish();
  } catch (const json::exception& e) {
    result.errors.push_back(JsonFault(path, e));
  }
  result.ok = result.errors.empty();
  return result;
}

// Returns the shared template for a prefab path, building it on first use. Null means that at
// least one message was added. A cached prefab adds nothing to index_uses, since its file is not
// read again.
GameObject* SceneLoader::LoadPrefab(const std::string& path, std::vector<std::string>& errors,
                                    std::vector<IndexUse>* index_uses) {
  PrefabCache& cache = Cache();
  if (auto it = cache.roots.find(path); it != cache.roots.end()) {
    // An entry whose object is gone falls through and the file is loaded afresh.
    if (GameObject* g = it->second.get()) return g;
  }
  // A prefab still being built is not in roots yet, so meeting its path again means a cycle,
  // direct or through other prefabs; without this test the recursion would not end.
  if (cache.loading.count(path)) {
    errors.push_back(path + ": the prefab contains itself");
    return nullptr;
  }
  std::string err;
  // Prefab paths come from data: they must stay inside the data folder.
  const std::string file = Paths::Resolve(Paths::DataDir(), path, err);
  if (file.empty()) {
    errors.push_back(path + ": " + err);
    return nullptr;
  }
  json j;
  if (!ReadJsonFile(file, path, j, errors)) return nullptr;
  // Marked after the steps that can return early; from here to the erase there is no return, so
  // the path does not stay marked.
  cache.loading.insert(path);
  // The list may already hold messages from the caller's file, so only growth from here on counts
  // against this prefab.
  const size_t before = errors.size();
  FileBuilder b(path, &World::Get().prefabStore(), errors, index_uses);
  GameObject* root = nullptr;
  try {
    if (!j.is_object() || !j.contains("root")) {
      b.ctx().Error("", "a prefab {\"root\": {...}}", j);
    } else {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "root") b.ctx().Fail("/" + it.key(), "unknown key \"" + it.key() + "\" (a prefab holds \"root\")");
      }
      root = b.Build(j["root"], "/root", nullptr);
    }
    b.Finish();
  } catch (const json::exception& e) {
    errors.push_back(JsonFault(path, e));
  }
  // Comes after Finish, because resolving a reference can load prefabs too, and one that leads
  // back to this file must still be caught.
  cache.loading.erase(path);
  // Messages of a nested prefab land in the same list, so its failure fails this one too. The
  // partly built root is destroyed and not cached, and a later use reads the file again.
  if (errors.size() != before) {
    if (root) World::Get().DestroyImmediate(root);
    return nullptr;
  }
  cache.roots[path] = root;
  return root;
}

// Makes the next use of any prefab read its file again. Must not run while a prefab is being
// built, as it also empties the guard against cycles.
void SceneLoader::ClearPrefabCache() {
  Cache().roots.clear();
  Cache().loading.clear();
}

namespace {

// Checks the list entry by entry and appends to out as it goes. Entries may have been added even
// when the result is false, so the caller has to go by the return value.
bool ReadBuildList(const std::string& path, const json& j, std::vector<SceneEntry>& out, std::vector<std::string>& errors) {
  LoadContext ctx(path, &errors, nullptr);
  const size_t before = errors.size();
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    ctx.Error("", "{\"scenes\": [{\"index\": 0, \"path\": \"scenes/start.json\"}, ...]}", j);
    return false;
  }
  std::set<int> seen;
  const json& list = j["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string p = "/scenes/" + std::to_string(i);
    const json& e = list[i];
    if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() || !e.contains("path") ||
        !e["path"].is_string()) {
      ctx.Error(p, "{\"index\": number, \"path\": \"scenes/x.json\", \"name\": \"...\"}", e);
      continue;
    }
    SceneEntry s;
    const json& index = e["index"];
    // The range is checked at 64 bits before narrowing: 4294967296 read straight as an int would
    // come out as 0. A negative number is stored as signed and fails the second test.
    const bool in_range = index.is_number_unsigned() ? index.get<std::uint64_t>() <= INT_MAX
                                                     : index.get<std::int64_t>() >= 0 && index.get<std::int64_t>() <= INT_MAX;
    if (!in_range) {
      ctx.Error(p + "/index", "a build index from 0 to " + std::to_string(INT_MAX), index);
      continue;
    }
    s.build_index = index.get<int>();
    s.path = e["path"].get<std::string>();
    // The path serves as the name unless the entry gives one.
    s.name = s.path;
    if (e.contains("name")) {
      if (e["name"].is_string()) s.name = e["name"].get<std::string>();
      else ctx.Error(p + "/name", "a string", e["name"]);
    }
    if (!Paths::IsSafeRelative(s.path)) ctx.Fail(p + "/path", "\"" + s.path + "\" is not a relative path in the data folder");
    // insert reports false in second when the index was already seen.
    if (!seen.insert(s.build_index).second) ctx.Fail(p + "/index", "build index " + std::to_string(s.build_index) + " appears twice");
    out.push_back(std::move(s));
  }
  // Compares counts because the caller's list need not have been empty.
  return errors.size() == before;
}

}  // namespace

// Opens path as given, without the data folder lookup that scenes and prefabs go through.
bool SceneLoader::LoadBuildList(const std::string& path, std::vector<SceneEntry>& out, std::vector<std::string>& errors) {
  json j;
  if (!ReadJsonFile(path, path, j, errors)) return false;
  try {
    return ReadBuildList(path, j, out, errors);
  } catch (const json::exception& e) {
    errors.push_back(JsonFault(path, e));
    return false;
  }
}

}  // namespace engine
