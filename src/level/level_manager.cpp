/*
 * Start turns the stored level number and mode into a running level: it validates the number,
 * activates that child, then branches into either the Classic and Challenge set-up or a Training
 * lesson driven by a table. The branch also decides whether a checkpoint container is kept, and
 * the event handler does nothing without one. Training hints run as a chain of routines, each
 * hiding its own hint after a wait. The two static counters are rewritten on each Start.
 */
#include "level/level_manager.h"

#include "platform/core/engine.h"
#include "state/event_manager.h"
#include "state/progress_keys.h"

using tw::GameObject;

int LevelManager::TotalRings = 0;
int LevelManager::currentlevelNumber = 0;

namespace {

constexpr const char* kClassicObjective =
    "Follow Blue Check Points and land on Green pointed area to complete the level!";
constexpr const char* kChallengeObjective =
    "You Have limited time now,follow checkpoint to complete the level within time.";

// One row holds everything that differs between lessons, so changing a lesson means editing data
// rather than SetUpTraining.
struct Lesson {
  const char* objective;
  int hint;               // hint panel child to show, or -1 for the timed hint sequence
  bool gearUp;            // gear lever value 1
  bool countCheckPoints;  // every pole of the level counts
};

// Rows are in lesson order, lesson n at index n - 1, so inserting a row renumbers the lessons
// after it.
constexpr Lesson kLessons[] = {
    {"Pull up the gear and tilt up the device for take off!", 0, false, false},
    {"Pull down the gear slowly and Land the plane on runway in green area", 1, true, false},
    {"Fly Straight through the poles safely!", -1, true, true},
    {"Fly zigzag through the poles and train yourself for extreme conditions.", -1, true, true},
    {"Fly in circle and complete the loop flying training.", -1, true, true},
    {"Your are well trained now just take off the flight and moving around and land it pointed "
     "runway!",
     0, false, false},
};

}  // namespace

void LevelManager::Declare(tw::TypeBuilder<LevelManager>& t) {
  t.Field("cointext", &LevelManager::cointext)
      .Field("objectivedialoge", &LevelManager::objectivedialoge)
      .Field("ObjText", &LevelManager::ObjText)
      .Field("TrainingThings", &LevelManager::TrainingThings)
      .Field("TotaclCheckPointsBack", &LevelManager::TotaclCheckPointsBack)
      .Field("gearLever", &LevelManager::gearLever)
      .Operation("TrainingHandleCick", &LevelManager::TrainingHandleCick);
}

// The handler captures this object, so the token is kept for OnDisable to remove it; left
// subscribed, the event could call into an object that is gone.
void LevelManager::OnEnable() {
  subscription_ = EventManager::NextCheckPoint.Subscribe([this] { nextCheckPoint(); });
}

void LevelManager::OnDisable() {
  EventManager::NextCheckPoint.Unsubscribe(subscription_);
}

void LevelManager::Start() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  GetEngine().GetTime().timeScale = 0.0;
  const int levelno = LevelToFly(prefs);
  currentlevelNumber = levelno;
  TotalRings = 0;
  // LevelToFly returns at least 1, so the subtraction cannot wrap. The level is still tested,
  // since an empty container has no child even for level 1.
  GameObject* level = Object().Child(static_cast<size_t>(levelno - 1));
  if (level) level->SetActive(true);

  const int mode = prefs.GetInt(keys::kMode);
  if (mode == keys::kClassic || mode == keys::kChallenge) {
    // Six children give five rings, and an empty container gives max(0, -1) = 0 rather than a
    // negative total.
    CheckPoints = tw::ChildOrDataError(level, 0, "the level's checkpoint container");
    // The container's last child is what follows the last checkpoint; it is not one to pass.
    if (CheckPoints) TotalRings = std::max(0, static_cast<int>(CheckPoints->ChildCount()) - 1);
    if (objectivedialoge) objectivedialoge->SetActive(true);
    SetObjective(mode == keys::kClassic ? kClassicObjective : kChallengeObjective);
    if (cointext) cointext->text = "0 / " + std::to_string(TotalRings);
  } else if (mode == keys::kTraining) {
    if (objectivedialoge) objectivedialoge->SetActive(true);
    if (TrainingThings) TrainingThings->SetActive(true);
    SetUpTraining(levelno, level);
    if (TotaclCheckPointsBack) TotaclCheckPointsBack->SetActive(false);
  }
}

// The lower bound is tested before the cast, because a negative number turned into size_t would
// become huge. With 10 levels, 1 to 10 are returned unchanged, while 0 and 11 both become level 1.
int LevelManager::LevelToFly(tw::Prefs& prefs) const {
  const int stored = prefs.GetInt(keys::kLevelNo);
  const GameObject& container = Object();
  if (stored >= 1 && static_cast<size_t>(stored) <= container.ChildCount()) return stored;
  tw::LogError("data error: \"levelno\" " + std::to_string(stored) + " names no level of \"" +
               container.Path() + "\" (it has " + std::to_string(container.ChildCount()) +
               "); playing level 1");
  // Stored, so that the award, the advance and the unlock that follow go by the level flown.
  prefs.SetInt(keys::kLevelNo, 1);
  return 1;
}

void LevelManager::SetUpTraining(int lesson, GameObject* level) {
  if (lesson < 1 || lesson > static_cast<int>(std::size(kLessons))) return;  // scene text stays
  const Lesson& l = kLessons[lesson - 1];
  SetObjective(l.objective);
  // A row with a hint index opens that child inside the hint panel and leaves it showing. A row
  // with -1 hides the whole panel and starts the timed sequence, through the same operation the
  // scene can bind to a button.
  if (l.hint >= 0) {
    ShowHint(l.hint);
  } else if (GameObject* panel = tw::ChildOrDataError(TrainingThings.get(), 0, "hint panel")) {
    TrainingHandleCick(panel);
  }
  if (l.gearUp && gearLever) gearLever->SetValue(1.0f);
  if (l.countCheckPoints) CountAllCheckPoints(level);
}

// Nothing is subtracted here, unlike the count in Start: six children are six poles to pass.
// Lessons that skip this call leave the total at 0 and the container unset.
void LevelManager::CountAllCheckPoints(GameObject* level) {
  CheckPoints = tw::ChildOrDataError(level, 0, "the lesson's checkpoint container");
  if (CheckPoints) TotalRings = static_cast<int>(CheckPoints->ChildCount());
}

void LevelManager::SetObjective(const char* text) {
  if (ObjText) ObjText->text = text;
}

// If the panel is missing, the second lookup receives null as its parent and the hint is not
// shown.
void LevelManager::ShowHint(int index) {
  GameObject* panel = tw::ChildOrDataError(TrainingThings.get(), 0, "hint panel");
  if (GameObject* hint = tw::ChildOrDataError(panel, index, "Training hint")) hint->SetActive(true);
}

// This relies on the passed checkpoint having already left the container, so that child 0 is the
// next one. Once the container is empty the event is ignored.
void LevelManager::nextCheckPoint() {
  if (!CheckPoints || CheckPoints->ChildCount() == 0) return;
  CheckPoints->Child(0)->SetActive(true);
}

// Null is accepted and simply leaves nothing to hide. The first hint comes on now, and the routine
// replaces it with the second after 5 seconds.
void LevelManager::TrainingHandleCick(GameObject* obj) {
  if (obj) obj->SetActive(false);
  if (GameObject* hint = tw::ChildOrDataError(TrainingThings.get(), 1, "first Training hint")) {
    hint->SetActive(true);
    StartRoutine(disable(hint));
  }
}

// The hint is held by Ref and tested again after the wait, since the scene may have changed in the
// meantime. The second hint starts even if the first has gone.
tw::Routine LevelManager::disable(tw::Ref<GameObject> temp) {
  co_await tw::WaitSeconds{5.0};
  if (temp) temp->SetActive(false);
  if (GameObject* hint = tw::ChildOrDataError(TrainingThings.get(), 2, "second Training hint")) {
    hint->SetActive(true);
    StartRoutine(disable2(hint));
  }
}

// The chain ends here: the second hint is hidden after its own 5 seconds, 10 after the sequence
// began.
tw::Routine LevelManager::disable2(tw::Ref<GameObject> temp) {
  co_await tw::WaitSeconds{5.0};
  if (temp) temp->SetActive(false);
}
