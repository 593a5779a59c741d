#pragma once
/// File handling the game's folder can trust: a replace that a crash cannot half-do, a bounded read of
/// regular files only, a new file that is never an old one or a link, and a rename that never replaces an
/// existing file. Everything a player's machine may hold under a name the game uses (a link, a FIFO, a
/// device, a folder) is refused or stepped around, never written through and never waited on.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Replaces the file at path with bytes: writes path + ".tmp" in the same folder (created new, never
/// through a link or a leftover), flushes it to disk, renames it over path and flushes the folder, so
/// after a crash at any moment path holds either the old content or the new one. With sync false the two
/// flushes are skipped (benchmarks only). Returns false with the reason in error when it cannot; the file
/// at path is then exactly as it was.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, bool sync, std::string& error);

/// Creates path as a new, empty file open for writing and returns its descriptor: a leftover under that
/// name (a file, a link, a FIFO) is removed first and nothing is ever opened through a link. -1, with the
/// reason in error, when it cannot. The caller closes the descriptor.
int CreateNewFile(const std::string& path, std::string& error);

enum class ReadStatus { Ok, Missing, Failed };
/// Whether a symbolic link named by the path itself is followed. Files in the player's folder are not
/// (a planted link must not make the game read elsewhere); data files of an installation may be links.
enum class Links { Follow, Refuse };

/// Reads the whole regular file at path into out, refusing files larger than max_bytes. Never waits on a
/// FIFO or a device: anything but a regular file is Failed. Missing when nothing exists at path; Failed,
/// with the reason in error, for anything else that goes wrong.
ReadStatus ReadRegularFile(const std::string& path, std::size_t max_bytes, Links links, std::vector<std::uint8_t>& out,
                           std::string& error);
ReadStatus ReadRegularFile(const std::string& path, std::size_t max_bytes, Links links, std::string& out,
                           std::string& error);

/// Renames path to path + suffix + N for the smallest N >= 1 whose name is free, never replacing an
/// existing file. Returns the new path, or nothing with the reason in error.
[[nodiscard]] std::optional<std::string> MoveAsideUnique(const std::string& path, std::string_view suffix, std::string& error);

/// Whether anything (a file, a link, a folder...) exists at path; the link itself when path is one.
bool EntryExists(const std::string& path);

}  // namespace engine
