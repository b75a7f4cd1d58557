#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/sqlite_prefs.h"
#include "state/recording.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Recorded flights in a progress file of their own, beside its values.
class SqliteRecordings : public testing::Test {
 protected:
  void SetUp() override {
    std::string dir = (fs::temp_directory_path() / "tw_recordings_XXXXXX").string();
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
  std::unique_ptr<Prefs> Open() {
    std::string refusal;
    std::unique_ptr<Prefs> prefs = SqlitePrefs::Open(Path(), refusal);
    EXPECT_TRUE(prefs) << refusal;
    return prefs;
  }
  std::string Path() const { return (dir_ / "progress.db").string(); }
  // The first column of the first row `sql` gives, as text.
  std::string Query(const char* sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(Path().c_str(), &db);
    sqlite3_stmt* s = nullptr;
    std::string answer;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      answer = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return answer;
  }
  void Run(const char* sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(Path().c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  int sink_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(SqliteRecordings, AreKeptApartFromTheProgressAndSurviveReopening) {
  const std::string bytes("fl\0ight\xff", 8);
  {
    std::unique_ptr<Prefs> prefs = Open();
    prefs->SetInt("cash", 900);
    prefs->KeepRecording("last.2.1", "an older flight");
    prefs->KeepRecording("last.2.1", bytes);
    prefs->KeepRecording("best.2.1", "the best");
  }
  std::unique_ptr<Prefs> prefs = Open();  // a store with recordings is still the game's own
  EXPECT_EQ(prefs->All(), (std::map<std::string, int>{{"cash", 900}}));
  EXPECT_EQ(prefs->FindRecording("last.2.1"), bytes);
  EXPECT_EQ(prefs->FindRecording("best.2.1"), "the best");
  EXPECT_FALSE(prefs->FindRecording("last.2.2"));
  EXPECT_TRUE(lines_.empty());
}

// A row in the wrong shape, or a flight the game cannot read, goes aside as a bad row does; the
// progress and the other flights stay, and the game goes on without it.
TEST_F(SqliteRecordings, OnesThatCannotBeReadAreSetAside) {
  Recording flight;
  flight.scene = "Level";
  flight.steps = 3;
  std::string damaged = flight.Serialize();
  damaged[damaged.size() / 2] ^= 0x40;
  {
    std::unique_ptr<Prefs> prefs = Open();
    prefs->SetInt("cash", 900);
    prefs->KeepRecording("best.2.1", flight.Serialize());
    prefs->KeepRecording("last.2.1", damaged);
  }
  Run("INSERT INTO recordings VALUES ('last.3.1', 'some text')");
  std::unique_ptr<Prefs> prefs = Open();
  EXPECT_FALSE(prefs->FindRecording("last.3.1"));
  EXPECT_TRUE(Logged("the recorded flight \"last.3.1\" cannot be read (its data is not a block"));
  EXPECT_FALSE(FindRecordedFlight(*prefs, "last.2.1"));
  EXPECT_TRUE(Logged("\"last.2.1\" cannot be read (damaged"));
  EXPECT_TRUE(FindRecordedFlight(*prefs, "best.2.1"));
  EXPECT_EQ(prefs->GetInt("cash"), 900);
  EXPECT_EQ(Query("SELECT group_concat(name, ' ') FROM recordings_set_aside"), "last.3.1 last.2.1");
  EXPECT_EQ(Query("SELECT group_concat(name, ' ') FROM recordings"), "best.2.1");
}

// Another program holding the file, from the start or for a while during the run: a flight kept
// meanwhile is still found, waits as the values do, and reaches the file at the first write or
// frame that finds it free; the refusal is told once, not at every frame.
TEST_F(SqliteRecordings, WaitWhileTheFileIsHeldAndReachItOnceFree) {
  Open()->SetInt("cash", 900);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
  auto hold = [&] {
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  };
  auto letGo = [&] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); };
  auto kept = [&] { return Query("SELECT group_concat(name, ' ') FROM recordings"); };

  hold();  // at start
  std::unique_ptr<Prefs> prefs = Open();
  ASSERT_NE(prefs->SaveProblem(), "");
  prefs->KeepRecording("last.2.1", "first flight");
  prefs->RetryPendingWrites();
  EXPECT_EQ(prefs->FindRecording("last.2.1"), "first flight");
  letGo();
  prefs->RetryPendingWrites();
  EXPECT_EQ(prefs->SaveProblem(), "");
  EXPECT_EQ(kept(), "last.2.1");

  hold();  // during the run
  lines_.clear();
  prefs->KeepRecording("last.2.2", "second flight");
  for (int frame = 0; frame < 3; ++frame) prefs->RetryPendingWrites();
  EXPECT_EQ(prefs->FindRecording("last.2.2"), "second flight");
  EXPECT_EQ(kept(), "last.2.1");
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("could not keep the recorded flight last.2.2"), std::string::npos)
      << lines_[0];
  letGo();
  prefs->RetryPendingWrites();
  EXPECT_EQ(kept(), "last.2.1 last.2.2");
  sqlite3_close(other);
  prefs.reset();
  EXPECT_EQ(Open()->FindRecording("last.2.2"), "second flight");
}

}  // namespace
}  // namespace tw
