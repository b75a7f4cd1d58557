// Recorded flights in the progress file: a table of their own beside the progress values, so a
// damaged recording never touches the player's progress and the progress never waits for one.
#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/sqlite_prefs.h"

namespace tw {

namespace {

// Gives back an empty handle when the SQL does not compile, because sqlite3_prepare_v3 then leaves
// raw null; callers test the handle before using it.
SqliteStatement PrepareOn(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return SqliteStatement(raw);
}

}  // namespace

// Expects db_ to be open. Once both statements exist it returns at once, so callers can run it
// before every use; after a failure the next call tries the whole setup again.
std::string SqlitePrefs::RecordingTables() {
  if (findRecording_ && keepRecording_) return "";
  sqlite3* db = db_.get();
  const char* create =
      "CREATE TABLE IF NOT EXISTS recordings(name TEXT PRIMARY KEY, data BLOB NOT NULL) "
      "WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS recordings_set_aside(name, data, why)";
  if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK)
    return std::string("no table for recorded flights (") + sqlite3_errmsg(db) + ")";
  // Prepared only after the tables exist, since SQLite looks up table names while compiling. A
  // BLOB column still accepts text or numbers, so typeof is fetched for FindRecording to check.
  findRecording_ = PrepareOn(db, "SELECT data, typeof(data) FROM recordings WHERE name = ?1");
  // A second flight under the same name replaces the data of the first instead of failing on the
  // primary key.
  keepRecording_ = PrepareOn(db,
                             "INSERT INTO recordings(name, data) VALUES(?1, ?2)"
                             " ON CONFLICT(name) DO UPDATE SET data = excluded.data");
  if (findRecording_ && keepRecording_) return "";
  return std::string("no table for recorded flights (") + sqlite3_errmsg(db) + ")";
}

bool SqlitePrefs::RunRecordingStatement(sqlite3_stmt* statement, const std::string& what) {
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) LogError("progress store " + path_ + ": " + what + ": " + sqlite3_errmsg(db_.get()));
  return ok;
}

std::string SqlitePrefs::WriteRecording(const std::string& name, const std::string& bytes) {
  if (std::string error = RecordingTables(); !error.empty()) return error;
  sqlite3_stmt* s = keepRecording_.get();
  // SQLITE_STATIC means SQLite keeps only the pointers, so name and bytes must stay unchanged
  // until the bindings are cleared below.
  sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_blob(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(s);
  // The message is copied at once, because later calls on the connection can overwrite it.
  const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_.get());
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (error.empty()) CheckpointForOtherNames();
  return error;
}

// A flight waits in memory until the disk takes it, as a value does: tried again at every write
// and every frame (another program held the file, or held it when the game started). Until then
// this run still finds it.
void SqlitePrefs::KeepRecording(const std::string& name, const std::string& bytes) {
  Prefs::KeepRecording(name, bytes);
  if (db_) SaveKeptRecordings();
}

// Stops at the first refusal and leaves that flight and those after it in recordings_. With three
// waiting and the second refused, the first is on disk and the other two stay for the next call.
void SqlitePrefs::SaveKeptRecordings() {
  for (auto it = recordings_.begin(); it != recordings_.end();) {
    const std::string error = WriteRecording(it->first, it->second);
    if (!error.empty()) {
      if (!recordingRefusalTold_)
        LogError("progress store " + path_ + ": could not keep the recorded flight " + it->first +
                 " (" + error + "); trying again at the next write and the next frame");
      recordingRefusalTold_ = true;
      return;
    }
    if (recordingRefusalTold_) Log("progress store " + path_ + ": kept " + it->first + " at last");
    // Erased only after the write succeeded, so a flight is in memory until it is in the table.
    it = recordings_.erase(it);
  }
  // Reached only when nothing is left waiting, so a later refusal is logged afresh.
  recordingRefusalTold_ = false;
}

std::optional<std::string> SqlitePrefs::FindRecording(const std::string& name) {
  // Memory comes first: a flight still waiting there is newer than a row of the same name on disk.
  if (auto inMemory = Prefs::FindRecording(name)) return inMemory;
  if (!db_ || !RecordingTables().empty()) return std::nullopt;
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
  // The bytes are already copied into found, since column pointers do not outlive the reset. It
  // also ends this read before SetRecordingAside starts its transaction.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (wrongType) SetRecordingAside(name, "its data is not a block of bytes");
  return found;
}

void SqlitePrefs::SetRecordingAside(const std::string& name, const std::string& why) {
  Prefs::SetRecordingAside(name, why);
  LogError("progress store " + path_ + ": the recorded flight \"" + name + "\" cannot be read (" +
           why + "); set aside in the table recordings_set_aside, the game goes on without it");
  if (!db_ || !RecordingTables().empty()) return;
  sqlite3* db = db_.get();
  // The target columns have no declared type, so the value is copied as stored, and no key, so one
  // name can be set aside more than once.
  SqliteStatement copy = PrepareOn(
      db, "INSERT INTO recordings_set_aside SELECT name, data, ?2 FROM recordings WHERE name = ?1");
  SqliteStatement remove = PrepareOn(db, "DELETE FROM recordings WHERE name = ?1");
  if (!copy || !remove) return;
  sqlite3_bind_text(copy.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_text(copy.get(), 2, why.data(), static_cast<int>(why.size()), SQLITE_STATIC);
  sqlite3_bind_text(remove.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  // Takes the write lock up front; if that is refused, the row stays where it was.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  // The delete runs only if the copy worked, and a failed delete rolls the copy back, so the row
  // ends up in exactly one table.
  const bool ok = RunRecordingStatement(copy.get(), "setting " + name + " aside") &&
                  RunRecordingStatement(remove.get(), "setting " + name + " aside");
  sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace tw
