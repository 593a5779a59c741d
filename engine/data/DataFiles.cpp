/*
 * Sorts every file of the data folder into those the program reads, those it does not and those
 * nothing refers to. The census works in two passes over one sorted list: the first gathers the
 * paths that the JSON files mention, the second matches each file to a kind, runs that kind's
 * check and looks the file up among the gathered paths. Faults are added to the report, so one bad
 * file does not stop the rest.
 */
#include "engine/data/DataFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "engine/data/JsonFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Paths come back relative to the folder with forward slashes on every platform, the form in which
// JSON strings name them. A folder that cannot be opened gives an empty list.
std::vector<std::string> EveryFile(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), folder, ec).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The first match wins, so a kind for a single file must stand before the folder kind that would
// also cover it. "animations/" takes "animations/girl.json" by its prefix, while "input.json"
// matches only that exact path.
const DataFileKind* KindOf(const std::string& rel, const std::vector<DataFileKind>& kinds) {
  for (const DataFileKind& k : kinds) {
    const bool folder = !k.match.empty() && k.match.back() == '/';
    if (folder ? rel.rfind(k.match, 0) == 0 : rel == k.match) return &k;
  }
  return nullptr;
}

// Iterating an object visits its values, so a path used as a key does not count as a mention.
void CollectStrings(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    out.insert(j.get<std::string>());
  } else if (j.is_array() || j.is_object()) {
    for (const auto& v : j) CollectStrings(v, out);
  }
}

}  // namespace

DataFilesReport DataFiles::Census(const std::vector<DataFileKind>& kinds) {
  DataFilesReport report;
  const std::string root = Paths::DataDir();
  const std::vector<std::string> files = EveryFile(root);
  const std::set<std::string> present(files.begin(), files.end());

  // Who names whom: every string of every JSON file that is the path of another file of the folder.
  std::set<std::string> named;
  for (const std::string& rel : files) {
    if (fs::path(rel).extension() != ".json") continue;
    // Read as every data file is, so the walk below never meets a document nested past the limit.
    nlohmann::json j;
    std::vector<std::string> reported_by_its_own_reader;
    // A file that fails to read names nothing, so files mentioned only there are listed as unused.
    if (!ReadJsonFile(root + "/" + rel, rel, j, reported_by_its_own_reader)) continue;
    std::set<std::string> strings;
    CollectStrings(j, strings);
    for (const std::string& s : strings)
      if (s != rel && present.count(s)) named.insert(s);
  }

  // This needs the finished set: a file may be named by one that sorts after it.
  for (const std::string& rel : files) {
    const DataFileKind* kind = KindOf(rel, kinds);
    if (!kind) {
      report.errors.push_back(rel + ": the game reads no file of this kind here, so nothing checks it (move it out "
                                    "of the data folder)");
      continue;
    }
    if (kind->check) kind->check(rel, report.errors);
    if (!kind->entry && !named.count(rel)) report.unused.push_back(rel);
  }
  return report;
}

}  // namespace engine
