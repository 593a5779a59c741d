#pragma once
/// Reading the game's data files: JSON with comments allowed, and one message naming the file when it
/// cannot be read or parsed.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// Parses text; on failure adds "display: not valid JSON (reason)" to errors and returns false.
bool ParseJson(const std::string& text, const std::string& display, nlohmann::json& out,
               std::vector<std::string>& errors);
/// Reads and parses a file; "display: cannot be opened" when it cannot be read.
bool ReadJsonFile(const std::string& path, const std::string& display, nlohmann::json& out,
                  std::vector<std::string>& errors);

}  // namespace engine
