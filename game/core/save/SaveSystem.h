#pragma once
/// The one local saved game: folder + "/data.vyk", written safely and read without trusting its content.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/save/GameData.h"

namespace game {

struct SaveLimits;

enum class LoadStatus {
  NoFile,          ///< nothing saved yet (or no save folder)
  Loaded,          ///< data holds the saved game
  Unusable,        ///< a file is there but cannot be read as a saved game; reason says why
  CannotContinue,  ///< it holds a saved game that does not fit this game (SaveLimits); reason says why
};

struct LoadResult {
  LoadStatus status = LoadStatus::NoFile;
  std::optional<GameData> data;  ///< set when status is Loaded
  std::string reason;            ///< set when status is Unusable or CannotContinue
};

/// Why nothing is written in this run, once it is known.
enum class SaveBlock {
  None,
  ReadOnlyFolder,   ///< the folder cannot be written
  UnusableNotKept,  ///< an unusable file could not be kept aside, so it is not written over
};

class SaveSystem {
 public:
  SaveSystem() = delete;

  /// A real save is a few hundred bytes; a larger file is not one and is never read into memory.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  /// Sets the per-application writable folder the save lives in; the game sets it at start-up. Until
  /// then nothing is read or written. A folder that cannot be written is read from and never written to
  /// (SaveData returns false without a word; the start-up has said it once).
  static void SetFolder(std::string folder);
  /// The same, saying whether the folder can be written instead of finding out.
  static void SetFolder(std::string folder, bool writable);
  static const std::string& Folder();
  /// Folder() followed directly by "/data.vyk".
  static std::string Path();

  /// Whether saves are flushed to disk (file and folder) before SaveData returns. On by default; only
  /// benchmarks turn it off.
  static void SetSyncToDisk(bool sync);
  static bool SyncToDisk();

  /// Writes the record made of the eight values, replacing the whole file so that a failure or a crash
  /// leaves the previous file intact. Logs one error and returns false when the file cannot be written.
  /// If the last LoadData found an unusable file that was not kept aside yet, it is kept aside first; when
  /// that fails, one error says so and nothing is written for the rest of the run (Block()).
  static bool SaveData(const std::vector<bool>& lv, std::int32_t index_area, std::int32_t pos,
                       const std::vector<float>& look_dir, const std::vector<std::int32_t>& gv,
                       const std::vector<std::int32_t>& ii, const std::vector<std::int32_t>& pt, bool pp);
  /// The same for a record already built.
  static bool Save(const GameData& data);

  /// Reads and decodes the save. Logs "No data" when there is none, the path when there is one, and why
  /// when it is unusable. Does not check the record against the game's lists.
  static LoadResult LoadData();
  /// The same, and a record that does not fit limits is CannotContinue. Either way the file stays as it
  /// is until a save would replace it, which keeps it aside first.
  static LoadResult LoadData(const SaveLimits& limits);

  /// Why saves are not written in this run (ReadOnlyFolder, UnusableNotKept), or None.
  static SaveBlock Block();

  /// Renames the save file to data.vyk.unreadable-N in the same folder (the first N not taken, never
  /// replacing a file) and logs what it did and why. Returns the new path, or nothing (logged) when the
  /// file cannot be moved.
  static std::optional<std::string> KeepUnusableAside(const std::string& reason);
};

}  // namespace game
