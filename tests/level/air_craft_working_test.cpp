/*
 * Checks what an aircraft's contacts with tagged objects do to cash, labels, dialogs and progress.
 * Flight wires the rules component to its panel and level outcome, Touch delivers one contact at
 * once, and RunSeconds advances the engine for effects that come after a delay. Results are read
 * back from the stored preferences, the label texts and the dialogs showing. TotalRings and
 * TotalLevelCash are static, so they outlive a Flight and have to be set again for the next one.
 * The last test uses a real database file and a child process, to see what a completion cut short
 * leaves behind.
 */
#include "level/air_craft_working.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <utility>
#include <vector>

#include "level/aeroplane_controller.h"
#include "level/level_manager.h"
#include "level_dialogs.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animation.h"
#include "platform/store/sqlite_prefs.h"
#include "state/event_manager.h"
#include "test_support.h"

namespace {

using tw::ContactKind;
using tw::GameObject;

// An aircraft standing on the ground (altitude 0) with the panel labels its rules write, the
// level outcome, and tagged objects to touch. Physics does not run: contacts are handed in.
struct Flight : LevelDialogs {
  // The references are filled in before Frame(0.0), which runs Start, so the rules begin with
  // their labels and outcome in place. TotalRings is written on construction because it is static
  // and would otherwise keep the previous test's count.
  Flight(int mode, int levelno, int rings = 0) : LevelDialogs(mode, levelno) {
    // With an empty physics step nothing moves the body or produces contacts, so a velocity set by
    // a test is still exact when a rule reads it.
    engine.SetPhysicsStep([](double) {});
    LevelManager::TotalRings = rings;
    aircraft = &engine.CreateObject("Aircraft");
    body = &aircraft->AddComponent<tw::RigidBody>();
    aircraft->AddComponent<AeroplaneController>();
    rules = &aircraft->AddComponent<AirCraftWorking>();
    rules->gamecond = outcome;
    rules->cointext = Dialog("Panel/CheckpointPanel/Counter")->GetComponent<tw::Text>();
    rules->CashText = Dialog("Panel/Cash");
    rules->RewardText = Dialog("Panel/Reward");
    rules->warningText = Dialog("Panel/Warning");
    rules->particles = &engine.CreateObject("Smoke");
    rules->particles->SetActive(false);
    engine.Frame(0.0);
  }
  // Makes a new object on every call. Two touches of Tagged("building") are therefore two
  // buildings; to touch the same object twice, keep the reference.
  GameObject& Tagged(const char* tag) {
    GameObject& o = engine.CreateObject(tag);
    o.SetTag(tag);
    return o;
  }
  // Push queues the contact and Dispatch delivers it before returning, so immediate effects can be
  // checked on the next line without running a frame.
  void Touch(ContactKind kind, GameObject& other) {
    engine.Contacts().Push(kind, *aircraft, other);
    engine.Contacts().Dispatch();
  }

  GameObject* aircraft;
  tw::RigidBody* body;
  AirCraftWorking* rules;
};

TEST(CheckPoint, PaysAtOnceAndSwitchesOnTheNextHalfASecondLater) {
  Flight f(keys::kClassic, 1, 7);
  f.prefs().SetInt(keys::kCash, 100);
  int raised = 0;
  // The event is static and the handler captures a local by reference, so it must be unsubscribed
  // before the test returns; a later raise would otherwise write to a dead variable.
  auto token = EventManager::NextCheckPoint.Subscribe([&] { ++raised; });
  GameObject& ring = f.Tagged("checkpoint");
  // A Ref turns false once its object is destroyed, which a plain C++ reference cannot tell. It is
  // how the test sees that the ring has gone.
  tw::Ref<GameObject> ringRef(&ring);
  f.Touch(ContactKind::TriggerEnter, ring);
  EXPECT_EQ(f.Pref(keys::kCash), 600);  // stored the moment it is earned
  EXPECT_EQ(AirCraftWorking::TotalLevelCash, 500);
  EXPECT_EQ(f.Text("Panel/Reward"), "+ 500");
  EXPECT_EQ(f.Text("Panel/Cash"), "500");
  EXPECT_EQ(f.Text("Panel/CheckpointPanel/Counter"), "1 / 7");
  EXPECT_TRUE(f.rules->RewardText->GetComponent<tw::Animation>()->IsPlaying());
  f.Touch(ContactKind::TriggerEnter, ring);  // retagged: no second award
  EXPECT_EQ(f.Pref(keys::kCash), 600);
  // The two waits straddle the half second: at 0.45 s the ring is gone but the event has not been
  // raised, and at 0.55 s it has been raised once.
  RunSeconds(f.engine, 0.45);
  EXPECT_FALSE(ringRef);
  EXPECT_EQ(raised, 0);
  RunSeconds(f.engine, 0.1);
  EXPECT_EQ(raised, 1);
  EventManager::NextCheckPoint.Unsubscribe(token);
}

struct Poles {
  int mode;
  int rings;
  int passed;
  bool lessonPassed;
};

class LastCheckPoint : public ::testing::TestWithParam<Poles> {};

TEST_P(LastCheckPoint, PassesTheLessonOnlyInTraining) {
  const Poles& p = GetParam();
  Flight f(p.mode, 3, p.rings);
  // A passed ring is retagged and pays no more, so the loop needs a new ring each time.
  for (int i = 0; i < p.passed; ++i) f.Touch(ContactKind::TriggerEnter, f.Tagged("checkpoint"));
  // Each ring pays 500, and passing lesson 3 adds 1500. The training row with 3 of 3 rings thus
  // ends at 1500 + 1500 = 3000, while 2 of 3 gives just 1000.
  EXPECT_EQ(f.Pref(keys::kCash), 500 * p.passed + (p.lessonPassed ? 1500 : 0));
  EXPECT_EQ(f.Showing("CongratsDialog"), p.lessonPassed);
  EXPECT_FALSE(f.Showing("LevelCompleteDialog"));
  EXPECT_EQ(f.Text("Panel/CheckpointPanel/Counter"),
            std::to_string(p.passed) + " / " + std::to_string(LevelManager::TotalRings));
}

// The classic row passes all 7 rings and still gets no lesson bonus. The last row has no rings to
// collect: its counter reads "2 / 0" and the lesson must not count as passed.
INSTANTIATE_TEST_SUITE_P(Table, LastCheckPoint,
                         ::testing::Values(Poles{keys::kClassic, 7, 7, false},
                                           Poles{keys::kTraining, 3, 3, true},
                                           Poles{keys::kTraining, 3, 2, false},
                                           Poles{keys::kTraining, 0, 2, false}));

// The first marker is silent and the second shows the warning. The waits end at 1.9 s and 2.1 s,
// either side of the two seconds, after which the text is cleared as well as hidden.
TEST(RunwayMarkers, WarnFromTheSecondOnForTwoSeconds) {
  Flight f(keys::kClassic, 1);
  f.Touch(ContactKind::TriggerEnter, f.Tagged("runwayahead"));
  EXPECT_FALSE(f.rules->warningText->ActiveSelf());
  f.Touch(ContactKind::TriggerEnter, f.Tagged("runwayahead"));
  EXPECT_TRUE(f.rules->warningText->ActiveSelf());
  EXPECT_EQ(f.Text("Panel/Warning"), "Reduce Speed");
  RunSeconds(f.engine, 1.9);
  EXPECT_TRUE(f.rules->warningText->ActiveSelf());
  RunSeconds(f.engine, 0.2);
  EXPECT_FALSE(f.rules->warningText->ActiveSelf());
  EXPECT_EQ(f.Text("Panel/Warning"), "");
}

// What has already happened to the level when the aircraft reaches the parking area. Building goes
// through a contact, while TimeUp and Failed are set directly on the outcome.
enum class Before { Nothing, Building, TimeUp, Failed };

struct Parking {
  Before before;
  float speed;
  bool completes;
};

class ParkingArea : public ::testing::TestWithParam<Parking> {};

// Level 3 pays 3 × 3300 = 9900. A completed level also switches the area off, while a refused one
// leaves it active and the cash at 0.
TEST_P(ParkingArea, PaysAndCompletesOnlyAtRestWhileTheLevelIsOpen) {
  const Parking& p = GetParam();
  Flight f(keys::kChallenge, 3);
  f.body->SetVelocity({0, 0, p.speed});
  if (p.before == Before::Building) f.Touch(ContactKind::CollisionEnter, f.Tagged("building"));
  if (p.before == Before::TimeUp) f.outcome->TimeUp();
  if (p.before == Before::Failed) f.outcome->LevelFail();
  GameObject& area = f.Tagged("parking");
  f.Touch(ContactKind::TriggerStay, area);
  EXPECT_EQ(f.Pref(keys::kCash), p.completes ? 9900 : 0);
  EXPECT_EQ(f.Showing("LevelCompleteDialog"), p.completes);
  EXPECT_EQ(area.ActiveSelf(), !p.completes);
}

// The speed limit is strict: 0.9 completes and exactly 1.0 does not. The last three rows are at
// rest, so only the earlier event can be what refuses them.
INSTANTIATE_TEST_SUITE_P(Table, ParkingArea,
                         ::testing::Values(Parking{Before::Nothing, 0.0f, true},
                                           Parking{Before::Nothing, 0.9f, true},  // below 1
                                           Parking{Before::Nothing, 1.0f, false},
                                           Parking{Before::Building, 0.0f, false},
                                           Parking{Before::TimeUp, 0.0f, false},
                                           Parking{Before::Failed, 0.0f, false}));

// A building counts both as a trigger and as a collision. The effect shows at once, but the dialog
// is still absent at 2.2 s and present at 2.4 s, so the delay lies between the two.
TEST(Crash, ShowsTheEffectAndFailsOnceAfterTheDelay) {
  Flight f(keys::kClassic, 2);
  f.Touch(ContactKind::TriggerEnter, f.Tagged("building"));
  f.Touch(ContactKind::CollisionEnter, f.Tagged("building"));
  EXPECT_TRUE(f.rules->particles->ActiveSelf());
  RunSeconds(f.engine, 2.2);
  EXPECT_FALSE(f.Showing("LevelFailDialog"));
  RunSeconds(f.engine, 0.2);
  EXPECT_TRUE(f.Showing("LevelFailDialog"));
}

// No time passes between these contacts, so the fail dialog is not up yet. The crash itself must
// already close the lesson, or a marker touched during the delay would still pay.
TEST(Crash, AWreckPassesNoLesson) {
  Flight f(keys::kTraining, 1);
  f.Touch(ContactKind::CollisionEnter, f.Tagged("building"));
  f.Touch(ContactKind::TriggerEnter, f.Tagged("takeoff"));
  f.Touch(ContactKind::TriggerStay, f.Tagged("runwaypark"));
  EXPECT_FALSE(f.Showing("CongratsDialog"));
  EXPECT_EQ(f.Pref(keys::kCash), 0);
}

// Three passing contacts in lesson 2 pay one bonus of 2 × 500 = 1000. The second flight shows the
// reverse order: takeofffail fails at once, with no smoke and no delay, and a later takeoff marker
// cannot undo it.
TEST(TakeOff, MarkersPassOrFailTheLessonOnce) {
  Flight f(keys::kTraining, 2);
  f.Touch(ContactKind::TriggerEnter, f.Tagged("takeoff"));
  f.Touch(ContactKind::TriggerEnter, f.Tagged("takeoff"));
  f.Touch(ContactKind::TriggerStay, f.Tagged("runwaypark"));
  EXPECT_TRUE(f.Showing("CongratsDialog"));
  EXPECT_EQ(f.Pref(keys::kCash), 1000);  // one lesson bonus

  Flight g(keys::kTraining, 1);
  g.Touch(ContactKind::TriggerEnter, g.Tagged("takeofffail"));
  EXPECT_TRUE(g.Showing("LevelFailDialog"));
  EXPECT_FALSE(g.rules->particles->ActiveSelf());
  g.Touch(ContactKind::TriggerEnter, g.Tagged("takeoff"));
  EXPECT_FALSE(g.Showing("CongratsDialog"));
}

// The failed dialog names what ended the level, whichever way it failed.
struct FailCase {
  const char* how;
  // A plain function pointer is enough because the lambdas in the table capture nothing; they get
  // the Flight to act on as an argument.
  void (*fail)(Flight&);
  const char* message;
};

// GoogleTest finds this overload by argument type and prints the case's name; without it a failure
// would show the struct's raw bytes, which are mostly pointers.
void PrintTo(const FailCase& c, std::ostream* os) {
  *os << c.how;
}

class FailedDialog : public testing::TestWithParam<FailCase> {};

TEST_P(FailedDialog, NamesWhatEndedTheLevel) {
  Flight f(keys::kTraining, 1);
  GetParam().fail(f);
  // Long enough for the slowest way to fail, the crash delay that ends before 2.4 s, so all rows
  // can share one wait.
  RunSeconds(f.engine, 2.4);
  EXPECT_TRUE(f.Showing("LevelFailDialog"));
  EXPECT_EQ(f.Text("LevelFailDialog/Message"), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedDialog,
    testing::Values(
        FailCase{"building_trigger",
                 [](Flight& f) { f.Touch(ContactKind::TriggerEnter, f.Tagged("building")); },
                 "You hit a building"},
        FailCase{"building_collision",
                 [](Flight& f) { f.Touch(ContactKind::CollisionEnter, f.Tagged("building")); },
                 "You hit a building"},
        FailCase{"takeoff_fail",
                 [](Flight& f) { f.Touch(ContactKind::TriggerEnter, f.Tagged("takeofffail")); },
                 "You ran out of runway"},
        FailCase{"crashed_dialog_cancel",
                 [](Flight& f) {
                   f.outcome->Crashed();
                   f.control->Cancel();
                 },
                 "You hit a building"},
        // Nothing named (the unused 1.2 s fail routine): the dialog's own words stay.
        FailCase{"unnamed", [](Flight& f) { f.outcome->gameFail(); },
                 "The flight did not make it. Try again?"}),
    [](const testing::TestParamInfo<FailCase>& info) { return info.param.how; });

TEST(LevelCash, StartsAtZeroInEveryLevel) {
  Flight f(keys::kClassic, 1);
  // Set after the fixture's own first frame, which would have cleared it. The frame below then
  // starts only the newly added component, and that start is what must zero the static total.
  AirCraftWorking::TotalLevelCash = 4200;  // what the last level earned
  f.engine.CreateObject("NextLevelsAircraft").AddComponent<AirCraftWorking>();
  f.engine.Frame(0.0);
  EXPECT_EQ(AirCraftWorking::TotalLevelCash, 0);
}

struct NearTheLimit {
  const char* name;
  int mode, levelno;
  const char* reached;  // "parking" completes the level, "runwaypark" passes the lesson
  // Preferences stored before the contact, and those expected after it. Only the keys listed in
  // after are compared.
  std::vector<std::pair<const char*, int>> before, after;
};

class Counters : public ::testing::TestWithParam<NearTheLimit> {};

// Every award and counter stops at the int limits; cash never turns negative.
TEST_P(Counters, StopAtTheIntLimits) {
  const NearTheLimit& c = GetParam();
  Flight f(c.mode, c.levelno);
  for (const auto& [key, value] : c.before) f.prefs().SetInt(key, value);
  LogCapture quiet;  // a level number like these names no rank title
  f.Touch(ContactKind::TriggerStay, f.Tagged(c.reached));
  // In training the contact only passes the lesson; the level completes when the congratulations
  // are confirmed, so that call is made by hand here.
  if (c.mode == keys::kTraining) f.outcome->LevelComplete();  // the congratulations' confirm
  EXPECT_TRUE(f.Showing("LevelCompleteDialog"));
  for (const auto& [key, value] : c.after) EXPECT_EQ(f.Pref(key), value) << key;
}

// The cash row has 647 left below INT_MAX, so the 9900 award must stop at the limit. Level INT_MAX
// would overflow in the multiplication itself, and level INT_MIN would give a negative award, so
// the 50 in store must stay. The rank row has room for 100 of its 500 bonus. The rate-us count is
// expected to go to 0 rather than stay at the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, Counters,
    ::testing::Values(
        NearTheLimit{"cash",
                     keys::kClassic,
                     3,
                     "parking",
                     {{keys::kCash, 2147483000}},
                     {{keys::kCash, INT_MAX}, {keys::kLevelNo, 4}}},
        NearTheLimit{"top level", keys::kClassic, INT_MAX, "parking", {}, {{keys::kCash, INT_MAX}}},
        NearTheLimit{"bottom level",
                     keys::kClassic,
                     INT_MIN,
                     "parking",
                     {{keys::kCash, 50}},
                     {{keys::kCash, 50}}},
        NearTheLimit{"rate-us count",
                     keys::kClassic,
                     2,
                     "parking",
                     {{keys::kRateUsCount, INT_MAX}},
                     {{keys::kRateUsCount, 0}}},
        NearTheLimit{"rank",
                     keys::kTraining,
                     1,
                     "runwaypark",
                     {{keys::kRank, INT_MAX}, {keys::kCash, INT_MAX - 100}},
                     {{keys::kRank, INT_MAX}, {keys::kCash, INT_MAX}}},
        NearTheLimit{"bottom lesson",
                     keys::kTraining,
                     INT_MIN,
                     "runwaypark",
                     {{keys::kCash, 50}},
                     {{keys::kCash, 50}, {keys::kRank, -1}}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "rate-us
      // count" becomes "rate_us_count".
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == '-') ch = '_';
      return name;
    });

// The store as the game sees it, except that the write of one key ends the process the way a
// kill would, before that write is made.
class KilledAtWrite : public tw::Prefs {
 public:
  KilledAtWrite(std::unique_ptr<tw::Prefs> store, std::string key)
      : store_(std::move(store)), key_(std::move(key)) {}
  int GetInt(const std::string& key, int fallback) const override {
    return store_->GetInt(key, fallback);
  }
  void SetInt(const std::string& key, int value) override {
    // SIGKILL cannot be caught, so no destructor or handler gets to finish or undo anything.
    // Writes of other keys made earlier have already reached the wrapped store.
    if (key == key_) raise(SIGKILL);
    store_->SetInt(key, value);
  }
  bool HasKey(const std::string& key) const override { return store_->HasKey(key); }
  std::map<std::string, int> All() const override { return store_->All(); }
  // Both transaction calls must be passed on. If they were swallowed here, the writes before the
  // kill would be stored one by one and the test would no longer exercise the grouping.
  void BeginTransaction() override { store_->BeginTransaction(); }
  void EndTransaction() override { store_->EndTransaction(); }
  uint64_t Revision() const override { return store_->Revision(); }

 private:
  std::unique_ptr<tw::Prefs> store_;
  std::string key_;
};

// A refused open is recorded as a test failure, and an in-memory store is returned so that callers
// can use the result without a null check.
std::unique_ptr<tw::Prefs> OpenStore(const std::string& path) {
  std::string refusal;
  std::unique_ptr<tw::Prefs> prefs = tw::SqlitePrefs::Open(path, refusal);
  if (!prefs) ADD_FAILURE() << refusal;
  return prefs ? std::move(prefs) : std::make_unique<tw::MemoryPrefs>();
}

TEST(ParkingArea, AKillBeforeTheAdvanceKeepsNoneOfTheCompletion) {
  // mkdtemp overwrites the six X characters in place, so the string must be writable, and
  // afterwards it holds the real directory name.
  std::string dir = (std::filesystem::temp_directory_path() / "tw_completion_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/progress.db";
  const std::map<std::string, int> before = {{keys::kMode, keys::kClassic},
                                             {keys::kLevelNo, 3},
                                             {keys::UnlockKey(keys::kClassic), 3},
                                             {keys::kCash, 100},
                                             {keys::kRateUsCount, 0}};
  // The temporary store is closed at the end of each statement, so no SQLite connection is open at
  // the fork below; one must not be carried into a child process.
  for (const auto& [key, value] : before) OpenStore(path)->SetInt(key, value);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Flight f(keys::kClassic, 3);
    f.engine.SetPrefs(std::make_unique<KilledAtWrite>(OpenStore(path), keys::kLevelNo));
    f.Touch(ContactKind::TriggerStay, f.Tagged("parking"));
    // _exit skips the exit handlers inherited from the parent's test run. The status of 0 then
    // fails the parent's check for SIGKILL, so a completion that never reaches the write is
    // noticed.
    _exit(0);  // only when the completion never wrote "levelno"
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  // Comparing the whole map catches added keys as well as changed values. The unfinished
  // transaction must have been dropped by the time the file is opened again.
  EXPECT_EQ(OpenStore(path)->All(), before) << "the kill kept part of the completion";

  Flight again(keys::kClassic, 3);
  again.engine.SetPrefs(OpenStore(path));
  again.Touch(ContactKind::TriggerStay, again.Tagged("parking"));
  // Replaces the database store in this flight before the file is opened again for reading.
  again.engine.SetPrefs(std::make_unique<tw::MemoryPrefs>());
  const std::map<std::string, int> stored = OpenStore(path)->All();
  // The same parking on the surviving store now runs to its end: 100 + 9900 = 10000 in cash, level
  // and unlock from 3 to 4, and the rate-us count from 0 to 1.
  EXPECT_EQ(stored.at(keys::kCash), 100 + 3 * 3300);
  EXPECT_EQ(stored.at(keys::kLevelNo), 4);
  EXPECT_EQ(stored.at(keys::UnlockKey(keys::kClassic)), 4);
  EXPECT_EQ(stored.at(keys::kRateUsCount), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
