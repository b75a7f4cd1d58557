#include "platform/store/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/os/backend/sdl_library.h"

namespace tw {

void SqliteCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void SqliteCloser::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

// One copy of the game per store, however it is named: an flock on `<file>.lock`, where <file> is
// the name with every symbolic link resolved, and one on the store file itself, which a hard link
// reaches too. The kernel drops both when their holder ends, however it ends, so a copy killed
// with SIGKILL leaves only the harmless lock file behind. (SQLite's own locks are POSIX record
// locks, which an flock neither takes nor meets.)
class SqlitePrefs::Lock {
 public:
  enum class Result { Taken, HeldElsewhere, Unavailable };

  static Result Take(const std::string& lockPath, std::unique_ptr<Lock>& lock, std::string& error) {
    // Close-on-exec, or a browser the game starts would hold the store after the game quits.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      error = lockPath + ": " + std::strerror(errno);
      return Result::Unavailable;
    }
    lock.reset(new Lock(fd));
    const Result result = Exclusive(fd, lockPath, error);
    if (result != Result::Taken) lock.reset();
    return result;
  }

  // Locks the store file as it is now named `path`, unless it is the one already locked (a file
  // moved aside and made afresh is a new one). A store not there yet is locked once it is made.
  Result HoldFile(const std::string& path) {
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) return Result::Taken;
    struct stat held {};
    if (fileFd_ >= 0 && ::fstat(fileFd_, &held) == 0 && held.st_dev == now.st_dev &&
        held.st_ino == now.st_ino)
      return Result::Taken;
    Release(fileFd_);
    // Read-only is enough for an flock, and no wait on a named pipe given as the store: a file
    // the game may not even read, or not a file at all, is left to SQLite to report.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Result::Taken;
    std::string ignored;
    const Result result = Exclusive(fd, path, ignored);
    if (result == Result::Taken)
      fileFd_ = fd;
    else
      ::close(fd);
    return result == Result::HeldElsewhere ? result : Result::Taken;
  }

  // A hard link gives the store a second name, and SQLite keeps its log beside the name it was
  // opened by: another name would not see what waits in this one's log.
  bool FileHasOtherNames() const {
    struct stat st {};
    return fileFd_ >= 0 && ::fstat(fileFd_, &st) == 0 && st.st_nlink > 1;
  }

  ~Lock() {
    Release(fileFd_);
    Release(lockFd_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  explicit Lock(int fd) : lockFd_(fd) {}
  static Result Exclusive(int fd, const std::string& path, std::string& error) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Result::Taken;
    if (errno == EWOULDBLOCK) return Result::HeldElsewhere;
    error = path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  static void Release(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int lockFd_;
  int fileFd_ = -1;
};

namespace {

namespace fs = std::filesystem;

// Long enough at open to ride out a backup tool reading the file; short once the game runs, so
// that a write the disk refuses waits for the next frame instead of holding this one up.
constexpr int kOpenBusyTimeoutMs = 250;
constexpr int kWriteBusyTimeoutMs = 2;

// In the file's header, so that the store can tell itself from other programs' databases.
constexpr int kApplicationId = 0x54574731;  // "TWG1"

constexpr const char* kSideSuffixes[] = {"-wal", "-shm"};

// A row the game could have written: a text key and a value in int range.
const std::string kGoodRow =
    "(typeof(key) = 'text' AND typeof(value) = 'integer' AND value"
    " BETWEEN -2147483648 AND 2147483647)";

// Codes that say the file's content is bad. Anything else is the machine's fault (permissions,
// a full disk, a lock): moving the file aside would not help and would hide the player's
// progress from the next run, which may well succeed.
bool BlamesFile(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool AnyFileOf(const std::string& path) {
  if (Exists(path)) return true;
  for (const char* side : kSideSuffixes)
    if (Exists(path + side)) return true;
  return false;
}

// The file a name leads to, every symbolic link followed (the last one too, even while its
// target does not exist yet), so that all names of one store take one lock file.
std::string ResolvedPath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  const fs::path resolved = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal().string() : resolved.string();
}

// "cash, levelno", or with `withValues` "cash = 900, levelno = 4".
std::string Listed(const std::map<std::string, int>& values, bool withValues) {
  std::string list;
  for (const auto& [key, value] : values) {
    if (!list.empty()) list += ", ";
    list += withValues ? key + " = " + std::to_string(value) : key;
  }
  return list;
}

// Held: another program holds the file's lock for longer than the game waits, which a later try
// may get past.
enum class Verdict { Sound, Foreign, Damaged, Unusable, Held };

bool HeldElsewhere(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// One attempt at opening a store: either a ready connection and its contents, or why not.
struct Loaded {
  SqliteDb db;
  SqlitePrefs::Statements statements;
  std::map<std::string, int> values;
  bool valuesComplete = false;  // every good row was read, even if a later step failed
  bool hasBadRows = false;
  bool hasPrefsTable = false;
  int applicationId = 0;
  Verdict verdict = Verdict::Sound;
  std::string error;

  bool Fail(Verdict why, std::string what) {
    verdict = why;
    error = std::move(what);
    statements = {};
    db.reset();
    return false;
  }
  bool FailFromDb(const std::string& step) {
    const int code = sqlite3_extended_errcode(db.get());
    std::string what = step + ": " + sqlite3_errmsg(db.get());
    if (const int sys = sqlite3_system_errno(db.get());
        sys != 0 && (code & 0xff) == SQLITE_CANTOPEN)
      what += std::string(" (") + std::strerror(sys) + ")";
    return Fail(BlamesFile(code)      ? Verdict::Damaged
                : HeldElsewhere(code) ? Verdict::Held
                                      : Verdict::Unusable,
                what);
  }
};

SqliteStatement Prepare(Loaded& l, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(l.db.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return SqliteStatement(raw);
}

// First column of the first row as text ("" when there is no row).
bool QueryFirst(Loaded& l, const std::string& sql, const std::string& step, std::string& out) {
  SqliteStatement stmt = Prepare(l, sql);
  if (!stmt) return l.FailFromDb(step);
  const int rc = sqlite3_step(stmt.get());
  out.clear();
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    if (text) out.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt.get(), 0));
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return l.FailFromDb(step);
  return true;
}

bool Exec(Loaded& l, const std::string& sql, const std::string& step) {
  if (sqlite3_exec(l.db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return l.FailFromDb(step);
  return true;
}

// Until the file proves to be a sound store of ours, closing it must change nothing: no
// checkpoint of its log into it, and no deleting that log.
void KeepFileAsFound(sqlite3* db, bool keep) {
  int flag = keep ? 1 : 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
}

bool CheckSound(Loaded& l) {
  std::string answer;
  if (!QueryFirst(l, "PRAGMA quick_check", "integrity check", answer)) return false;
  if (answer != "ok") return l.Fail(Verdict::Damaged, "integrity check: " + answer);
  return true;
}

// A database that holds anything but our table, or our table in another shape, belongs to
// another program: taking writes into it would damage that program's data.
bool CheckOurs(Loaded& l, const std::string& path) {
  std::string answer;
  if (!QueryFirst(l, "PRAGMA application_id", "reading the header", answer)) return false;
  l.applicationId = std::atoi(answer.c_str());
  const std::string foreign = path + " is a database of another program";
  if (l.applicationId != 0 && l.applicationId != kApplicationId)
    return l.Fail(Verdict::Foreign, foreign + " (application id " + answer + ")");
  if (!QueryFirst(l,
                  "SELECT group_concat(type || ' ' || name, ', ') FROM sqlite_schema"
                  " WHERE name NOT IN ('prefs', 'prefs_set_aside', 'recordings',"
                  " 'recordings_set_aside')"
                  " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                  "reading the schema", answer))
    return false;
  if (!answer.empty()) return l.Fail(Verdict::Foreign, foreign + " (it holds " + answer + ")");
  if (!QueryFirst(l,
                  "SELECT CASE WHEN count(*) = 0 THEN 'absent'"
                  " WHEN count(*) = 2"
                  " AND sum(name = 'key' AND upper(type) = 'TEXT' AND pk = 1) = 1"
                  " AND sum(name = 'value' AND upper(type) = 'INTEGER' AND \"notnull\" AND"
                  " pk = 0) = 1 THEN 'ok' ELSE 'bad' END"
                  " FROM pragma_table_info('prefs')",
                  "checking table", answer))
    return false;
  if (answer == "bad")
    return l.Fail(Verdict::Foreign, foreign + " (its table prefs has other columns)");
  l.hasPrefsTable = answer == "ok";
  return true;
}

// A key or value as SQLite quotes it, cut to what a log line can show, with its whole length.
std::string Shortened(const std::string& quoted) {
  constexpr size_t kShown = 60;
  if (quoted.size() <= kShown) return quoted;
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(quoted[cut]) & 0xc0) == 0x80) --cut;  // UTF-8
  return quoted.substr(0, cut) + "... (" + std::to_string(quoted.size()) + " characters)";
}

// Good rows become the values; each bad one is logged with its key (unless `tell` is off: the
// same file read again) and left for SetUp to move.
bool ReadValues(Loaded& l, const std::string& path, bool tell) {
  if (!l.hasPrefsTable) return true;
  SqliteStatement stmt =
      Prepare(l, "SELECT key, value, " + kGoodRow + ", quote(key), quote(value) FROM prefs");
  if (!stmt) return l.FailFromDb("reading values");
  sqlite3_stmt* s = stmt.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    auto text = [s](int column) {
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                         sqlite3_column_bytes(s, column));
    };
    if (sqlite3_column_int(s, 2)) {
      l.values[text(0)] = sqlite3_column_int(s, 1);
      continue;
    }
    l.hasBadRows = true;
    if (tell)
      LogError("progress store " + path + ": the value of " + Shortened(text(3)) + " is " +
               Shortened(text(4)) +
               ", not an int; set aside in the table prefs_set_aside, the game goes on without it");
  }
  if (rc != SQLITE_DONE) return l.FailFromDb("reading values");
  return true;
}

// Makes the file a store ready for writes: WAL with a full sync on every commit (a set value is
// on disk before SetInt returns, at one fsync per write, and the game writes rarely).
bool SetUp(Loaded& l) {
  std::string answer;
  if (!QueryFirst(l, "PRAGMA journal_mode=WAL", "setting journal mode", answer)) return false;
  if (!Exec(l, "PRAGMA synchronous=FULL", "setting sync mode")) return false;
  if (!Exec(l, "BEGIN IMMEDIATE", "starting set-up")) return false;
  const bool ok =
      Exec(l,
           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) "
           "WITHOUT ROWID",
           "creating table") &&
      (l.applicationId != 0 ||
       Exec(l, "PRAGMA application_id = " + std::to_string(kApplicationId), "marking the file")) &&
      (!l.hasBadRows || Exec(l,
                             "CREATE TABLE IF NOT EXISTS prefs_set_aside(key, value);"
                             "INSERT INTO prefs_set_aside SELECT key, value FROM prefs WHERE NOT " +
                                 kGoodRow + "; DELETE FROM prefs WHERE NOT " + kGoodRow,
                             "setting bad rows aside")) &&
      Exec(l, "COMMIT", "finishing set-up");
  if (!ok) return false;
  SqlitePrefs::Statements& s = l.statements;
  s.begin = Prepare(l, "BEGIN IMMEDIATE");
  s.upsert = Prepare(l,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                     " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  s.commit = Prepare(l, "COMMIT");
  s.rollback = Prepare(l, "ROLLBACK");
  if (!s.begin || !s.upsert || !s.commit || !s.rollback) return l.FailFromDb("preparing writes");
  return true;
}

// Write: the first open, which waits a while for another program to let go. ReadOnly: what can
// be shown of a store the game may not write. Retry: another try at a store that was held at the
// first open, as short as a write's and quiet about what the first open reported.
enum class LoadMode { Write, ReadOnly, Retry };

bool Load(const std::string& path, LoadMode mode, Loaded& l) {
  const bool readOnly = mode == LoadMode::ReadOnly;
  sqlite3* raw = nullptr;
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  l.db.reset(raw);
  if (rc != SQLITE_OK) {
    if (!raw) return l.Fail(Verdict::Unusable, std::string("opening: ") + sqlite3_errstr(rc));
    return l.FailFromDb("opening");
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, mode == LoadMode::Retry ? kWriteBusyTimeoutMs : kOpenBusyTimeoutMs);
  KeepFileAsFound(raw, true);
  if (!CheckSound(l) || !CheckOurs(l, path) || !ReadValues(l, path, mode != LoadMode::Retry))
    return false;
  l.valuesComplete = true;
  if (readOnly) return true;
  if (!SetUp(l)) return false;
  KeepFileAsFound(raw, false);
  sqlite3_busy_timeout(raw, kWriteBusyTimeoutMs);
  return true;
}

// Renames the store and its side files to the first free `<path><tag>[.N]`, so the player's old
// data stays on disk for whoever wants to rescue it. Returns the new name, "" on failure.
std::string MoveAside(const std::string& path, const std::string& tag, std::string& error) {
  std::string aside = path + tag;
  for (int n = 1; AnyFileOf(aside); ++n) aside = path + tag + "." + std::to_string(n);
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

// A log whose store is gone or empty would be deleted by SQLite as soon as the store opens; it
// may hold the player's last commits, so it is kept aside instead.
void MoveOrphanLogAside(const std::string& path) {
  std::error_code ec;
  if (!Exists(path + "-wal")) return;
  if (Exists(path) && fs::file_size(path, ec) != 0) return;
  std::string error;
  const std::string aside = MoveAside(path, ".orphan", error);
  if (aside.empty())
    LogError("progress store " + path + ": its log " + path +
             "-wal is left without the store, and could not be moved aside (" + error + ")");
  else
    LogError("progress store " + path + ": its log " + path +
             "-wal was left without the store; moved it to " + aside + "-wal");
}

// Logs that nothing will be saved in this run, and gives what the player is told.
std::string NothingSaved(const std::string& path, const std::string& why) {
  LogError("progress store " + path + ": " + why + "; progress is kept only until the game quits");
  return "Progress cannot be saved (" + path + ": " + why + "); it is kept until the game quits.";
}

}  // namespace

std::unique_ptr<Prefs> SqlitePrefs::KeptInMemory(const std::string& path, const std::string& why,
                                                 std::map<std::string, int> values) {
  return std::unique_ptr<Prefs>(
      new SqlitePrefs(path, nullptr, nullptr, {}, std::move(values), NothingSaved(path, why)));
}

std::unique_ptr<Prefs> SqlitePrefs::WaitingForStore(const std::string& path,
                                                    std::unique_ptr<Lock> lock,
                                                    const std::string& why,
                                                    std::map<std::string, int> values) {
  LogError("progress store " + path + ": held by another program (" + why +
           "); playing on with the values read, and trying again at every write and every frame");
  auto prefs = std::unique_ptr<SqlitePrefs>(
      new SqlitePrefs(path, std::move(lock), nullptr, {}, std::move(values),
                      "Progress cannot be saved right now (" + path +
                          " is in use by another program); the game keeps trying."));
  prefs->waiting_ = true;
  return prefs;
}

std::unique_ptr<Prefs> SqlitePrefs::Open(const std::string& path, std::string& refusal) {
  refusal.clear();
  auto refuse = [&refusal](std::string why) {
    refusal = std::move(why);
    return std::unique_ptr<Prefs>();
  };
  auto make = [&path](std::unique_ptr<Lock> lock, Loaded& l) {
    return std::unique_ptr<Prefs>(new SqlitePrefs(
        path, std::move(lock), std::move(l.db), std::move(l.statements), std::move(l.values), ""));
  };
  auto goodValues = [](Loaded& l) {
    return l.valuesComplete ? std::move(l.values) : std::map<std::string, int>{};
  };
  Loaded l;
  if (path == ":memory:" || path.empty()) {
    if (!Load(path, LoadMode::Write, l)) return KeptInMemory(path, l.error, {});
    return make(nullptr, l);
  }
  std::error_code ec;
  if (fs::is_directory(path, ec)) return KeptInMemory(path, "is a folder, not a file", {});

  const std::string running = "the game is already running on the progress store " + path;
  const std::string lockPath = ResolvedPath(path) + ".lock";
  const bool lockExisted = Exists(lockPath);
  std::unique_ptr<Lock> lock;
  std::string lockError;
  switch (Lock::Take(lockPath, lock, lockError)) {
    case Lock::Result::HeldElsewhere:
      return refuse(running);
    case Lock::Result::Unavailable:
      // Nothing may be written without the lock, but what is there can still be shown.
      if (!Load(path, LoadMode::ReadOnly, l) && l.verdict == Verdict::Foreign)
        return refuse(l.error);
      return KeptInMemory(path, "cannot be locked for writing (" + lockError + ")", goodValues(l));
    case Lock::Result::Taken:
      break;
  }
  // Another name of the same file (a hard link) has a lock file of its own: the file's lock
  // tells.
  if (lock->HoldFile(path) == Lock::Result::HeldElsewhere) return refuse(running);
  auto ready = [&](Loaded& loaded) {
    if (lock->HoldFile(path) == Lock::Result::HeldElsewhere) return refuse(running);
    return make(std::move(lock), loaded);
  };

  MoveOrphanLogAside(path);
  const bool existed = AnyFileOf(path);
  if (Load(path, LoadMode::Write, l)) return ready(l);
  if (l.verdict == Verdict::Foreign) {
    // Nothing of ours stays beside another program's file either.
    if (!lockExisted) fs::remove(lockPath, ec);
    return refuse(l.error + "; it was not changed");
  }
  // Values read but the file held: they are the game's from now on, and saved once it is free.
  // Values not even read stay unknown, so nothing is written over them.
  if (l.verdict == Verdict::Held && l.valuesComplete)
    return WaitingForStore(path, std::move(lock), l.error, std::move(l.values));
  if (l.verdict != Verdict::Damaged || !existed) return KeptInMemory(path, l.error, goodValues(l));

  std::string moveError;
  const std::string aside = MoveAside(path, ".corrupt", moveError);
  if (aside.empty())
    return KeptInMemory(
        path, "unreadable (" + l.error + ") and not movable aside (" + moveError + ")", {});
  LogError("progress store " + path + " is unreadable (" + l.error + "); moved it to " + aside +
           " and started afresh");
  l = Loaded{};
  if (Load(path, LoadMode::Write, l)) return ready(l);
  return KeptInMemory(path, l.error, {});
}

SqlitePrefs::SqlitePrefs(std::string path, std::unique_ptr<Lock> lock, SqliteDb db,
                         Statements statements, std::map<std::string, int> values,
                         std::string problem)
    : path_(std::move(path)),
      lock_(std::move(lock)),
      db_(std::move(db)),
      statements_(std::move(statements)),
      values_(std::move(values)),
      problem_(std::move(problem)) {}

SqlitePrefs::~SqlitePrefs() {
  // A last try on the way out; what still fails is named, since it is lost with the process.
  if (SavePending() || pending_.empty()) return;
  LogError("progress store " + path_ +
           ": quitting with values that could not be saved: " + Listed(pending_, true));
}

int SqlitePrefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SqlitePrefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Touch();
  if (!db_ && !waiting_) return;
  pending_[key] = value;
  if (transactionDepth_ == 0) SavePending();
}

bool SqlitePrefs::HasKey(const std::string& key) const {
  return values_.contains(key);
}

std::map<std::string, int> SqlitePrefs::All() const {
  return values_;
}

void SqlitePrefs::BeginTransaction() {
  ++transactionDepth_;
}

void SqlitePrefs::EndTransaction() {
  TW_ASSERT(transactionDepth_ > 0,
            "EndTransaction without its BeginTransaction: use PrefsTransaction");
  if (--transactionDepth_ == 0) SavePending();
}

void SqlitePrefs::RetryPendingWrites() {
  if (transactionDepth_ == 0) SavePending();
}

std::string SqlitePrefs::SaveProblem() const {
  return problem_;
}

// Every pending value in one transaction: a group of writes reaches the disk whole, together with
// whatever waited before it.
bool SqlitePrefs::SavePending() {
  if (!db_) {
    if (!waiting_) return true;  // kept in memory from the start, as the player was told
    if (!OpenForWriting()) return false;
  }
  SaveKeptRecordings();
  const std::string error = pending_.empty() ? "" : WritePending();
  if (error.empty()) {
    pending_.clear();
    if (!problem_.empty()) Log("progress store " + path_ + ": saving again");
    problem_.clear();
    return true;
  }
  if (problem_.empty()) {
    LogError("progress store " + path_ + ": could not save " + Listed(pending_, false) + " (" +
             error + "); trying again at the next write and the next frame");
    problem_ = "Progress cannot be saved right now (" + error + "); the game keeps trying.";
  }
  return false;
}

// The store was held by another program when the game started: another try at making it ready
// for writes. The values the game has now are kept, whatever the file held then.
bool SqlitePrefs::OpenForWriting() {
  if (StillHeld()) return false;
  Loaded l;
  if (!Load(path_, LoadMode::Retry, l)) {
    if (l.verdict == Verdict::Held) return false;  // still held: the next write or frame tries
    GiveUpWaiting(l.error);
    return false;
  }
  if (lock_->HoldFile(path_) == Lock::Result::HeldElsewhere) {
    GiveUpWaiting("another copy of the game has taken it");
    return false;
  }
  db_ = std::move(l.db);
  statements_ = std::move(l.statements);
  waiting_ = false;
  return true;
}

// A look at the file's write lock alone, with no wait: a frame while another program holds it
// costs next to nothing, and the whole open (checks, values, set-up) is made only once it is
// free. Any other answer is left to that open to report.
bool SqlitePrefs::StillHeld() {
  if (!probe_) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    probe_.reset(raw);
    if (rc != SQLITE_OK) {
      probe_.reset();
      return false;
    }
    KeepFileAsFound(raw, true);
  }
  const int rc = sqlite3_exec(probe_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) sqlite3_exec(probe_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  const bool held = HeldElsewhere(rc);
  if (!held) probe_.reset();  // the open takes over from here
  return held;
}

void SqlitePrefs::GiveUpWaiting(const std::string& why) {
  waiting_ = false;
  problem_ = NothingSaved(path_, why);
}

std::string SqlitePrefs::WritePending() {
  sqlite3* db = db_.get();
  auto run = [db](sqlite3_stmt* s, std::string& error) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
  };
  std::string error;
  if (!run(statements_.begin.get(), error)) return error;
  sqlite3_stmt* upsert = statements_.upsert.get();
  bool ok = true;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    sqlite3_bind_text(upsert, 1, it->first.data(), static_cast<int>(it->first.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, it->second);
    ok = run(upsert, error);
    // The statement must not keep pointing into the map's string.
    sqlite3_clear_bindings(upsert);
  }
  if (ok) ok = run(statements_.commit.get(), error);
  if (!ok && !sqlite3_get_autocommit(db)) {
    std::string ignored;
    run(statements_.rollback.get(), ignored);
  }
  if (ok) CheckpointForOtherNames();
  return ok ? "" : error;
}

// So that every name of the file finds a write in the file itself. The commit stands either way:
// a checkpoint another program holds up leaves the write in the log, safe.
void SqlitePrefs::CheckpointForOtherNames() {
  if (lock_ && lock_->FileHasOtherNames())
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::string DefaultPrefsPath() {
  std::string error;
  const SdlLibrary* sdl = LoadSdl(error);
  if (!sdl) {
    error = "cannot load SDL: " + error;
  } else if (char* base = sdl->GetPrefPath("tiltwing", "tiltwing")) {
    std::string path = std::string(base) + "progress.db";
    sdl->free(base);
    return path;
  } else {
    error = sdl->GetError();
  }
  LogError("no data folder for progress (" + error + "); using progress.db in the working folder");
  return "progress.db";
}

}  // namespace tw
