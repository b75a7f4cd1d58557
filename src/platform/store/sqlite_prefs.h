#pragma once
// The player's progress on disk, in a small SQLite file that one copy of the game writes at a
// time. Reads come from a copy loaded at open. A write is on disk before SetInt returns, unless
// the disk refuses it (another program holds the file, the disk is full): then it stays pending,
// with every write after it, and is tried again at the next write and the next frame. A recorded
// flight the disk refuses waits in the same way.

#include <map>
#include <memory>
#include <string>

#include "platform/core/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

struct SqliteCloser {
  void operator()(sqlite3* db) const;
  void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteCloser>;

class SqlitePrefs : public Prefs {
 public:
  // Null, with the reason in `refusal`, when the store must not be used at all: another copy of
  // the game is running on it, or it is a database of another program (left untouched).
  // Otherwise the game gets a store, whatever state the file is in, and each of these is logged:
  // - a file that is not a sound database is moved aside to `<path>.corrupt` (or `.corrupt.1`,
  //   ...) with its side files and replaced by an empty store;
  // - a row that is not a text key with an int value is moved to the table "prefs_set_aside";
  // - a log file left behind without its store is moved aside to `<path>.orphan-wal` first;
  // - a store that cannot be used (no permission, a folder in its place, a read-only disk) is
  //   left where it is, and progress is kept in memory for this run (SaveProblem says so);
  // - a store another program holds for longer than the open waits (a backup or sync tool) is
  //   read, and opened for writing at the first write or frame that finds it free, which saves
  //   what was set meanwhile (SaveProblem says so until then).
  // Every name of one file (a symbolic or hard link) is the same store, for one copy at a time.
  // ":memory:" opens a store that lives in memory only.
  static std::unique_ptr<Prefs> Open(const std::string& path, std::string& refusal);

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int GetInt(const std::string& key, int fallback) const override;
  using Prefs::GetInt;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int> All() const override;
  void BeginTransaction() override;
  void EndTransaction() override;
  void RetryPendingWrites() override;
  std::string SaveProblem() const override;
  // In the tables "recordings" and "recordings_set_aside" (sqlite_recordings.cpp).
  void KeepRecording(const std::string& name, const std::string& bytes) override;
  std::optional<std::string> FindRecording(const std::string& name) override;
  void SetRecordingAside(const std::string& name, const std::string& why) override;

  struct Statements {
    SqliteStatement begin, upsert, commit, rollback;
  };
  class Lock;

 private:
  SqlitePrefs(std::string path, std::unique_ptr<Lock> lock, SqliteDb db, Statements statements,
              std::map<std::string, int> values, std::string problem);
  static std::unique_ptr<Prefs> KeptInMemory(const std::string& path, const std::string& why,
                                             std::map<std::string, int> values);
  static std::unique_ptr<Prefs> WaitingForStore(const std::string& path, std::unique_ptr<Lock> lock,
                                                const std::string& why,
                                                std::map<std::string, int> values);
  bool SavePending();
  bool OpenForWriting();
  bool StillHeld();  // another program still holds the file's write lock
  void GiveUpWaiting(const std::string& why);
  std::string WritePending();  // "" when every pending value is on disk, else why not
  void CheckpointForOtherNames();
  std::string RecordingTables();  // made when first needed; "" when there, else why not
  bool RunRecordingStatement(sqlite3_stmt* statement, const std::string& what);
  std::string WriteRecording(const std::string& name, const std::string& bytes);  // "" or why not
  void SaveKeptRecordings();

  std::string path_;
  std::unique_ptr<Lock> lock_;  // released last, once the file is closed
  SqliteDb db_;                 // null when progress is kept in memory, or waiting_
  bool waiting_ = false;        // for the store to come free: another program held it at open
  SqliteDb probe_;              // while waiting_: looks at the file's write lock each frame
  Statements statements_;
  std::map<std::string, int> values_;
  std::map<std::string, int> pending_;  // set but not yet on disk
  int transactionDepth_ = 0;
  std::string problem_;
  SqliteStatement findRecording_, keepRecording_;
  bool recordingRefusalTold_ = false;  // a flight the disk refused is logged once, not each frame
};

// "progress.db" in the per-user data folder SDL names, created if missing; "progress.db" in the
// working folder when there is none.
std::string DefaultPrefsPath();

}  // namespace tw
