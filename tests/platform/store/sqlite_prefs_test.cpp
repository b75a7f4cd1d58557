#include "platform/store/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SqlitePrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string dir = (fs::temp_directory_path() / "tw_prefs_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    sink_ = AddLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    LogToStderr(false);
  }
  void TearDown() override {
    LogToStderr(true);
    RemoveLogSink(sink_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Logged() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

  fs::path dir_;
  int sink_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(SqlitePrefsTest, ReadsWritesAndTellsStoredZeroFromMissing) {
  for (const std::string& path : {std::string(":memory:"), Path("progress.db")}) {
    SCOPED_TRACE(path);
    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
    EXPECT_EQ(prefs->GetInt("never"), 0);
    EXPECT_EQ(prefs->GetInt("never", 7), 7);
    EXPECT_FALSE(prefs->HasKey("never"));

    prefs->SetInt("zero", 0);
    EXPECT_TRUE(prefs->HasKey("zero"));
    EXPECT_EQ(prefs->GetInt("zero", 7), 0);

    prefs->SetInt("Best", 5);
    prefs->SetInt("best", -3);
    prefs->SetInt("Best", 12);
    EXPECT_EQ(prefs->GetInt("Best"), 12);
    EXPECT_EQ(prefs->GetInt("best"), -3);
    EXPECT_FALSE(prefs->HasKey("BEST"));
    EXPECT_EQ(prefs->All(), (std::map<std::string, int>{{"Best", 12}, {"best", -3}, {"zero", 0}}));
  }
  EXPECT_EQ(Logged(), "");
}

TEST_F(SqlitePrefsTest, ValuesSurviveReopening) {
  const std::string path = Path("progress.db");
  std::map<std::string, int> expected = {
      {"", 1},
      {"level.3.stars", 3},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"zero", 0},
      {"negative", -1},
      {std::string("a\0b", 3), 9},
      {"plätze ✈", 42},
  };
  {
    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
    prefs->SetInt("max", 0);  // overwritten below: the last write is the one kept
    for (const auto& [key, value] : expected) prefs->SetInt(key, value);
  }
  {
    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
    EXPECT_EQ(prefs->All(), expected);
    // Overwriting a row that came from disk rather than from this session.
    prefs->SetInt("zero", 77);
    expected["zero"] = 77;
  }
  EXPECT_EQ(SqlitePrefs::Open(path)->All(), expected);
  EXPECT_EQ(Logged(), "");
}

TEST_F(SqlitePrefsTest, ConfirmedWritesSurviveSigkill) {
  const std::string path = Path("progress.db");
  constexpr int kConfirmationsBeforeKill = 200;
  auto valueOf = [](int i) { return i * 3 + 1; };
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
    for (int i = 0; i < 1000000; ++i) {
      prefs->SetInt("k" + std::to_string(i), valueOf(i));
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
  }
  close(fds[1]);
  int confirmed = -1;
  int index = 0;
  while (confirmed + 1 < kConfirmationsBeforeKill && read(fds[0], &index, sizeof index) > 0)
    confirmed = index;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Anything still in the pipe was confirmed before the kill as well.
  while (read(fds[0], &index, sizeof index) > 0) confirmed = index;
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own before being killed";
  ASSERT_GE(confirmed + 1, kConfirmationsBeforeKill);

  std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
  for (int i = 0; i <= confirmed; ++i)
    ASSERT_EQ(prefs->GetInt("k" + std::to_string(i), -1), valueOf(i)) << "k" << i;
  // Besides the confirmed keys, only the write in flight at the kill may have landed.
  EXPECT_LE(prefs->All().size(), static_cast<size_t>(confirmed) + 2);
  EXPECT_EQ(Logged(), "");
}

TEST_F(SqlitePrefsTest, DamagedFileIsMovedAsideAndReplacedByAnEmptyStore) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
  };
  const Case cases[] = {
      {"not a database", [](const std::string& p) { WriteFile(p, RandomBytes(1)); }},
      {"prefs table of another shape",
       [](const std::string& p) {
         RunSql(p, "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('a', 1.5)");
       }},
      {"text where an int belongs",
       [](const std::string& p) {
         RunSql(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                "INSERT INTO prefs VALUES('a', 'lots')");
       }},
      {"value column of another type",
       [](const std::string& p) {
         RunSql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID");
       }},
      {"garbled page outside the prefs table",
       [](const std::string& p) {
         RunSql(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                "INSERT INTO prefs VALUES('a', 1);"
                "CREATE TABLE other(x);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                " INSERT INTO other SELECT randomblob(100) FROM n");
         std::string bytes = ReadFile(p);
         ASSERT_GT(bytes.size(), 3u * 4096);
         bytes.replace(bytes.size() - 4096, 4096, RandomBytes(2).substr(0, 4096));
         WriteFile(p, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(std::string(c.name) + ".db");
    c.damage(path);
    const std::string damaged = ReadFile(path);
    lines_.clear();

    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
    EXPECT_EQ(prefs->All(), (std::map<std::string, int>{}));
    EXPECT_TRUE(ReadFile(path + ".corrupt") == damaged) << "the damaged file was altered or lost";
    ASSERT_EQ(lines_.size(), 1u) << Logged();
    EXPECT_EQ(lines_[0].rfind("error: ", 0), 0u) << lines_[0];
    EXPECT_NE(lines_[0].find(path + " "), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find(path + ".corrupt"), std::string::npos) << lines_[0];

    prefs->SetInt("fresh", 1);
    prefs.reset();
    EXPECT_EQ(SqlitePrefs::Open(path)->All(), (std::map<std::string, int>{{"fresh", 1}}));
  }
}

TEST_F(SqlitePrefsTest, EachDamagedCopyIsKeptWithItsLog) {
  const std::string path = Path("progress.db");
  const std::string first = RandomBytes(3);
  const std::string firstLog = RandomBytes(4);
  WriteFile(path, first);
  WriteFile(path + "-wal", firstLog);
  SqlitePrefs::Open(path)->SetInt("lost", 1);

  const std::string second = RandomBytes(5);
  WriteFile(path, second);
  std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
  EXPECT_FALSE(prefs->HasKey("lost"));

  // Compared as booleans: a failure would otherwise print kilobytes of noise.
  EXPECT_TRUE(ReadFile(path + ".corrupt") == first);
  EXPECT_TRUE(ReadFile(path + ".corrupt-wal") == firstLog);
  EXPECT_TRUE(ReadFile(path + ".corrupt.1") == second);
  EXPECT_NE(Logged().find(path + ".corrupt.1"), std::string::npos) << Logged();
}

TEST_F(SqlitePrefsTest, UnusableLocationStillGivesAWorkingStore) {
  // A folder that is really a file stops even root from creating the store.
  WriteFile(Path("plain_file"), "x");
  const std::string path = Path("plain_file") + "/progress.db";

  std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
  prefs->SetInt("a", 4);
  EXPECT_EQ(prefs->GetInt("a"), 4);
  EXPECT_TRUE(prefs->HasKey("a"));
  EXPECT_EQ(prefs->All(), (std::map<std::string, int>{{"a", 4}}));
  ASSERT_EQ(lines_.size(), 1u) << Logged();
  EXPECT_EQ(lines_[0].rfind("error: ", 0), 0u) << lines_[0];
  EXPECT_NE(lines_[0].find(path), std::string::npos) << lines_[0];
}

TEST_F(SqlitePrefsTest, FailedWriteIsLoggedAndHoldsForTheRun) {
  const std::string path = Path("progress.db");
  std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path);
  // Another connection holding the write lock is a write failure we can cause even as root.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  prefs->SetInt("blocked", 5);
  EXPECT_EQ(prefs->GetInt("blocked"), 5);
  EXPECT_TRUE(prefs->HasKey("blocked"));
  ASSERT_EQ(lines_.size(), 1u) << Logged();
  EXPECT_EQ(lines_[0].rfind("error: ", 0), 0u) << lines_[0];
  EXPECT_NE(lines_[0].find("blocked"), std::string::npos) << lines_[0];

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  prefs->SetInt("later", 6);
  prefs.reset();
  EXPECT_EQ(SqlitePrefs::Open(path)->GetInt("later"), 6);
  EXPECT_EQ(lines_.size(), 1u) << Logged();
}

}  // namespace
}  // namespace tw
