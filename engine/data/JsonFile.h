#pragma once
/// Reading the game's JSON files (data files and the player's window.json): comments allowed, and every way
/// a file can fail (unreadable, not JSON, a number no double holds, nested or sized past the limits below)
/// is one message naming the file, never an exception.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SafeFile.h"

namespace engine {

/// Deeper nesting than any data file needs; it keeps every recursive walk of a document (copies, dumps,
/// descriptions in messages) far from the end of the stack.
inline constexpr int kMaxJsonDepth = 256;
/// Larger than any data file by far; a file past it is not one and is never read into memory.
inline constexpr std::size_t kMaxJsonBytes = 16u << 20;

/// Parses text; on failure adds "display: not valid JSON (reason)" to errors and returns false.
bool ParseJson(const std::string& text, const std::string& display, nlohmann::json& out,
               std::vector<std::string>& errors);
/// Reads and parses a regular file of at most kMaxJsonBytes (never waiting on a FIFO or a device);
/// "display: cannot be read (reason)" when it cannot. links says whether path may itself be a link.
bool ReadJsonFile(const std::string& path, const std::string& display, nlohmann::json& out,
                  std::vector<std::string>& errors, Links links = Links::Follow);

}  // namespace engine
