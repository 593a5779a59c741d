/*
 * Wraps parsed JSON so that each failed check becomes a RecipeError carrying the file name and a
 * JSON pointer. ParseJsonText turns text into a document; a JsonNode then points into it, and Get,
 * Find and At each return a child node with a longer path and the same shared file name. The typed
 * readers check the value's type, then its range, and fail through Fail, which throws. Nodes do
 * not own the JSON, so the document has to stay alive and unmoved while they are in use.
 */
#include "tools/synth/JsonNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/synth/RecipeError.h"

namespace synth {

namespace {

// Escapes a key for use as one JSON pointer step: "a/b~c" becomes "a~1b~0c". One pass over the
// input keeps the "~" written for a slash from being escaped again.
std::string EscapePointer(std::string_view key) {
  std::string out;
  for (const char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace

// Six significant digits at most, so 1234567 prints as "1.23457e+06"; the longest such text fits
// easily in the buffer.
std::string FormatNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// file must not be null, since File() and every failure dereference it. Children share the one
// string instead of copying it.
JsonNode::JsonNode(const nlohmann::json& value, std::shared_ptr<const std::string> file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

std::string JsonNode::Describe() const {
  switch (value_->type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "the string \"" + value_->get<std::string>() + "\"";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    // The signed, unsigned and floating types all land here, printed as the JSON library writes
    // them.
    default: return "the number " + value_->dump();
  }
}

void JsonNode::Fail(const std::string& message) const { throw RecipeError(*file_, path_, message); }

// Unlike Find, this answers false on a non-object instead of throwing. A key whose value is null
// still counts as present.
bool JsonNode::Has(std::string_view key) const {
  return value_->is_object() && value_->contains(key);
}

JsonNode JsonNode::Get(std::string_view key) const {
  if (!value_->is_object()) Fail("expected an object, got " + Describe());
  const auto it = value_->find(key);
  // Reported at this object's path, because the missing child has none. Fail never returns, so the
  // iterator below is valid.
  if (it == value_->end()) Fail("missing required field \"" + std::string(key) + "\"");
  return JsonNode(*it, file_, path_ + "/" + EscapePointer(key));
}

std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
  if (!value_->is_object()) Fail("expected an object, got " + Describe());
  const auto it = value_->find(key);
  // Only an absent key gives nothing. An explicit null yields a node, so "gain": null fails in the
  // typed reader rather than taking the default.
  if (it == value_->end()) return std::nullopt;
  return JsonNode(*it, file_, path_ + "/" + EscapePointer(key));
}

JsonNode JsonNode::At(size_t index) const {
  if (!value_->is_array()) Fail("expected an array, got " + Describe());
  if (index >= value_->size()) Fail("index " + std::to_string(index) + " is past the end of the array");
  return JsonNode((*value_)[index], file_, path_ + "/" + std::to_string(index));
}

size_t JsonNode::Size() const {
  if (!value_->is_array() && !value_->is_object()) Fail("expected an array, got " + Describe());
  return value_->size();
}

double JsonNode::Number() const {
  if (!value_->is_number()) Fail("expected a number, got " + Describe());
  return value_->get<double>();
}

double JsonNode::Number(double lo, double hi) const {
  const double v = Number();
  // Written as a negated test so that NaN, which compares false with everything, is refused too.
  if (!(v >= lo && v <= hi)) {
    Fail("expected a number from " + FormatNumber(lo) + " to " + FormatNumber(hi) + ", got " + Describe());
  }
  return v;
}

// The fallback is returned as it is, without the range check; only a value present in the recipe
// is held to [lo, hi].
double JsonNode::Number(std::string_view key, double fallback, double lo, double hi) const {
  const auto child = Find(key);
  return child ? child->Number(lo, hi) : fallback;
}

// Accepts 3.0 as 3 and refuses 2.5. lo and hi must themselves lie within int, because the range
// check is what makes the cast valid.
int JsonNode::Integer(double lo, double hi) const {
  const double v = Number(lo, hi);
  if (v != std::floor(v)) Fail("expected a whole number, got " + Describe());
  return static_cast<int>(v);
}

std::string JsonNode::String() const {
  if (!value_->is_string()) Fail("expected a string, got " + Describe());
  return value_->get<std::string>();
}

std::string JsonNode::String(std::string_view key, std::string fallback) const {
  const auto child = Find(key);
  return child ? child->String() : fallback;
}

bool JsonNode::Bool(std::string_view key, bool fallback) const {
  const auto child = Find(key);
  if (!child) return fallback;
  // Fails on the child so that the path names the field. Numbers and strings are not converted: 1
  // is not true.
  if (!child->Value().is_boolean()) child->Fail("expected true or false, got " + child->Describe());
  return child->Value().get<bool>();
}

void JsonNode::ExpectObject(std::initializer_list<std::string_view> allowed) const {
  if (!value_->is_object()) Fail("expected an object, got " + Describe());
  for (const auto& [key, value] : value_->items()) {
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    std::string list;
    for (const auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    // Thrown directly because Fail would report the object's own path, while this one ends in the
    // offending key. The first unknown key ends the check.
    throw RecipeError(*file_, path_ + "/" + EscapePointer(key),
                      "unknown field \"" + key + "\" (expected one of: " + list + ")");
  }
}

void JsonNode::ExpectArray() const {
  if (!value_->is_array()) Fail("expected an array, got " + Describe());
}

[[noreturn]] static void Throw(const std::string& file, const std::string& message) {
  throw RecipeError(file, "", message);
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& file) {
  try {
    return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // Byte offsets mean nothing to an author: turn the offset into a line and column.
    const size_t offset = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
      if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
    }
    // nlohmann's text already says where ("... parse error at line 2, column 29: ..."); keep that part.
    std::string what = e.what();
    const auto at = what.find("at line ");
    // Skipping three characters drops "at ", which the new prefix already supplies.
    if (at != std::string::npos) Throw(file, "invalid JSON at " + what.substr(at + 3));
    throw RecipeError(file, "", "invalid JSON at line " + std::to_string(line) + ", column " +
                                    std::to_string(column) + ": " + what);
  } catch (const nlohmann::json::exception& e) {
    // Not a syntax error but as fatal to the recipe: a number no double holds (1e999) is out_of_range.
    Throw(file, std::string("invalid JSON: ") + e.what());
  }
}

}  // namespace synth
