#pragma once
/// The data lint behind `--check-data`: loads the scene list, every scene and every prefab under the data
/// folder without running them, and checks every index the data uses against the sizes of the lists it
/// indexes. Reports every error at once, so data faults are caught before play, not mid-room.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/data/LoadContext.h"

namespace engine {

struct LintLimits {
  /// kind ("flag", "value", "sound", "music", "pool", "item", ...) → number of entries; an index must be
  /// in [0, size). "scene" is checked against the scene list itself.
  std::map<std::string, long long> sizes;
  /// Kinds whose limits are not known globally (pool numbers belong to each room): not checked here.
  std::vector<std::string> unchecked;
};

class DataLint {
 public:
  /// limits is called once the scene list is loaded; it may load scenes itself (staging) to read list sizes.
  /// extra_checks runs after everything else with every index use (per file) and may add errors.
  static std::vector<std::string> Run(const std::string& build_list_path,
                                      const std::function<LintLimits(std::vector<std::string>& errors)>& limits,
                                      const std::function<void(const std::vector<IndexUse>& uses, std::vector<std::string>& errors)>& extra_checks = {});
};

}  // namespace engine
