/*
 * Reads a JSON file into a port number and a list of achievement definitions. A file that cannot
 * be opened, is not a JSON object or has no achievement list ends the read at once, while a faulty
 * list entry is reported with its index and skipped, so one run covers the whole list. Entries
 * that pass stay in out even when the result is false.
 */
#include "tools/services/ServicesConfig.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace services {

bool ReadServicesConfig(const std::string& path, ServicesConfig& out, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
  if (j.is_discarded() || !j.is_object()) {
    errors.push_back(path + ": not a JSON object");
    return false;
  }
  if (auto a = j.find("address"); a != j.end() && a->is_string()) {
    // An address ending in ":9000" or ":9000/" sets the port to 9000; one without a port, or with
    // a longer path, does not match and leaves out.port as it was. At most five digits match, so
    // std::stoi cannot overflow.
    static const std::regex kPort(R"(^https?://[^/:]+:(\d{1,5})/?$)");
    std::smatch m;
    const std::string address = a->get<std::string>();
    if (std::regex_match(address, m, kPort)) out.port = std::stoi(m[1].str());
  }
  auto list = j.find("achievements");
  if (list == j.end() || !list->is_array()) {
    errors.push_back(path + ": /achievements: expected a list");
    return false;
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& e = (*list)[i];
    const std::string where = path + ": /achievements/" + std::to_string(i);
    AchievementDef d;
    if (!e.is_object() || !e.value("id", nlohmann::json()).is_string() || !e.value("key", nlohmann::json()).is_string()) {
      errors.push_back(where + ": expected {\"key\": ..., \"id\": ..., \"name\": [es, en, it]}");
      continue;
    }
    d.id = e["id"].get<std::string>();
    d.key = e["key"].get<std::string>();
    const nlohmann::json names = e.value("name", nlohmann::json());
    if (!names.is_array() || names.size() != 3 || !names[0].is_string() || !names[1].is_string() ||
        !names[2].is_string()) {
      errors.push_back(where + "/name: expected three names (Spanish, English, Italian)");
      continue;
    }
    for (size_t k = 0; k < 3; ++k) d.name[k] = names[k].get<std::string>();
    // The second member of insert()'s result is false for an id already seen, so the first entry
    // with an id is the one kept.
    if (d.id.empty() || !seen.insert(d.id).second) {
      errors.push_back(where + "/id: empty or given twice");
      continue;
    }
    out.achievements.push_back(std::move(d));
  }
  // The caller may pass in a list that already holds errors, so only growth during this call
  // counts as failure.
  return errors.size() == before;
}

}  // namespace services
