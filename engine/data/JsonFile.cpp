#include "engine/data/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine {

bool ParseJson(const std::string& text, const std::string& display, nlohmann::json& out,
               std::vector<std::string>& errors) {
  try {
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back(display + ": not valid JSON (" + e.what() + ")");
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::string& path, const std::string& display, nlohmann::json& out,
                  std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(display + ": cannot be opened");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseJson(ss.str(), display, out, errors);
}

}  // namespace engine
