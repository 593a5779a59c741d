#include "game/core/save/SaveSystem.h"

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
  bool sync = true;
  // Set when the last load met a file that cannot be used and that has not been kept aside yet.
  std::optional<std::string> unusable_reason;
};

SaveState& State() {
  static SaveState state;
  return state;
}

LoadResult Unusable(const std::string& path, std::string reason) {
  engine::Log::Warning("the saved game " + path + " cannot be used: " + reason);
  State().unusable_reason = reason;
  LoadResult result;
  result.status = LoadStatus::Unusable;
  result.reason = std::move(reason);
  return result;
}

LoadResult Load(const SaveLimits* limits) {
  SaveState& state = State();
  state.unusable_reason.reset();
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
      return Unusable(path, std::move(error));
    case engine::ReadStatus::Ok:
      break;
  }
  engine::Log::Info(path);
  DecodedGameData decoded = DecodeGameData(bytes);
  if (!decoded.data) return Unusable(path, std::move(decoded.error));
  if (limits) {
    if (std::optional<std::string> problem = FindSaveProblem(*decoded.data, *limits)) {
      return Unusable(path, std::move(*problem));
    }
  }
  LoadResult result;
  result.status = LoadStatus::Loaded;
  result.data = std::move(decoded.data);
  return result;
}

}  // namespace

void SaveSystem::SetFolder(std::string folder) {
  // A file found unusable in the old folder is not the one the next save would replace.
  State().unusable_reason.reset();
  State().folder = std::move(folder);
}

const std::string& SaveSystem::Folder() { return State().folder; }

std::string SaveSystem::Path() { return State().folder + kFileName; }

void SaveSystem::SetSyncToDisk(bool sync) { State().sync = sync; }

bool SaveSystem::SyncToDisk() { return State().sync; }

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
  // The file about to be replaced could not be read; keep it for whoever wants to look at it.
  if (state.unusable_reason) KeepUnusableAside(*state.unusable_reason);

  const std::string path = Path();
  const EncodedGameData encoded = EncodeGameData(data);
  std::string error = encoded.error;
  if (error.empty() && engine::WriteFileAtomically(path, encoded.bytes, state.sync, error)) return true;
  engine::Log::Error("cannot save the game to " + path + ": " + error + "; the file on disk is unchanged");
  return false;
}

LoadResult SaveSystem::LoadData() { return Load(nullptr); }

LoadResult SaveSystem::LoadData(const SaveLimits& limits) { return Load(&limits); }

std::optional<std::string> SaveSystem::KeepUnusableAside(const std::string& reason_text) {
  const std::string reason = reason_text;  // may refer to the pending reason cleared below
  SaveState& state = State();
  state.unusable_reason.reset();
  if (state.folder.empty()) {
    engine::Log::Error("cannot keep the unusable saved game aside: the save folder is not set");
    return std::nullopt;
  }
  const std::string path = Path();
  std::string error;
  std::optional<std::string> kept = engine::MoveAsideUnique(path, kUnusableSuffix, error);
  if (kept) {
    engine::Log::Warning("kept the unusable saved game " + path + " as " + *kept + " (" + reason + ")");
  } else {
    engine::Log::Error("cannot keep the unusable saved game " + path + " aside: " + error);
  }
  return kept;
}

}  // namespace game
