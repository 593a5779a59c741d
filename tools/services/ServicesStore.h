#pragma once
/// The server's one SQLite file: local players, the achievements they unlocked and their named saved-game
/// slots. Every statement is prepared with bound values; nothing a client sends becomes SQL text. Safe to
/// call from several request threads at once (one connection behind one lock).
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace services {

/// One achievement the server knows: the platform identifier, the game's configuration key and its
/// name in Spanish, English and Italian.
struct AchievementDef {
  std::string id;
  std::string key;
  std::array<std::string, 3> name;
};

struct AchievementState {
  AchievementDef def;
  double percent = 0;
  bool unlocked = false;
  int64_t unlocked_at_ms = 0;  ///< 0 while locked
};

/// One stored version of a slot.
struct SlotVersion {
  int64_t version = 0;
  std::string data;
  int64_t played_ms = 0;
  std::string description;
  int64_t modified_ms = 0;
};

class ServicesStore {
 public:
  /// Opens (creating when missing) the file at path; ":memory:" for a throwaway store. Nothing and a
  /// reason in error when the file cannot be used.
  static std::unique_ptr<ServicesStore> Open(const std::string& path, std::string& error);
  ~ServicesStore();
  ServicesStore(const ServicesStore&) = delete;
  ServicesStore& operator=(const ServicesStore&) = delete;

  /// Adds the achievements that are missing and refreshes the names of the others; unlocks are kept.
  bool SeedAchievements(const std::vector<AchievementDef>& defs, std::string& error);

  struct Player {
    int64_t id = 0;
    bool consented = false;
  };
  std::optional<Player> FindPlayer(const std::string& name);
  /// The player called name, made when missing, with the consent to sign in recorded.
  Player ConsentPlayer(const std::string& name);
  /// Withdraws the consent: the next silent sign-in fails until she agrees again.
  void WithdrawConsent(int64_t player_id);

  /// Records progress on an achievement (kept at its highest); unlocked from 100 %. Nothing for an
  /// identifier the server does not know; otherwise whether this report unlocked it.
  std::optional<bool> ReportProgress(int64_t player_id, const std::string& achievement_id, double percent);
  std::vector<AchievementState> Achievements(int64_t player_id);

  /// Opens a slot: versions left in conflict are resolved first, keeping the one with the longest played
  /// time (the most recent on a tie), and a missing slot is made empty. The version that stands.
  struct Opened {
    SlotVersion head;
    int discarded = 0;  ///< conflicting versions dropped by this open
  };
  Opened OpenSlot(int64_t player_id, const std::string& name);
  /// Stores data on top of base_version (the caller checked that it was opened from this slot). When
  /// another commit has replaced base_version meanwhile, the new data is kept beside that one as a
  /// conflict, resolved at the next open. conflict tells which happened.
  SlotVersion Commit(int64_t player_id, const std::string& name, int64_t base_version, const std::string& data,
                     int64_t played_ms, const std::string& description, bool& conflict);
  /// A version of the slot while it is still current (not replaced by a later commit).
  std::optional<SlotVersion> ReadVersion(int64_t player_id, const std::string& name, int64_t version);
  /// How many versions of the slot are waiting for an open to resolve them (tests and tools).
  int VersionCount(int64_t player_id, const std::string& name);

 private:
  explicit ServicesStore(sqlite3* db);
  bool Exec(const char* sql, std::string& error);

  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace services
