#pragma once
// The player's progress on disk, in a small SQLite file.
// Reads come from a copy loaded at open; every write goes to disk before SetInt returns, so a
// crash or a kill never loses a value the game already stored.

#include <map>
#include <memory>
#include <string>

#include "platform/core/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class SqlitePrefs : public Prefs {
 public:
  // Never fails: a damaged file is moved aside to `<path>.corrupt` (or `.corrupt.1`, ...) and
  // replaced by an empty one; when no file can be used at all, progress is kept in memory for
  // this run. Both cases are logged. ":memory:" opens a store that lives in memory only.
  static std::unique_ptr<Prefs> Open(const std::string& path);

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int GetInt(const std::string& key, int fallback) const override;
  using Prefs::GetInt;
  // A failed write is logged; the value still holds for the rest of the run.
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int> All() const override;

 private:
  SqlitePrefs(std::string path, sqlite3* db, sqlite3_stmt* upsert,
              std::map<std::string, int> values);

  std::string path_;
  sqlite3* db_;
  sqlite3_stmt* upsert_;
  std::map<std::string, int> values_;
};

// "progress.db" in the per-user data folder, created if missing; "progress.db" in the working
// folder when there is none.
std::string DefaultPrefsPath();

}  // namespace tw
