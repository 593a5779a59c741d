/*
 * Keeps players, achievements, progress and saved slots in one SQLite database. Methods that read
 * or change rows hold mutex_ from start to end, and changes that need several statements run in a
 * Transaction, so they take effect together or not at all. Database errors are thrown as
 * std::runtime_error, except in Open() and SeedAchievements(), which hand back a text. A slot is
 * the set of slot_versions rows with the same player and name: Commit() replaces the row it was
 * based on, or adds another if that row is gone, and OpenSlot() reduces the set to one.
 */
#include "tools/services/ServicesStore.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace services {
namespace {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// One prepared statement; values are bound, never spliced into the text.
class Stmt {
 public:
  // If preparing fails, the constructor throws and the destructor does not run; nothing leaks,
  // because SQLite leaves s_ null in that case.
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  // Parameters are counted from 1, while the columns read below are counted from 0. A number used
  // twice in the text, such as ?2 in an upsert, is bound once.
  Stmt& Bind(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Stmt& Bind(int i, double v) {
    sqlite3_bind_double(s_, i, v);
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the string may be gone by the
  // time Step() runs.
  Stmt& Bind(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // Has its own name because text and blobs both arrive as std::string. data() is not null even
  // for an empty string, so empty content is stored as a zero-length blob and meets the NOT NULL
  // rule of the column.
  Stmt& BindBlob(int i, const std::string& v) {
    sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  /// True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s_)));
  }
  /// Runs a statement that returned its row to its end, so its change is complete before a commit.
  void Finish() {
    while (Step()) {
    }
  }
  int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
  double Real(int col) const { return sqlite3_column_double(s_, col); }
  // The pointer is fetched before the length, because the call for the text may convert the value
  // and so change its byte count. NULL reads as an empty string.
  std::string Text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
  }
  // SQLite returns a null pointer for a zero-length blob as well, so a new slot's content reads as
  // an empty string.
  std::string Blob(int col) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

/// A transaction rolled back unless committed (an exception on the way leaves the file as it was).
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, so what a method reads inside the transaction
  // still holds when it writes. A plain BEGIN would take that lock only at the first write.
  explicit Transaction(sqlite3* db) : db_(db) { Run("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    // done_ is set only after COMMIT has succeeded; if it throws, the destructor still rolls back.
    Run("COMMIT");
    done_ = true;
  }

 private:
  void Run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  bool done_ = false;
};

// Runs at each start, hence IF NOT EXISTS. AUTOINCREMENT keeps the number of a deleted version
// from being given out again, so an old handle cannot match a newer row. The slot index is not
// unique, because two versions of one slot are how a conflict is stored. In unlocks, unlocked_ms =
// 0 means not unlocked yet.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  consented INTEGER NOT NULL DEFAULT 0,
  created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS achievements(
  id TEXT PRIMARY KEY,
  key TEXT NOT NULL,
  name_es TEXT NOT NULL, name_en TEXT NOT NULL, name_it TEXT NOT NULL,
  position INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS unlocks(
  player_id INTEGER NOT NULL REFERENCES players(id),
  achievement_id TEXT NOT NULL REFERENCES achievements(id),
  percent REAL NOT NULL,
  unlocked_ms INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(player_id, achievement_id));
CREATE TABLE IF NOT EXISTS slot_versions(
  version INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  data BLOB NOT NULL,
  played_ms INTEGER NOT NULL,
  description TEXT NOT NULL,
  modified_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS slot_versions_by_slot ON slot_versions(player_id, name);
)sql";

// Relies on the column order version, data, played_ms, description, modified_ms; each SELECT or
// RETURNING read through it must list them that way.
SlotVersion ReadRow(const Stmt& s) {
  SlotVersion v;
  v.version = s.Int(0);
  v.data = s.Blob(1);
  v.played_ms = s.Int(2);
  v.description = s.Text(3);
  v.modified_ms = s.Int(4);
  return v;
}

}  // namespace

std::unique_ptr<ServicesStore> ServicesStore::Open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
  // SQLite usually hands back a connection even when opening fails. It holds the error text and
  // still has to be closed; closing null does nothing.
  if (rc != SQLITE_OK) {
    error = path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to two seconds for a lock held by another connection before a statement fails as
  // busy.
  sqlite3_busy_timeout(db, 2000);
  // From here on the store owns db, so the early return below closes it through the destructor.
  std::unique_ptr<ServicesStore> store(new ServicesStore(db));
  // WAL keeps a reader from blocking the writer; a file that is not a database fails here, not later.
  if (!store->Exec("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;", error) || !store->Exec(kSchema, error)) {
    error = path + ": " + error;
    return nullptr;
  }
  return store;
}

ServicesStore::ServicesStore(sqlite3* db) : db_(db) {}

ServicesStore::~ServicesStore() { sqlite3_close(db_); }

bool ServicesStore::Exec(const char* sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  // SQLite allocates msg, so it is copied into error before being freed.
  error = msg ? msg : "the database refused a statement";
  sqlite3_free(msg);
  return false;
}

// Positions follow the order of the list, so the third definition gets position 2. Known ids are
// updated in place, which keeps the unlocks that refer to them, and achievements absent from defs
// stay in the table. A failure part way rolls back the whole list.
bool ServicesStore::SeedAchievements(const std::vector<AchievementDef>& defs, std::string& error) {
  std::lock_guard lock(mutex_);
  try {
    Transaction t(db_);
    int64_t position = 0;
    for (const AchievementDef& d : defs) {
      Stmt s(db_,
             "INSERT INTO achievements(id, key, name_es, name_en, name_it, position) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
             "ON CONFLICT(id) DO UPDATE SET key = ?2, name_es = ?3, name_en = ?4, name_it = ?5, position = ?6");
      s.Bind(1, d.id).Bind(2, d.key).Bind(3, d.name[0]).Bind(4, d.name[1]).Bind(5, d.name[2]).Bind(6, position++);
      s.Step();
    }
    t.Commit();
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

std::optional<ServicesStore::Player> ServicesStore::FindPlayer(const std::string& name) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT id, consented FROM players WHERE name = ?1");
  s.Bind(1, name);
  if (!s.Step()) return std::nullopt;
  return Player{s.Int(0), s.Int(1) != 0};
}

ServicesStore::Player ServicesStore::ConsentPlayer(const std::string& name) {
  std::lock_guard lock(mutex_);
  // The upsert returns the id for a new and for a known player alike. A known player keeps the
  // created_ms of the first insert.
  Stmt s(db_,
         "INSERT INTO players(name, consented, created_ms) VALUES(?1, 1, ?2) "
         "ON CONFLICT(name) DO UPDATE SET consented = 1 RETURNING id");
  s.Bind(1, name).Bind(2, NowMs());
  if (!s.Step()) throw std::runtime_error("no player row");
  const Player p{s.Int(0), true};
  s.Finish();
  return p;
}

void ServicesStore::WithdrawConsent(int64_t player_id) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "UPDATE players SET consented = 0 WHERE id = ?1");
  s.Bind(1, player_id);
  s.Step();
}

// Progress never goes down: 25 reported after 40 leaves 40. The result is true only for the report
// that first reaches 100. An unknown achievement returns early, and the transaction's destructor
// then rolls back.
std::optional<bool> ServicesStore::ReportProgress(int64_t player_id, const std::string& achievement_id, double percent) {
  std::lock_guard lock(mutex_);
  Transaction t(db_);
  {
    Stmt known(db_, "SELECT 1 FROM achievements WHERE id = ?1");
    known.Bind(1, achievement_id);
    if (!known.Step()) return std::nullopt;
  }
  bool was_unlocked = false;
  {
    Stmt before(db_, "SELECT unlocked_ms FROM unlocks WHERE player_id = ?1 AND achievement_id = ?2");
    before.Bind(1, player_id).Bind(2, achievement_id);
    was_unlocked = before.Step() && before.Int(0) != 0;
  }
  // The first report of 100 binds the current time as ?4. A second one finds was_unlocked set and
  // binds 0, and the CASE keeps the time already stored.
  const bool unlocks_now = !was_unlocked && percent >= 100.0;
  Stmt s(db_,
         "INSERT INTO unlocks(player_id, achievement_id, percent, unlocked_ms) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(player_id, achievement_id) DO UPDATE SET percent = MAX(percent, ?3), "
         "unlocked_ms = CASE WHEN unlocked_ms = 0 THEN ?4 ELSE unlocked_ms END");
  s.Bind(1, player_id).Bind(2, achievement_id).Bind(3, percent).Bind(4, unlocks_now ? NowMs() : int64_t{0});
  s.Step();
  t.Commit();
  return unlocks_now;
}

std::vector<AchievementState> ServicesStore::Achievements(int64_t player_id) {
  std::lock_guard lock(mutex_);
  // The player test belongs in the ON clause: in a WHERE it would drop the achievements this
  // player has no progress on, which are to be listed with 0 percent.
  Stmt s(db_,
         "SELECT a.id, a.key, a.name_es, a.name_en, a.name_it, COALESCE(u.percent, 0), COALESCE(u.unlocked_ms, 0) "
         "FROM achievements a LEFT JOIN unlocks u ON u.achievement_id = a.id AND u.player_id = ?1 "
         "ORDER BY a.position, a.id");
  s.Bind(1, player_id);
  std::vector<AchievementState> out;
  while (s.Step()) {
    AchievementState a;
    a.def = {s.Text(0), s.Text(1), {s.Text(2), s.Text(3), s.Text(4)}};
    a.percent = s.Real(5);
    a.unlocked_at_ms = s.Int(6);
    a.unlocked = a.unlocked_at_ms != 0;
    out.push_back(std::move(a));
  }
  return out;
}

// Versions are sorted by played time, then by the later change, then by the higher number. With
// played times 500, 900 and 700, the 900 is kept, the other two are deleted and discarded is 2.
ServicesStore::Opened ServicesStore::OpenSlot(int64_t player_id, const std::string& name) {
  std::lock_guard lock(mutex_);
  Transaction t(db_);
  std::vector<SlotVersion> versions;
  {
    Stmt s(db_,
           "SELECT version, data, played_ms, description, modified_ms FROM slot_versions "
           "WHERE player_id = ?1 AND name = ?2 ORDER BY played_ms DESC, modified_ms DESC, version DESC");
    s.Bind(1, player_id).Bind(2, name);
    while (s.Step()) versions.push_back(ReadRow(s));
  }
  Opened out;
  // A slot opened for the first time gets an empty row, so the commit that follows has a base
  // version to replace.
  if (versions.empty()) {
    Stmt s(db_,
           "INSERT INTO slot_versions(player_id, name, data, played_ms, description, modified_ms) "
           "VALUES(?1, ?2, x'', 0, '', ?3) RETURNING version, data, played_ms, description, modified_ms");
    s.Bind(1, player_id).Bind(2, name).Bind(3, NowMs());
    if (!s.Step()) throw std::runtime_error("no slot row");
    out.head = ReadRow(s);
    s.Finish();
  } else {
    // The first row has the longest played time; the others lose the conflict.
    out.head = versions.front();
    Stmt drop(db_, "DELETE FROM slot_versions WHERE player_id = ?1 AND name = ?2 AND version <> ?3");
    drop.Bind(1, player_id).Bind(2, name).Bind(3, out.head.version);
    drop.Step();
    out.discarded = static_cast<int>(versions.size()) - 1;
  }
  t.Commit();
  return out;
}

// Say two clients opened version 7. The first commit deletes 7 and adds 8, with no conflict; the
// second finds 7 gone, reports a conflict and adds 9 beside 8. Both stay until the next OpenSlot()
// picks one, so neither save is lost at commit time.
SlotVersion ServicesStore::Commit(int64_t player_id, const std::string& name, int64_t base_version,
                                  const std::string& data, int64_t played_ms, const std::string& description,
                                  bool& conflict) {
  std::lock_guard lock(mutex_);
  Transaction t(db_);
  Stmt drop(db_, "DELETE FROM slot_versions WHERE player_id = ?1 AND name = ?2 AND version = ?3");
  drop.Bind(1, player_id).Bind(2, name).Bind(3, base_version);
  // The count read next belongs to the latest completed change on this connection, so it has to be
  // taken before the INSERT below.
  drop.Step();
  // The base is gone already when someone else committed on top of it since it was opened.
  conflict = sqlite3_changes(db_) == 0;
  SlotVersion v;
  {
    Stmt s(db_,
           "INSERT INTO slot_versions(player_id, name, data, played_ms, description, modified_ms) "
           "VALUES(?1, ?2, ?3, ?4, ?5, ?6) RETURNING version, data, played_ms, description, modified_ms");
    s.Bind(1, player_id).Bind(2, name).BindBlob(3, data).Bind(4, played_ms).Bind(5, description).Bind(6, NowMs());
    if (!s.Step()) throw std::runtime_error("no slot row");
    v = ReadRow(s);
    s.Finish();
  }
  t.Commit();
  return v;
}

// Gives nothing once the version has been replaced by a commit or discarded by an open; it does
// not fall back to a newer one.
std::optional<SlotVersion> ServicesStore::ReadVersion(int64_t player_id, const std::string& name, int64_t version) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         "SELECT version, data, played_ms, description, modified_ms FROM slot_versions "
         "WHERE player_id = ?1 AND name = ?2 AND version = ?3");
  s.Bind(1, player_id).Bind(2, name).Bind(3, version);
  if (!s.Step()) return std::nullopt;
  return ReadRow(s);
}

// More than one means a conflict that no OpenSlot() has settled yet; 0 means the slot was never
// opened or committed. COUNT(*) yields a row even when nothing matches, so the result of Step()
// needs no test.
int ServicesStore::VersionCount(int64_t player_id, const std::string& name) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT COUNT(*) FROM slot_versions WHERE player_id = ?1 AND name = ?2");
  s.Bind(1, player_id).Bind(2, name);
  s.Step();
  return static_cast<int>(s.Int(0));
}

}  // namespace services
