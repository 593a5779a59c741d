#pragma once
/// The instruments a recipe can name: its own "instruments" and those of the files it imports. A definition
/// may start from another with "like"; a layer or part may adjust its instrument with "with".
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tools/synth/JsonNode.h"

namespace synth {

struct Instrument;
struct Recipe;

class InstrumentLibrary {
 public:
  /// Parsed instruments are stored in recipe.instruments; the library must not outlive recipe.
  explicit InstrumentLibrary(Recipe& recipe) : recipe_(recipe) {}

  /// Adds every definition of an "instruments" object; a later name replaces an earlier one. The JSON
  /// behind the node must outlive the library.
  void AddDefinitions(const JsonNode& instruments);

  /// The instrument voice names (a string) or defines inline (an object), with the overrides of with applied
  /// when given. The pointer stays valid as long as the recipe.
  const Instrument* Voice(const JsonNode& voice, const std::optional<JsonNode>& with);

 private:
  const Instrument& Named(const std::string& name, const JsonNode& where);
  const Instrument* Store(Instrument instrument);

  Recipe& recipe_;
  std::map<std::string, JsonNode> definitions_;
  std::map<std::string, const Instrument*> resolved_;
  std::set<std::string> resolving_;
};

}  // namespace synth
