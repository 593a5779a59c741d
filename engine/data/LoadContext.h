#pragma once
/// What a field codec needs while one data file is read: where errors go (file, JSON path, what was
/// expected), how references are resolved once the whole file is read, and which indices were used.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
struct EventHook;

/// A number from data that indexes a list known elsewhere (progress flags, sounds, scenes...).
struct IndexUse {
  std::string file;
  std::string path;  ///< for messages: the JSON path with the names of the objects on it (LoadContext::Annotated)
  std::string kind;
  long long value = 0;
};

class LoadContext {
 public:
  using json = nlohmann::json;
  using ObjectResolver = std::function<void(GameObject* target)>;

  LoadContext(std::string file, std::vector<std::string>* errors, std::vector<IndexUse>* index_uses)
      : file_(std::move(file)), errors_(errors), index_uses_(index_uses) {}

  const std::string& file() const { return file_; }
  /// Records "file: path: expected E, got G".
  void Error(const std::string& path, const std::string& expected, const json& got);
  /// Records "file: path: message".
  void Fail(const std::string& path, const std::string& message);
  bool HasErrors() const { return errors_ && errors_->size() > first_error_; }

  /// Remembers an object reference ("@id", "@id/Child/Child" or a prefab path "prefabs/x.json") to resolve
  /// after the file is read; resolve is called with the target (never null) when it exists.
  void DeferObjectRef(std::string path, std::string text, std::string expected_type, ObjectResolver resolve);
  /// Remembers a hook whose methods are bound once its targets are known.
  void DeferHook(std::string path, EventHook* hook);

  void RecordIndex(const std::string& path, const std::string& kind, long long value);

  /// Names the object at a JSON path, so messages about it and about what it holds say which it is:
  /// "/objects/31 \"sister1\"/components/0/...".
  void NameObject(const std::string& path, std::string name);
  /// path with the names of the objects on it.
  std::string Annotated(const std::string& path) const;

  struct DeferredRef {
    std::string path, text, expected;
    ObjectResolver resolve;
  };
  struct DeferredHook {
    std::string path;
    EventHook* hook;
  };
  std::vector<DeferredRef>& deferred_refs() { return refs_; }
  std::vector<DeferredHook>& deferred_hooks() { return hooks_; }

 private:
  std::string file_;
  std::vector<std::string>* errors_;
  std::vector<IndexUse>* index_uses_;
  size_t first_error_ = errors_ ? errors_->size() : 0;
  std::vector<DeferredRef> refs_;
  std::unordered_map<std::string, std::string> object_names_;
  std::vector<DeferredHook> hooks_;
};

/// Short description of a JSON value's kind for messages ("a string \"x\"", "a number 3", "null").
std::string DescribeJson(const nlohmann::json& j);

}  // namespace engine
