/*
 * Collects what reading one data file leaves behind: error messages, index uses, and the
 * references and hooks that must wait until the file's objects exist. Error describes the value it
 * got and goes through Fail, which adds the file and path. NameObject must come before the
 * messages about an object, since Annotated looks names up at the moment a message or index use is
 * recorded.
 */
#include "engine/data/LoadContext.h"

#include <nlohmann/json.hpp>

namespace engine {

// Dumping replaces invalid UTF-8 instead of throwing, so a bad string can still be described.
std::string DescribeJson(const nlohmann::json& j) {
  // A message shows the start of the value only; a large list or object is not printed whole for it.
  // Nested lists and objects are shown as [...] and {...}, so the description never walks deeper than one
  // level, however deep the value goes.
  const auto dump = [](const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  const auto shallow = [&](const nlohmann::json& v) -> std::string {
    if (v.is_array()) return v.empty() ? "[]" : "[...]";
    if (v.is_object()) return v.empty() ? "{}" : "{...}";
    return dump(v);
  };
  std::string text;
  if (j.is_array() || j.is_object()) {
    text = j.is_array() ? "[" : "{";
    // The length is tested before an element is added, so the last one may overshoot; the cut
    // below then brings the text to 57 characters plus "...".
    for (auto it = j.begin(); it != j.end() && text.size() <= 60; ++it) {
      if (text.size() > 1) text += ",";
      if (j.is_object()) text += dump(nlohmann::json(it.key())) + ":";
      text += shallow(*it);
    }
    text += j.is_array() ? "]" : "}";
  } else {
    text = dump(j);
  }
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean " + text;
    case nlohmann::json::value_t::string: return "a string " + text;
    case nlohmann::json::value_t::array: return "a list " + text;
    case nlohmann::json::value_t::object: return "an object " + text;
    default: return "a number " + text;
  }
}

void LoadContext::Error(const std::string& path, const std::string& expected, const json& got) {
  Fail(path, "expected " + expected + ", got " + DescribeJson(got));
}

// An empty path stands for the whole document and is shown as "/"; without an error list the
// message is dropped.
void LoadContext::Fail(const std::string& path, const std::string& message) {
  if (errors_) errors_->push_back(file_ + ": " + (path.empty() ? "/" : Annotated(path)) + ": " + message);
}

void LoadContext::DeferObjectRef(std::string path, std::string text, std::string expected_type, ObjectResolver resolve) {
  refs_.push_back({std::move(path), std::move(text), std::move(expected_type), std::move(resolve)});
}

void LoadContext::DeferHook(std::string path, EventHook* hook) { hooks_.push_back({std::move(path), hook}); }

void LoadContext::RecordIndex(const std::string& path, const std::string& kind, long long value) {
  if (index_uses_) index_uses_->push_back({file_, Annotated(path), kind, value});
}

void LoadContext::NameObject(const std::string& path, std::string name) {
  if (!name.empty()) object_names_[path] = std::move(name);
}

// Looks up each longer prefix of the path in turn: with "/objects/31" named "sister1",
// "/objects/31/tag" becomes "/objects/31 "sister1"/tag".
std::string LoadContext::Annotated(const std::string& path) const {
  if (object_names_.empty()) return path;
  std::string out;
  for (size_t start = 0; start < path.size();) {
    // start sits on a slash, so the search begins one past it.
    size_t end = path.find('/', start + 1);
    if (end == std::string::npos) end = path.size();
    out.append(path, start, end - start);
    auto it = object_names_.find(path.substr(0, end));
    if (it != object_names_.end()) out += " \"" + it->second + "\"";
    start = end;
  }
  return out;
}

}  // namespace engine
