#pragma once
/// A read-only view of one value inside a recipe that remembers where it is (file and JSON pointer), so
/// every complaint about it can say exactly which value is wrong and what was wanted instead.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace synth {

class JsonNode {
 public:
  /// The node keeps a reference to value: the json document must outlive every node made from it.
  JsonNode(const nlohmann::json& value, std::shared_ptr<const std::string> file, std::string path = "");

  const nlohmann::json& Value() const { return *value_; }
  const std::string& Path() const { return path_; }
  const std::string& File() const { return *file_; }

  bool IsObject() const { return value_->is_object(); }
  bool IsArray() const { return value_->is_array(); }
  bool IsString() const { return value_->is_string(); }
  bool IsNumber() const { return value_->is_number(); }
  bool Has(std::string_view key) const;

  /// Child by key; throws RecipeError when this is not an object or the key is missing.
  JsonNode Get(std::string_view key) const;
  /// Child by key, or nothing when absent (still throws when this is not an object).
  std::optional<JsonNode> Find(std::string_view key) const;
  /// Element of an array; throws when out of range or not an array.
  JsonNode At(size_t index) const;
  size_t Size() const;

  double Number() const;
  /// Number inside [lo, hi]; throws naming the range otherwise.
  double Number(double lo, double hi) const;
  double Number(std::string_view key, double fallback, double lo, double hi) const;
  int Integer(double lo, double hi) const;
  std::string String() const;
  std::string String(std::string_view key, std::string fallback) const;
  bool Bool(std::string_view key, bool fallback) const;

  /// Fails on any key outside allowed, so a misspelt field is an error and not a silent default.
  void ExpectObject(std::initializer_list<std::string_view> allowed) const;
  void ExpectArray() const;

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  std::string Describe() const;

  const nlohmann::json* value_;
  std::shared_ptr<const std::string> file_;
  std::string path_;
};

/// A number as an author would write it: "3", "0.25", "1e+06".
std::string FormatNumber(double v);

/// Parses JSON text (comments allowed); a syntax error is a RecipeError with the line and column.
nlohmann::json ParseJsonText(const std::string& text, const std::string& file);

}  // namespace synth
