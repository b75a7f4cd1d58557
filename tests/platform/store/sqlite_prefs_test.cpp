/*
 * Drives a store of named integers kept in a SQLite file through real files, processes and locks,
 * checking that values last and that trouble is reported. Each test runs in a fixture that makes a
 * fresh temporary folder and gathers the log lines, so it can check both what is on disk and what
 * was said. Releasing the returned pointer closes a store, so tests close one before opening it
 * again to read what reached the file. Crashes, lost permissions and a second running copy are
 * played by forked children that end by signal or _exit, and a raw SQLite connection plays the
 * program that holds the write lock.
 */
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

#include "platform/core/engine_host.h"
#include "platform/core/log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, because the stream fails to open, and a folder gives a
// fixed text. BadStores can therefore take a snapshot of whatever a case left at its path.
std::string ReadFile(const std::string& path) {
  if (fs::is_directory(path)) return "(a folder)";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
  return fs::exists(path);
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so the bytes can be read back straight away.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The generator's output is fixed by the C++ standard, so one seed gives the same bytes on each
// run, and different seeds let a test tell which file ended up where.
std::string RandomBytes(unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Runs all the statements in `sql` on a connection of its own. A failed ASSERT here leaves only
// this helper; the calling test carries on.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SqlitePrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so it needs a buffer it may change,
    // not a constant.
    std::string dir = (fs::temp_directory_path() / "tw_prefs_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    // The sink holds `this`, so TearDown must remove it before the fixture goes. The line arrives
    // as a view and is copied into a string to outlast the call.
    sink_ = AddLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    LogToStderr(false);
  }
  void TearDown() override {
    // The stderr setting is not part of the fixture, so it has to be put back or later tests would
    // run silent.
    LogToStderr(true);
    RemoveLogSink(sink_);
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A store the game may use; a refusal fails the test.
  static std::unique_ptr<Prefs> OpenStore(const std::string& path) {
    std::string refusal;
    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path, refusal);
    EXPECT_TRUE(prefs) << refusal;
    // After a refusal the test has already failed; the memory store only lets callers go on using
    // the result without a null check.
    return prefs ? std::move(prefs) : std::make_unique<MemoryPrefs>();
  }
  // Each line adds at least its newline, so the result is empty exactly when nothing was logged.
  // Tests compare it with "" to check for silence.
  std::string Logged() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

  fs::path dir_;
  // The handle from AddLogSink, needed to remove the sink again.
  int sink_ = 0;
  // Grows through the whole test; a test that wants only the lines of a later step clears it
  // first.
  std::vector<std::string> lines_;
};

TEST_F(SqlitePrefsTest, ReadsWritesAndTellsStoredZeroFromMissing) {
  // SQLite keeps ":memory:" in RAM without a file, and it must behave just like a store on disk.
  for (const std::string& path : {std::string(":memory:"), Path("progress.db")}) {
    SCOPED_TRACE(path);
    std::unique_ptr<Prefs> prefs = OpenStore(path);
    EXPECT_EQ(prefs->GetInt("never"), 0);
    EXPECT_EQ(prefs->GetInt("never", 7), 7);
    EXPECT_FALSE(prefs->HasKey("never"));

    prefs->SetInt("zero", 0);
    EXPECT_TRUE(prefs->HasKey("zero"));
    EXPECT_EQ(prefs->GetInt("zero", 7), 0);

    // Keys differ by case: "Best" goes from 5 to 12 while "best" stays at -3, and "BEST" is not
    // found at all.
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
  // Keys and values at the edges: an empty key, both ends of int, text outside ASCII, and a key
  // with a zero byte inside. That one needs its length of 3 spelled out, or the string would end
  // at "a".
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
    std::unique_ptr<Prefs> prefs = OpenStore(path);
    prefs->SetInt("max", 0);  // overwritten below: the last write is the one kept
    for (const auto& [key, value] : expected) prefs->SetInt(key, value);
  }
  {
    // The block above has closed its store, so these values come from the file, not from memory.
    std::unique_ptr<Prefs> prefs = OpenStore(path);
    EXPECT_EQ(prefs->All(), expected);
    // Overwriting a row that came from disk rather than from this session.
    prefs->SetInt("zero", 77);
    expected["zero"] = 77;
  }
  EXPECT_EQ(OpenStore(path)->All(), expected);
  EXPECT_EQ(Logged(), "");
}

// The child sends an index down the pipe only after SetInt for it has returned. Any index the
// parent reads therefore stands for a write that must outlive the kill.
TEST_F(SqlitePrefsTest, ConfirmedWritesSurviveSigkill) {
  const std::string path = Path("progress.db");
  constexpr int kConfirmationsBeforeKill = 200;
  // Gives 1, 4, 7 and so on: a different value for each key and none equal to the -1 used below as
  // the default, so a lost row and a mixed-up row both show.
  auto valueOf = [](int i) { return i * 3 + 1; };
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    std::unique_ptr<Prefs> prefs = OpenStore(path);
    for (int i = 0; i < 1000000; ++i) {
      prefs->SetInt("k" + std::to_string(i), valueOf(i));
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    // _exit ends the child at once; returning would let a second copy of the test program run the
    // remaining tests.
    _exit(0);
  }
  // While the parent held a write end of its own, the pipe would never report its end, and the
  // loop that drains it after the kill would wait for ever.
  close(fds[1]);
  // Starts at -1 so that `confirmed + 1` is the number of confirmed writes: the loop stops at
  // index 199, the 200th.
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
  // A child that ended by itself would show nothing about a kill in the middle of writing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own before being killed";
  ASSERT_GE(confirmed + 1, kConfirmationsBeforeKill);

  // If the last index read is 250, the 251 keys k0 to k250 must be there, and k251 may be. That
  // allows 252 rows, which is `confirmed + 2`.
  std::unique_ptr<Prefs> prefs = OpenStore(path);
  for (int i = 0; i <= confirmed; ++i)
    ASSERT_EQ(prefs->GetInt("k" + std::to_string(i), -1), valueOf(i)) << "k" << i;
  // Besides the confirmed keys, only the write in flight at the kill may have landed.
  EXPECT_LE(prefs->All().size(), static_cast<size_t>(confirmed) + 2);
  EXPECT_EQ(Logged(), "");
}

// What a bad store turns into. Only a file that is not a sound database is moved aside; the
// machine's faults leave it where it is, and another program's database is refused untouched.
enum class Becomes { MovedAside, RowsSetAside, Refused, LeftInPlace, OrphanLogKept };

// One row of the BadStores table. `make` gets a path where nothing exists yet and leaves the bad
// store there.
struct BadStore {
  // Also serves as the file name, so it must be unique and fit for one; two cases are picked out
  // by it in the checks as well.
  const char* name;
  std::function<void(const std::string& path)> make;
  Becomes becomes;
  std::map<std::string, int> kept;  // what the game starts from
};

// The table layout the store takes for its own. Files with another layout under the same name are
// refused in the cases below, and so is this layout under a foreign application id.
constexpr const char* kPrefsTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;";

// The text is captured by value because the string passed in is gone by the time the case runs.
std::function<void(const std::string&)> Sql(std::string sql) {
  return [sql](const std::string& p) { RunSql(p, sql.c_str()); };
}

// Two good rows and one bad one. A column type in SQLite is only a preference, so the INTEGER
// column takes 'lots' as text, 1.5 as a real and 2147483648 as a 64-bit integer, and a plain
// INSERT is enough to plant them.
std::function<void(const std::string&)> OurRowsAnd(const std::string& badRow) {
  return Sql(std::string(kPrefsTable) + "INSERT INTO prefs VALUES('cash', 900), ('levelno', 4);" +
             "INSERT INTO prefs VALUES" + badRow);
}

// `table` is pasted in after FROM, so callers may add a WHERE clause. The result is -1 when the
// query cannot run, for example without such a table, which keeps that apart from 0 rows. The
// separate connection sees only committed data, so this tells what has really reached the store.
int CountRows(const std::string& path, const char* table) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  int count = -1;
  if (sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &stmt,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    count = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return count;
}

TEST_F(SqlitePrefsTest, BadStores) {
  const std::map<std::string, int> ours = {{"cash", 900}, {"levelno", 4}};
  const BadStore cases[] = {
      {"not a database",
       [](const std::string& p) { WriteFile(p, RandomBytes(1)); },
       Becomes::MovedAside,
       {}},
      {"garbled page",
       [](const std::string& p) {
         // 200 rows of 100 random bytes are about 20,000 bytes, which spreads the file over
         // several 4096-byte pages.
         RunSql(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                "INSERT INTO prefs VALUES('a', 1);"
                "CREATE TABLE other(x);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                " INSERT INTO other SELECT randomblob(100) FROM n");
         std::string bytes = ReadFile(p);
         ASSERT_GT(bytes.size(), 3u * 4096);
         // Only the last page turns to noise. The first stays whole, so the file still looks like
         // a database, yet it must be moved aside entire: the case keeps nothing, not even row
         // 'a'.
         bytes.replace(bytes.size() - 4096, 4096, RandomBytes(2).substr(0, 4096));
         WriteFile(p, bytes);
       },
       Becomes::MovedAside,
       {}},
      {"text value", OurRowsAnd("('mode', 'lots')"), Becomes::RowsSetAside, ours},
      {"real value", OurRowsAnd("('rank', 1.5)"), Becomes::RowsSetAside, ours},
      {"value above int range", OurRowsAnd("('big', 2147483648)"), Becomes::RowsSetAside, ours},
      {"value below int range", OurRowsAnd("('low', -2147483649)"), Becomes::RowsSetAside, ours},
      {"blob key", OurRowsAnd("(x'00ff', 3)"), Becomes::RowsSetAside, ours},
      {"five megabytes of text", OurRowsAnd("('huge', printf('%.*c', 5000000, 'x'))"),
       Becomes::RowsSetAside, ours},
      {"another program's tables", Sql("CREATE TABLE scores(name, points)"), Becomes::Refused, {}},
      {"another program's table named prefs",
       Sql("CREATE TABLE prefs(name TEXT, score REAL)"),
       Becomes::Refused,
       {}},
      {"prefs with a text value column",
       Sql("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID"),
       Becomes::Refused,
       {}},
      {"another program's application id",
       Sql(std::string(kPrefsTable) + "PRAGMA application_id = 42"),
       Becomes::Refused,
       {}},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, Becomes::LeftInPlace, {}},
      {"log without its store",
       [](const std::string& p) { WriteFile(p + "-wal", RandomBytes(6)); },
       Becomes::OrphanLogKept,
       {}},
      {"log beside an empty store",
       [](const std::string& p) {
         // To SQLite an empty file is a database with nothing in it yet, so the outcome is the
         // same as with no file: start empty and keep the log.
         WriteFile(p, "");
         WriteFile(p + "-wal", RandomBytes(6));
       },
       Becomes::OrphanLogKept,
       {}},
  };
  for (const BadStore& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(std::string(c.name) + ".db");
    c.make(path);
    // Both snapshots must be taken before the open, which may move or replace the files. Where
    // there is no log, `log` is simply empty.
    const std::string before = ReadFile(path);
    const std::string log = ReadFile(path + "-wal");
    lines_.clear();

    std::string refusal;
    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path, refusal);
    if (c.becomes == Becomes::Refused) {
      EXPECT_FALSE(prefs);
      EXPECT_NE(refusal.find(path + " is a database of another program"), std::string::npos)
          << refusal;
      EXPECT_TRUE(ReadFile(path) == before) << "the other program's database was changed";
      // A refusal must not leave a trace beside the file either: no SQLite side files, no lock and
      // no copy.
      for (const char* added : {"-wal", "-shm", ".lock", ".corrupt"})
        EXPECT_FALSE(Exists(path + added)) << added;
      continue;
    }
    ASSERT_TRUE(prefs) << refusal;
    EXPECT_EQ(prefs->All(), c.kept);
    ASSERT_FALSE(lines_.empty());
    for (const std::string& line : lines_) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(line.rfind("error: progress store " + path, 0), 0u) << line;
    }
    // Cases that break go on to the shared ending, which writes, closes and reopens the store. The
    // folder case uses `continue`, since nothing can be saved there.
    switch (c.becomes) {
      case Becomes::MovedAside:
        EXPECT_TRUE(ReadFile(path + ".corrupt") == before) << "the damaged file was altered";
        EXPECT_NE(Logged().find(path + ".corrupt"), std::string::npos) << Logged();
        break;
      case Becomes::RowsSetAside:
        ASSERT_EQ(lines_.size(), 1u);
        // A value is quoted in part, with its length: a line of the log stays a line.
        EXPECT_LT(lines_[0].size(), 300u + path.size()) << lines_[0].substr(0, 400);
        if (std::string(c.name) == "five megabytes of text") {
          // The length counts the quoted form: 5,000,000 letters and two quote marks.
          EXPECT_NE(lines_[0].find("5000002 characters"), std::string::npos)
              << lines_[0].substr(0, 400);
        }
        // A blob is logged as an SQL literal, so x'00ff' appears as X'00FF'; for the other rows a
        // quote mark is enough.
        EXPECT_NE(Logged().find(std::string(c.name) == "blob key" ? "X'00FF'" : "'"),
                  std::string::npos)
            << Logged();
        EXPECT_FALSE(Exists(path + ".corrupt"));
        break;
      case Becomes::LeftInPlace:
        EXPECT_TRUE(fs::is_directory(path));
        // The store works from memory here and says so through SaveProblem.
        EXPECT_NE(prefs->SaveProblem(), "");
        prefs->SetInt("a", 4);
        EXPECT_EQ(prefs->GetInt("a"), 4);
        EXPECT_FALSE(Exists(path + ".corrupt"));
        continue;
      case Becomes::OrphanLogKept:
        EXPECT_TRUE(ReadFile(path + ".orphan-wal") == log) << "the orphan log was lost";
        EXPECT_NE(Logged().find(path + ".orphan-wal"), std::string::npos) << Logged();
        break;
      case Becomes::Refused:
        break;
    }
    EXPECT_EQ(prefs->SaveProblem(), "");
    prefs->SetInt("fresh", 1);
    // Closes the store before the log is cleared, so that only lines from the second open are
    // counted below.
    prefs.reset();
    lines_.clear();
    std::map<std::string, int> after = c.kept;
    after["fresh"] = 1;
    EXPECT_EQ(OpenStore(path)->All(), after);
    EXPECT_EQ(Logged(), "") << "a bad store is mended once";
    if (c.becomes == Becomes::RowsSetAside) {
      // Each of these cases has one bad row. Still finding one after the second open shows that it
      // was neither dropped nor set aside again.
      EXPECT_EQ(CountRows(path, "prefs_set_aside"), 1);
    }
  }
}

TEST_F(SqlitePrefsTest, EachDamagedCopyIsKeptWithItsLog) {
  const std::string path = Path("progress.db");
  const std::string first = RandomBytes(3);
  const std::string firstLog = RandomBytes(4);
  WriteFile(path, first);
  WriteFile(path + "-wal", firstLog);
  // Opening moves the noise and its log aside and starts a sound store, which is closed again at
  // the end of this statement.
  OpenStore(path)->SetInt("lost", 1);

  const std::string second = RandomBytes(5);
  // The store holding "lost" is overwritten with new noise, so a second damaged copy needs a name
  // while ".corrupt" is taken.
  WriteFile(path, second);
  std::unique_ptr<Prefs> prefs = OpenStore(path);
  EXPECT_FALSE(prefs->HasKey("lost"));

  // Compared as booleans: a failure would otherwise print kilobytes of noise.
  EXPECT_TRUE(ReadFile(path + ".corrupt") == first);
  EXPECT_TRUE(ReadFile(path + ".corrupt-wal") == firstLog);
  EXPECT_TRUE(ReadFile(path + ".corrupt.1") == second);
  EXPECT_NE(Logged().find(path + ".corrupt.1"), std::string::npos) << Logged();
}

TEST_F(SqlitePrefsTest, FolderThatCannotBeCreatedStillGivesAWorkingStore) {
  // A folder that is really a file stops even root from creating the store.
  WriteFile(Path("plain_file"), "x");
  const std::string path = Path("plain_file") + "/progress.db";

  std::unique_ptr<Prefs> prefs = OpenStore(path);
  prefs->SetInt("a", 4);
  EXPECT_EQ(prefs->All(), (std::map<std::string, int>{{"a", 4}}));
  EXPECT_NE(prefs->SaveProblem(), "");
  // The failed open and the write after it produce one line between them.
  ASSERT_EQ(lines_.size(), 1u) << Logged();
  EXPECT_EQ(lines_[0].rfind("error: ", 0), 0u) << lines_[0];
  EXPECT_NE(lines_[0].find(path), std::string::npos) << lines_[0];
}

// Runs `body` in a child process as a user without rights to root's files (when the tests run as
// root, which reads everything); its exit status is the child's result.
int AsUnprivilegedChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    // 100 means the rights could not be given up and 200, below, that the child did not exit
    // normally, so `body` should return neither.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(SqlitePrefsTest, StoreWithoutPermissionIsLeftWhereItIs) {
  const std::string path = Path("progress.db");
  OpenStore(path)->SetInt("cash", 900);
  const std::string before = ReadFile(path);
  fs::permissions(dir_, fs::perms::all);  // the folder itself lets anyone move the file
  fs::permissions(path, fs::perms::none);

  // A failed expectation inside the child would not reach the parent's results, so each failure
  // has its own exit code: 1 refused, 2 wrong problem reported, 3 value not held in memory.
  const int result = AsUnprivilegedChild([&path] {
    std::string refusal;
    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path, refusal);
    if (!prefs) return 1;
    if (prefs->SaveProblem().find("Permission denied") == std::string::npos) return 2;
    prefs->SetInt("cash", 1);
    return prefs->GetInt("cash") == 1 ? 0 : 3;
  });
  EXPECT_EQ(result, 0);
  // Gives the owner access again, as the checks below read the file from this process.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(ReadFile(path) == before) << "the store was changed or moved";
  EXPECT_FALSE(fs::exists(path + ".corrupt"));
  EXPECT_EQ(OpenStore(path)->GetInt("cash"), 900);
}

// The second copy reaches the first one's store by the same name, through a symbolic link, or
// through a hard link: one file, so one copy at a time.
TEST_F(SqlitePrefsTest, ASecondCopyIsRefusedAndCannotOverwriteTheFirst) {
  enum class Via { SameName, Symlink, HardLink };
  for (Via via : {Via::SameName, Via::Symlink, Via::HardLink}) {
    SCOPED_TRACE(static_cast<int>(via));
    fs::create_directories(dir_ / "real");
    fs::create_directories(dir_ / "other");
    const std::string path = Path("real/progress.db");
    const std::string other = Path("other/progress.db");
    std::error_code ec;
    // The link from the previous round has to go, because creating a link fails when its name is
    // taken.
    fs::remove(other, ec);
    OpenStore(path)->SetInt("cash", 0);  // the file exists, so that a hard link can name it
    if (via == Via::Symlink) fs::create_symlink(path, other);
    if (via == Via::HardLink) fs::create_hard_link(path, other);
    const std::string second = via == Via::SameName ? path : other;

    // Through `opened` the child says that it holds the store; `release` keeps it alive until the
    // parent has tried to open it too.
    int opened[2], release[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
      close(opened[0]);
      // The child must drop its own copy of this end, or its read from `release` would not see the
      // end of the pipe when the parent closes it.
      close(release[1]);
      std::string refusal;
      std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(path, refusal);
      if (!prefs) _exit(1);
      prefs->SetInt("cash", 100);
      char c = 1;
      if (write(opened[1], &c, 1) != 1) _exit(2);
      if (read(release[0], &c, 1) != 0) _exit(3);  // until the second copy has tried
      // 100 + 500 makes the 600 looked for at the end; a second copy writing in between would
      // spoil the sum.
      prefs->SetInt("cash", prefs->GetInt("cash") + 500);
      _exit(0);
    }
    close(opened[1]);
    close(release[0]);
    char c = 0;
    // Waits until the child holds the store. With the parent's write end closed, a child that
    // ended early gives 0 here and fails the test instead of hanging it.
    ASSERT_EQ(read(opened[0], &c, 1), 1);

    std::string refusal;
    EXPECT_FALSE(SqlitePrefs::Open(second, refusal));
    // The message names the path that was asked for, not the one the first copy used.
    EXPECT_EQ(refusal, "the game is already running on the progress store " + second);
    close(release[1]);
    int status = 0;
    waitpid(first, &status, 0);
    close(opened[0]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The first copy has gone, and with it its lock. It never closed the store: what it wrote
    // is found under the other name too (a hard link's log would be a file of its own).
    EXPECT_EQ(OpenStore(second)->GetInt("cash"), 600);
  }
}

// Another program holding the store's write lock when the game starts, for longer than the
// open waits (a backup or sync tool): the game plays on with the values it read, keeps trying at
// every frame, and saves what waited once the store is free.
TEST_F(SqlitePrefsTest, AStoreHeldAtStartIsSavedOnceItIsFree) {
  const std::string path = Path("progress.db");
  OpenStore(path)->SetInt("cash", 1000);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without writing anything. Reading stays
  // possible, which is how the 1000 below is still found.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  EngineHost engine;
  // An empty physics step, as these frames are run only for the store's retry.
  engine.SetPhysicsStep([](double) {});
  engine.SetPrefs(OpenStore(path));
  Prefs& prefs = engine.GetPrefs();
  EXPECT_EQ(prefs.GetInt("cash"), 1000) << "the values were read";
  EXPECT_NE(prefs.SaveProblem(), "");
  prefs.SetInt("cash", prefs.GetInt("cash") + 500);
  engine.Frame(0.0);
  EXPECT_NE(prefs.SaveProblem(), "") << "still held";
  EXPECT_EQ(CountRows(path, "prefs WHERE value = 1500"), 0);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // A frame of zero length is enough to try again: the retry does not depend on time passing.
  engine.Frame(0.0);
  EXPECT_EQ(prefs.SaveProblem(), "");
  EXPECT_EQ(CountRows(path, "prefs WHERE key = 'cash' AND value = 1500"), 1);
  prefs.SetInt("levelno", 2);  // and from now on every write goes straight to the disk
  EXPECT_EQ(CountRows(path, "prefs WHERE key = 'levelno' AND value = 2"), 1);
  // Swapping in another store closes the SQLite one, so `prefs` must not be used after this line,
  // and the file can be opened again.
  engine.SetPrefs(std::make_unique<MemoryPrefs>());
  EXPECT_EQ(OpenStore(path)->All(), (std::map<std::string, int>{{"cash", 1500}, {"levelno", 2}}));
}

TEST_F(SqlitePrefsTest, RefusedWritesWaitAndReachTheFileAtTheNextFrame) {
  const std::string path = Path("progress.db");
  EngineHost engine;
  engine.SetPhysicsStep([](double) {});
  engine.SetPrefs(OpenStore(path));
  Prefs& prefs = engine.GetPrefs();
  // Another connection holding the write lock is a write failure we can cause even as root.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Two refused writes and a failed retry give one log line, naming the first key; both values can
  // be read meanwhile.
  prefs.SetInt("blocked", 5);
  prefs.SetInt("later", 6);
  engine.Frame(0.0);
  EXPECT_EQ(prefs.GetInt("blocked"), 5);
  EXPECT_NE(prefs.SaveProblem(), "");
  ASSERT_EQ(lines_.size(), 1u) << "told once, not at every write: " << Logged();
  EXPECT_EQ(lines_[0].rfind("error: ", 0), 0u) << lines_[0];
  EXPECT_NE(lines_[0].find("blocked"), std::string::npos) << lines_[0];

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  engine.Frame(0.0);
  EXPECT_EQ(prefs.SaveProblem(), "");

  // Refused again just before the game quits: closing the store is one more try.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  prefs.SetInt("at exit", 7);
  // The lock is freed without a frame in between, so only closing the store can bring "at exit" to
  // the file.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  engine.SetPrefs(std::make_unique<MemoryPrefs>());
  EXPECT_EQ(OpenStore(path)->All(),
            (std::map<std::string, int>{{"at exit", 7}, {"blocked", 5}, {"later", 6}}));
}

TEST_F(SqlitePrefsTest, ATransactionReachesTheFileWhole) {
  const std::string path = Path("progress.db");
  std::unique_ptr<Prefs> prefs = OpenStore(path);
  prefs->SetInt("cash", 100);
  {
    // The writes are committed when this object goes out of scope.
    PrefsTransaction completion(*prefs);
    prefs->SetInt("cash", 3400);
    {
      PrefsTransaction inner(*prefs);  // only the outermost one commits
      prefs->SetInt("levelno", 2);
    }
    EXPECT_EQ(prefs->GetInt("levelno"), 2) << "reads see the writes at once";
    // CountRows looks through its own connection, so it sees 0 rows until the outer transaction
    // ends, though the inner one is already over.
    EXPECT_EQ(CountRows(path, "prefs WHERE key = 'levelno'"), 0) << "on disk before the end";
  }
  // One row matches by its key and the cash row by its new value, which makes 2. The store is
  // still open, so it was the end of the transaction that saved them, not closing.
  EXPECT_EQ(CountRows(path, "prefs WHERE key = 'levelno' OR value = 3400"), 2);
}

}  // namespace
}  // namespace tw
