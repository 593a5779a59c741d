/*
 * Reads the client's settings from a JSON file and checks each value before storing it. Load goes
 * on after a bad value, so one run reports as many mistakes as it can find, each with its place in
 * the file. A value that is absent or refused leaves its field as the caller passed it, while the
 * achievement list is rebuilt from nothing.
 */
#include "game/online/ServicesSettings.h"

#include <regex>
#include <set>

#include "engine/core/Paths.h"
#include "engine/data/JsonFile.h"

namespace game {

std::string ServicesSettings::DefaultPath() { return engine::Paths::DataDir() + "/settings/services.json"; }

bool ServicesSettings::Load(const std::string& path, ServicesSettings& out, std::vector<std::string>& errors) {
  // The caller's list may already hold errors, so success means that none were added: entering
  // with 2 and leaving with 3 returns false.
  const size_t before = errors.size();
  nlohmann::json j;
  if (!engine::ReadJsonFile(path, path, j, errors)) return false;
  if (!j.is_object()) {
    errors.push_back(path + ": expected an object");
    return false;
  }
  auto text = [&](const char* key, std::string& field, const std::regex& form, const char* expected) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string() || !std::regex_match(it->get<std::string>(), form)) {
      errors.push_back(path + ": /" + key + ": expected " + expected + ", found " + it->dump());
      return;
    }
    field = it->get<std::string>();
  };
  // A scheme, a host and a port only: the requests add their own paths.
  static const std::regex kAddress(R"(^https?://[A-Za-z0-9.-]+(:[0-9]{1,5})?$)");
  static const std::regex kPlayer(R"(^[A-Za-z0-9._-]{1,64}$)");
  text("address", out.address, kAddress, "an address such as \"http://127.0.0.1:8765\"");
  text("player", out.player, kPlayer, "a player name of 1 to 64 letters, digits, '.', '_' or '-'");
  // The limits are above 0 and up to 60 inclusive: 0.5 and 60 are taken, 0 and 61 are refused.
  auto seconds = [&](const char* key, double& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // A bound on every wait is what keeps a stalled server from stalling the player's requests for long.
    if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 60) {
      errors.push_back(path + ": /" + key + ": expected a number of seconds above 0 and at most 60, found " + it->dump());
      return;
    }
    field = it->get<double>();
  };
  seconds("connect_seconds", out.connect_seconds);
  seconds("reply_seconds", out.reply_seconds);
  out.achievements.clear();
  if (auto list = j.find("achievements"); list != j.end()) {
    if (!list->is_array()) {
      errors.push_back(path + ": /achievements: expected a list");
    } else {
      std::set<std::string> ids;
      for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string where = path + ": /achievements/" + std::to_string(i);
        // The object test comes first because value() throws on anything that is not an object. A
        // missing name becomes null and fails the array test below, and the size is checked before
        // the three elements are read.
        const nlohmann::json names = e.is_object() ? e.value("name", nlohmann::json()) : nlohmann::json();
        if (!e.is_object() || !e.value("key", nlohmann::json()).is_string() ||
            !e.value("id", nlohmann::json()).is_string() || !names.is_array() || names.size() != 3 ||
            !names[0].is_string() || !names[1].is_string() || !names[2].is_string()) {
          errors.push_back(where + ": expected {\"key\": ..., \"id\": ..., \"name\": [Spanish, English, Italian]}");
          continue;
        }
        Achievement a{e["key"].get<std::string>(), e["id"].get<std::string>(),
                      {names[0].get<std::string>(), names[1].get<std::string>(), names[2].get<std::string>()}};
        // insert reports false for an id already seen, so the first entry with an id stays and
        // later ones are refused.
        if (a.id.empty() || !ids.insert(a.id).second) {
          errors.push_back(where + "/id: empty or given twice");
          continue;
        }
        out.achievements.push_back(std::move(a));
      }
    }
  }
  return errors.size() == before;
}

}  // namespace game
