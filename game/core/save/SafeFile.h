#pragma once
/// File handling a saved game can trust: a replace that a crash cannot half-do, a bounded read, and a
/// rename that never replaces an existing file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Replaces the file at path with bytes: writes path + ".tmp" in the same folder, flushes it to disk,
/// renames it over path and flushes the folder, so after a crash at any moment path holds either the old
/// content or the new one. With sync false the two flushes are skipped (benchmarks only). Returns false
/// with the reason in error when it cannot; the file at path is then exactly as it was.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, bool sync, std::string& error);

enum class ReadStatus { Ok, Missing, Failed };

/// Reads the whole regular file at path into out, refusing files larger than max_bytes. Missing when
/// nothing exists at path; Failed, with the reason in error, for anything else that goes wrong.
ReadStatus ReadWholeFile(const std::string& path, std::size_t max_bytes, std::vector<std::uint8_t>& out,
                         std::string& error);

/// Renames path to path + suffix + N for the smallest N >= 1 whose name is free, never replacing an
/// existing file. Returns the new path, or nothing with the reason in error.
std::optional<std::string> MoveAsideUnique(const std::string& path, std::string_view suffix, std::string& error);

}  // namespace game
