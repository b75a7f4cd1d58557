#include "state/replay_session.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/core/prefs.h"
#include "state/counters.h"

namespace {

struct Session : testing::Test {
  void SetUp() override { session.Reset(); }
  void TearDown() override { session.Reset(); }
  // A flight of `steps` steps from engine step `from`, the vehicle moving 1 a step along x.
  const Recording& Fly(long from, long steps) {
    Recording start;
    start.scene = "Level";
    session.SceneStarted(from, start);
    for (long s = 1; s <= steps; ++s) {
      ControlInputs live;
      live.tiltX = static_cast<int16_t>(s % 100);
      session.Controls(from + s, live, glm::vec3(static_cast<float>(s), 0, 0), glm::quat());
    }
    session.NoteOutcome(RunOutcome::kCompleted, from + steps);
    return *session.Finish(7300, from + steps);
  }
  ReplaySession& session = ReplaySession::Current();
};

// A replay gets the recorded inputs whatever the player does, and sees where its vehicle strays.
TEST_F(Session, AReplayTakesTheRecordedInputsAndSeesWhereItsVehicleStrays) {
  const Recording flight = Fly(100, 600);
  EXPECT_EQ(flight.steps, 600);
  EXPECT_EQ(flight.finishStep, 600);
  EXPECT_EQ(flight.poses.size(), 2u);  // steps 250 and 500
  session.BeginPlayback(flight);
  session.SceneStarted(5000, Recording{});  // the scene loaded again, later in the engine's life
  for (long s = 1; s <= 600; ++s) {
    ControlInputs live;
    live.tiltX = -1;
    const float x = s < 500 ? static_cast<float>(s) : 0.0f;  // off its track from step 500
    const ControlInputs given = session.Controls(5000 + s, live, glm::vec3(x, 0, 0), glm::quat());
    EXPECT_EQ(given.tiltX, s % 100) << s;
  }
  EXPECT_EQ(session.PosesMatched(), 1);
  EXPECT_EQ(session.FirstMismatch(), 500);
  session.EndPlayback();
  EXPECT_FALSE(session.Playing());
  ASSERT_NE(session.Finished(), nullptr);  // the last flight is still there to watch
  EXPECT_EQ(session.Finished()->steps, 600);
}

TEST_F(Session, NothingIsRecordedAfterTheFinishNorDuringAReplay) {
  const Recording flight = Fly(0, 300);
  session.NoteMark(ReplaySession::Mark::kRing, 320);
  EXPECT_TRUE(session.Finished()->rings.empty());
  session.BeginPlayback(flight);
  session.SceneStarted(0, Recording{});
  session.NotePress(10, "Canvas/Button", true, {});
  session.NoteOutcome(RunOutcome::kFailed, 20);
  EXPECT_EQ(session.ReplayedOutcome(), RunOutcome::kFailed);
  EXPECT_EQ(session.Finish(0, 30), nullptr);
  session.EndPlayback();
  EXPECT_TRUE(session.Finished()->presses.empty());
  EXPECT_EQ(session.Finished()->outcome, RunOutcome::kCompleted);
}

// A level's bests after one more completion: written at the first, then only when beaten; the
// time in hundredths of a second (two a step), saturating; no rank before the first lesson.
TEST(Bests, FallOnlyWhenBeaten) {
  struct Case {
    const char* name;
    std::optional<int> time, rank;  // stored before
    long steps;
    int shownRank;
    bool fell;
    int timeAfter, rankAfter;  // -1: missing
  };
  const Case cases[] = {
      {"first completion", {}, {}, 5000, 2, true, 10000, 2},
      {"first, before any lesson", {}, {}, 5000, -1, true, 10000, -1},
      {"quicker", 10000, 2, 4000, 2, true, 8000, 2},
      {"as quick", 10000, 2, 5000, 2, false, 10000, 2},
      {"slower, higher rank", 10000, 2, 6000, 3, true, 10000, 3},
      {"slower, same rank", 10000, 2, 6000, 2, false, 10000, 2},
      {"longer than an int holds", {}, {}, LONG_MAX / 2, 0, true, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tw::MemoryPrefs prefs;
    if (c.time) prefs.SetInt("best.time.2.4", *c.time);
    if (c.rank) prefs.SetInt("best.rank.2.4", *c.rank);
    const bool time = counters::RecordBestTime(prefs, 2, 4, c.steps);
    const bool rank = counters::RecordBestRank(prefs, 2, 4, c.shownRank);
    EXPECT_EQ(time || rank, c.fell);
    EXPECT_EQ(prefs.GetInt("best.time.2.4", -1), c.timeAfter);
    EXPECT_EQ(prefs.GetInt("best.rank.2.4", -1), c.rankAfter);
  }
}

}  // namespace
