#include "platform/store/sqlite_prefs.h"

#include <SDL.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out a second copy of the game saving at the same moment, short enough
// that a stuck one costs a hitch rather than a hang.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kSideSuffixes[] = {"-wal", "-shm"};

// Codes about the machine rather than the file. Moving the file aside would not help and would
// hide the player's progress from the next run, which may well succeed.
bool BlamesEnvironment(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool AnyFileOf(const std::string& path) {
  if (Exists(path)) return true;
  for (const char* side : kSideSuffixes)
    if (Exists(path + side)) return true;
  return false;
}

// One attempt at opening a store: either a ready connection and its contents, or why not.
struct Loaded {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  std::map<std::string, int> values;
  bool valuesComplete = false;  // every stored value was read, even if a later step failed
  int rc = SQLITE_OK;
  std::string error;

  bool Fail(int code, std::string what) {
    rc = code == SQLITE_OK ? SQLITE_ERROR : code;
    error = std::move(what);
    sqlite3_finalize(upsert);
    upsert = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
    return false;
  }
  bool FailFromDb(const std::string& step) {
    int code = sqlite3_extended_errcode(db);
    return Fail(code, step + ": " + sqlite3_errmsg(db));
  }
};

// First column of the first row as text ("" when there is no row).
bool QueryFirst(Loaded& l, const char* sql, const std::string& step, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(l.db, sql, -1, &stmt, nullptr) != SQLITE_OK) return l.FailFromDb(step);
  int rc = sqlite3_step(stmt);
  out.clear();
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    if (text) out.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 0));
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    sqlite3_finalize(stmt);
    return l.FailFromDb(step);
  }
  sqlite3_finalize(stmt);
  return true;
}

bool Exec(Loaded& l, const char* sql, const std::string& step) {
  if (sqlite3_exec(l.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return l.FailFromDb(step);
  return true;
}

bool ReadValues(Loaded& l) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(l.db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
    return l.FailFromDb("reading values");
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT ||
        sqlite3_column_type(stmt, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
      sqlite3_finalize(stmt);
      return l.Fail(SQLITE_CORRUPT, "reading values: a row is not a text key with an int value");
    }
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    l.values[std::string(key, sqlite3_column_bytes(stmt, 0))] = static_cast<int>(value);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return l.FailFromDb("reading values");
  return true;
}

bool Load(const std::string& path, Loaded& l) {
  int rc =
      sqlite3_open_v2(path.c_str(), &l.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string what = l.db ? sqlite3_errmsg(l.db) : sqlite3_errstr(rc);
    if (l.db) rc = sqlite3_extended_errcode(l.db);
    return l.Fail(rc, "opening: " + what);
  }
  sqlite3_extended_result_codes(l.db, 1);
  sqlite3_busy_timeout(l.db, kBusyTimeoutMs);
  // Until the file proves sound, closing must not delete its log: a damaged store is kept
  // exactly as found, and nothing below writes to it before the checks pass.
  int persistLog = 1;
  sqlite3_file_control(l.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);

  std::string answer;
  if (!QueryFirst(l, "PRAGMA quick_check", "integrity check", answer)) return false;
  if (answer != "ok") return l.Fail(SQLITE_CORRUPT, "integrity check: " + answer);
  // A table someone else made under our name would take writes and then read back wrong.
  if (!QueryFirst(l,
                  "SELECT CASE WHEN count(*) = 0 THEN 'absent'"
                  " WHEN count(*) = 2"
                  " AND sum(name = 'key' AND upper(type) = 'TEXT' AND pk = 1) = 1"
                  " AND sum(name = 'value' AND upper(type) = 'INTEGER' AND \"notnull\" AND"
                  " pk = 0) = 1 THEN 'ok' ELSE 'bad' END"
                  " FROM pragma_table_info('prefs')",
                  "checking table", answer))
    return false;
  if (answer == "bad") return l.Fail(SQLITE_CORRUPT, "checking table: prefs has the wrong columns");
  if (answer == "ok" && !ReadValues(l)) return false;
  l.valuesComplete = true;

  // WAL with a full sync on every commit: a set value is on disk before SetInt returns, at the
  // price of one fsync per write, and the game writes rarely.
  if (!QueryFirst(l, "PRAGMA journal_mode=WAL", "setting journal mode", answer)) return false;
  if (!Exec(l, "PRAGMA synchronous=FULL", "setting sync mode")) return false;
  if (!Exec(l,
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) "
            "WITHOUT ROWID",
            "creating table"))
    return false;
  if (sqlite3_prepare_v3(l.db,
                         "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                         " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &l.upsert, nullptr) != SQLITE_OK)
    return l.FailFromDb("preparing writes");
  persistLog = 0;
  sqlite3_file_control(l.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);
  return true;
}

// Renames the store and its side files to the first free `<path>.corrupt[.N]`, so the player's
// old data stays on disk for whoever wants to rescue it. Returns the new name, "" on failure.
std::string MoveAside(const std::string& path, std::string& error) {
  std::string aside = path + ".corrupt";
  for (int n = 1; AnyFileOf(aside); ++n) aside = path + ".corrupt." + std::to_string(n);
  std::error_code ec;
  if (Exists(path)) {
    fs::rename(path, aside, ec);
    if (ec) {
      error = ec.message();
      return "";
    }
  }
  // A stale log left next to a fresh file could be replayed into it, so it must go too.
  for (const char* side : kSideSuffixes) {
    if (!Exists(path + side)) continue;
    fs::rename(path + side, aside + side, ec);
    if (ec) {
      error = std::string("moving ") + side + " file: " + ec.message();
      return "";
    }
  }
  return aside;
}

// The game runs on with whatever progress could still be read, e.g. from a read-only file.
std::unique_ptr<Prefs> InMemoryOnly(const std::string& path, const std::string& why,
                                    const Loaded& l) {
  LogError("progress store " + path + ": " + why + "; progress is kept only until the game quits");
  auto prefs = std::make_unique<MemoryPrefs>();
  if (l.valuesComplete)
    for (const auto& [key, value] : l.values) prefs->SetInt(key, value);
  return prefs;
}

}  // namespace

std::unique_ptr<Prefs> SqlitePrefs::Open(const std::string& path) {
  const bool onDisk = path != ":memory:" && !path.empty();
  const bool existed = onDisk && AnyFileOf(path);
  Loaded l;
  if (!Load(path, l)) {
    if (!existed || BlamesEnvironment(l.rc)) return InMemoryOnly(path, l.error, l);
    std::string why = l.error;
    std::string moveError;
    std::string aside = MoveAside(path, moveError);
    if (aside.empty())
      return InMemoryOnly(path,
                          "unreadable (" + why + ") and not movable aside (" + moveError + ")", l);
    LogError("progress store " + path + " is unreadable (" + why + "); moved it to " + aside +
             " and started afresh");
    l = Loaded{};
    if (!Load(path, l)) return InMemoryOnly(path, l.error, l);
  }
  return std::unique_ptr<Prefs>(new SqlitePrefs(
      path, std::exchange(l.db, nullptr), std::exchange(l.upsert, nullptr), std::move(l.values)));
}

SqlitePrefs::SqlitePrefs(std::string path, sqlite3* db, sqlite3_stmt* upsert,
                         std::map<std::string, int> values)
    : path_(std::move(path)), db_(db), upsert_(upsert), values_(std::move(values)) {}

SqlitePrefs::~SqlitePrefs() {
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

int SqlitePrefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SqlitePrefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, value);
  int rc = sqlite3_step(upsert_);
  std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  // The statement must not keep pointing into the caller's string.
  sqlite3_clear_bindings(upsert_);
  if (rc != SQLITE_DONE)
    LogError("progress store " + path_ + ": could not save " + key + ": " + error);
}

bool SqlitePrefs::HasKey(const std::string& key) const {
  return values_.contains(key);
}

std::map<std::string, int> SqlitePrefs::All() const {
  return values_;
}

std::string DefaultPrefsPath() {
  if (char* base = SDL_GetPrefPath("tiltwing", "tiltwing")) {
    std::string path = std::string(base) + "progress.db";
    SDL_free(base);
    return path;
  }
  std::string why = SDL_GetError();
  fs::path folder;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    folder = fs::path(xdg) / "tiltwing";
  else if (const char* home = std::getenv("HOME"); home && *home)
    folder = fs::path(home) / ".local" / "share" / "tiltwing";
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) return (folder / "progress.db").string();
    why += "; " + folder.string() + ": " + ec.message();
  }
  LogError("no data folder for progress (" + why + "); using progress.db in the working folder");
  return "progress.db";
}

}  // namespace tw
