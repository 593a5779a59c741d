#include "game/core/save/SaveSystem.h"

#include <unistd.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "game/core/save/GameDataCodec.h"
#include "game/core/save/SaveValidation.h"

namespace game {
namespace {

constexpr const char* kFileName = "/data.vyk";
constexpr const char* kUnusableSuffix = ".unreadable-";

struct SaveState {
  std::string folder;
  bool writable = true;
  bool sync = true;
  // Set when the last load met a file that cannot be used and that has not been kept aside yet.
  std::optional<std::string> unusable_reason;
  // Keeping that file aside failed: nothing is written over it for the rest of the run.
  bool unusable_stays = false;
};

SaveState& State() {
  static SaveState state;
  return state;
}

// Renames the unusable file aside and says so; nothing, with why, when it cannot.
std::optional<std::string> KeepAside(const std::string& reason, std::string& why) {
  SaveState& state = State();
  if (state.folder.empty()) {
    why = "the save folder is not set";
    return std::nullopt;
  }
  const std::string path = SaveSystem::Path();
  std::optional<std::string> kept = engine::MoveAsideUnique(path, kUnusableSuffix, why);
  if (kept) {
    engine::Log::Warning("kept the unusable saved game " + path + " as " + *kept + " (" + reason + ")");
    state.unusable_reason.reset();  // only once it is safe: a failure keeps the file protected
  }
  return kept;
}

LoadResult Unusable(LoadStatus status, const std::string& path, std::string reason) {
  if (status == LoadStatus::CannotContinue) {
    engine::Log::Warning("the saved game " + path + " cannot be continued: " + reason +
                         "; it is left as it is, and kept aside before anything is saved over it");
  } else {
    engine::Log::Warning("the saved game " + path + " cannot be used: " + reason);
  }
  State().unusable_reason = reason;
  LoadResult result;
  result.status = status;
  result.reason = std::move(reason);
  return result;
}

LoadResult Load(const SaveLimits* limits) {
  SaveState& state = State();
  state.unusable_reason.reset();
  state.unusable_stays = false;
  if (state.folder.empty()) {
    engine::Log::Error("the save folder is not set, so no saved game can be read");
    return {};
  }
  const std::string path = SaveSystem::Path();
  std::vector<std::uint8_t> bytes;
  std::string error;
  switch (engine::ReadRegularFile(path, SaveSystem::kMaxFileBytes, engine::Links::Refuse, bytes, error)) {
    case engine::ReadStatus::Missing:
      engine::Log::Info("No data");
      return {};
    case engine::ReadStatus::Failed:
      return Unusable(LoadStatus::Unusable, path, std::move(error));
    case engine::ReadStatus::Ok:
      break;
  }
  engine::Log::Info(path);
  DecodedGameData decoded = DecodeGameData(bytes);
  if (!decoded.data) return Unusable(LoadStatus::Unusable, path, std::move(decoded.error));
  if (limits) {
    if (std::optional<std::string> problem = FindSaveProblem(*decoded.data, *limits)) {
      return Unusable(LoadStatus::CannotContinue, path, std::move(*problem));
    }
  }
  LoadResult result;
  result.status = LoadStatus::Loaded;
  result.data = std::move(decoded.data);
  return result;
}

}  // namespace

void SaveSystem::SetFolder(std::string folder) {
  const bool writable = folder.empty() || ::access(folder.c_str(), W_OK | X_OK) == 0;
  SetFolder(std::move(folder), writable);
}

void SaveSystem::SetFolder(std::string folder, bool writable) {
  // A file found unusable in the old folder is not the one the next save would replace.
  SaveState& state = State();
  state.unusable_reason.reset();
  state.unusable_stays = false;
  state.folder = std::move(folder);
  state.writable = writable;
}

const std::string& SaveSystem::Folder() { return State().folder; }

std::string SaveSystem::Path() { return State().folder + kFileName; }

void SaveSystem::SetSyncToDisk(bool sync) { State().sync = sync; }

bool SaveSystem::SyncToDisk() { return State().sync; }

SaveBlock SaveSystem::Block() {
  const SaveState& state = State();
  if (!state.writable) return SaveBlock::ReadOnlyFolder;
  if (state.unusable_stays) return SaveBlock::UnusableNotKept;
  return SaveBlock::None;
}

bool SaveSystem::SaveData(const std::vector<bool>& lv, std::int32_t index_area, std::int32_t pos,
                          const std::vector<float>& look_dir, const std::vector<std::int32_t>& gv,
                          const std::vector<std::int32_t>& ii, const std::vector<std::int32_t>& pt, bool pp) {
  return Save(GameData(lv, index_area, pos, look_dir, gv, ii, pt, pp));
}

bool SaveSystem::Save(const GameData& data) {
  SaveState& state = State();
  if (state.folder.empty()) {
    engine::Log::Error("cannot save the game: the save folder is not set");
    return false;
  }
  // Both were said once, when they were found; the game plays on from memory.
  if (!state.writable || state.unusable_stays) return false;

  const std::string path = Path();
  // The file about to be replaced could not be used; it is kept for whoever wants to look at it, and if
  // it cannot be kept it is not replaced.
  if (state.unusable_reason) {
    if (!engine::EntryExists(path)) {
      state.unusable_reason.reset();  // gone meanwhile: nothing left to keep
    } else if (std::string why; !KeepAside(*state.unusable_reason, why)) {
      state.unusable_stays = true;
      engine::Log::Error("cannot keep the unusable saved game " + path + " aside (" + why +
                         "); so that it is not written over, the game plays on without saving");
      return false;
    }
  }

  const EncodedGameData encoded = EncodeGameData(data);
  std::string error = encoded.error;
  if (error.empty() && engine::WriteFileAtomically(path, encoded.bytes, state.sync, error)) return true;
  engine::Log::Error("cannot save the game to " + path + ": " + error + "; the file on disk is unchanged");
  return false;
}

LoadResult SaveSystem::LoadData() { return Load(nullptr); }

LoadResult SaveSystem::LoadData(const SaveLimits& limits) { return Load(&limits); }

std::optional<std::string> SaveSystem::KeepUnusableAside(const std::string& reason) {
  std::string why;
  std::optional<std::string> kept = KeepAside(reason, why);
  if (!kept) engine::Log::Error("cannot keep the unusable saved game " + Path() + " aside: " + why);
  return kept;
}

}  // namespace game
