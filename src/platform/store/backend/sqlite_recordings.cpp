// Recorded flights in the progress file: a table of their own beside the progress values, so a
// damaged recording never touches the player's progress and the progress never waits for one.
#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/sqlite_prefs.h"

namespace tw {

namespace {

SqliteStatement PrepareOn(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return SqliteStatement(raw);
}

}  // namespace

bool SqlitePrefs::RecordingTables() {
  if (findRecording_ && keepRecording_) return true;
  sqlite3* db = db_.get();
  const char* create =
      "CREATE TABLE IF NOT EXISTS recordings(name TEXT PRIMARY KEY, data BLOB NOT NULL) "
      "WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS recordings_set_aside(name, data, why)";
  if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogError("progress store " + path_ + ": no table for recorded flights (" + sqlite3_errmsg(db) +
             "); they are kept until the game quits");
    return false;
  }
  findRecording_ = PrepareOn(db, "SELECT data, typeof(data) FROM recordings WHERE name = ?1");
  keepRecording_ = PrepareOn(db,
                             "INSERT INTO recordings(name, data) VALUES(?1, ?2)"
                             " ON CONFLICT(name) DO UPDATE SET data = excluded.data");
  return findRecording_ && keepRecording_;
}

bool SqlitePrefs::RunRecordingStatement(sqlite3_stmt* statement, const std::string& what) {
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) LogError("progress store " + path_ + ": " + what + ": " + sqlite3_errmsg(db_.get()));
  return ok;
}

void SqlitePrefs::KeepRecording(const std::string& name, const std::string& bytes) {
  if (!db_ || !RecordingTables()) {
    Prefs::KeepRecording(name, bytes);
    return;
  }
  sqlite3_stmt* s = keepRecording_.get();
  sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_blob(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
  const bool kept = RunRecordingStatement(s, "keeping the recorded flight " + name);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  // What the disk refused this run still sees, as it sees values kept in memory.
  if (kept)
    recordings_.erase(name);
  else
    Prefs::KeepRecording(name, bytes);
}

std::optional<std::string> SqlitePrefs::FindRecording(const std::string& name) {
  if (auto inMemory = Prefs::FindRecording(name)) return inMemory;
  if (!db_ || !RecordingTables()) return std::nullopt;
  sqlite3_stmt* s = findRecording_.get();
  sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  std::optional<std::string> found;
  bool wrongType = false;
  if (sqlite3_step(s) == SQLITE_ROW) {
    const std::string type(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    if (type == "blob")
      found.emplace(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    else
      wrongType = true;
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (wrongType) SetRecordingAside(name, "its data is not a block of bytes");
  return found;
}

void SqlitePrefs::SetRecordingAside(const std::string& name, const std::string& why) {
  Prefs::SetRecordingAside(name, why);
  LogError("progress store " + path_ + ": the recorded flight \"" + name + "\" cannot be read (" +
           why + "); set aside in the table recordings_set_aside, the game goes on without it");
  if (!db_ || !RecordingTables()) return;
  sqlite3* db = db_.get();
  SqliteStatement copy = PrepareOn(
      db, "INSERT INTO recordings_set_aside SELECT name, data, ?2 FROM recordings WHERE name = ?1");
  SqliteStatement remove = PrepareOn(db, "DELETE FROM recordings WHERE name = ?1");
  if (!copy || !remove) return;
  sqlite3_bind_text(copy.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_text(copy.get(), 2, why.data(), static_cast<int>(why.size()), SQLITE_STATIC);
  sqlite3_bind_text(remove.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  const bool ok = RunRecordingStatement(copy.get(), "setting " + name + " aside") &&
                  RunRecordingStatement(remove.get(), "setting " + name + " aside");
  sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace tw
