/*
 * Runs LevelManager on small level containers built in code and checks which level, checkpoint and
 * hint objects it switches on. The mode and level number go into the preferences first, and the
 * first frame makes the manager set up the chosen level. After that it is driven from outside, by
 * raising EventManager::NextCheckPoint or by calling its hint handler. That event and the
 * manager's ring count and level number are static, so they outlive any one scene.
 */
#include "level/level_manager.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "state/event_manager.h"
#include "state/progress_keys.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// A level container with two Classic levels of `rings` checkpoints plus the finish marker, and
// the Training hints: panel (take-off, landing), hint 1, hint 2.
struct LevelFixture {
  explicit LevelFixture(int mode, int levelno, int rings = 3) {
    engine.GetPrefs().SetInt(keys::kMode, mode);
    engine.GetPrefs().SetInt(keys::kLevelNo, levelno);
    GameObject& hints = engine.CreateObject("TrainingThings");
    GameObject& panel = engine.CreateObject("HintPanel", &hints);
    engine.CreateObject("TakeOff", &panel).SetActive(false);
    engine.CreateObject("Landing", &panel).SetActive(false);
    engine.CreateObject("Hint1", &hints).SetActive(false);
    engine.CreateObject("Hint2", &hints).SetActive(false);
    hints.SetActive(false);

    container = &engine.CreateObject("Levels");
    for (int l = 0; l < 2; ++l) {
      GameObject& level = engine.CreateObject("Level" + std::to_string(l + 1), container);
      level.SetActive(false);
      GameObject& checkpoints = engine.CreateObject("CheckPoints", &level);
      // The loop runs once more than there are rings, and the extra child is the finish marker.
      // With 3 rings the children are Ring0, Ring1, Ring2 and Finish, only the first is active,
      // and TotalRings is expected to be 3, without the finish.
      for (int r = 0; r <= rings; ++r)
        engine.CreateObject(r < rings ? "Ring" + std::to_string(r) : "Finish", &checkpoints)
            .SetActive(r == 0);
    }
    manager = &container->AddComponent<LevelManager>();
    // Set after the component is added but before the first frame, which is when the manager first
    // needs the hints.
    manager->TrainingThings = &hints;
  }
  GameObject* Find(const char* path) { return engine.Find(path); }

  tw::EngineHost engine;
  GameObject* container;
  LevelManager* manager;
};

TEST(LevelManager, PassedCheckpointsSwitchOnTheNextAndFinallyTheFinish) {
  LevelFixture f(keys::kClassic, 2);
  f.engine.Frame(1.0 / 60);
  EXPECT_EQ(LevelManager::TotalRings, 3);
  GameObject* checkpoints = f.Find("Levels/Level2/CheckPoints");
  for (int passed = 0; passed < 3; ++passed) {
    f.engine.Destroy(*checkpoints->Child(0));  // what passing a checkpoint does
    // The frame completes the removal, so Child(0) is now the next checkpoint. It must still be
    // off here, because the event and not the removal switches it on.
    f.engine.Frame(1.0 / 60);
    EXPECT_FALSE(checkpoints->Child(0)->ActiveSelf());
    EventManager::NextCheckPoint.Raise();
    EXPECT_TRUE(checkpoints->Child(0)->ActiveSelf());
  }
  EXPECT_EQ(checkpoints->Child(0)->Name(), "Finish");
  f.engine.Destroy(*checkpoints->Child(0));
  f.engine.Frame(1.0 / 60);
  EventManager::NextCheckPoint.Raise();  // nothing left: nothing happens
  EXPECT_EQ(checkpoints->ChildCount(), 0u);
}

TEST(LevelManager, SubscribesOnlyWhileEnabled) {
  // The handler list is shared by the whole process, so the test compares with the count it found
  // and does not assume zero.
  const size_t before = EventManager::NextCheckPoint.HandlerCount();
  {
    LevelFixture f(keys::kClassic, 1);
    EXPECT_EQ(EventManager::NextCheckPoint.HandlerCount(), before + 1);
    f.manager->SetEnabled(false);
    EXPECT_EQ(EventManager::NextCheckPoint.HandlerCount(), before);
    // Enabled again so that the fixture is destroyed while subscribed, which makes its destruction
    // responsible for removing the handler.
    f.manager->SetEnabled(true);
  }
  EXPECT_EQ(EventManager::NextCheckPoint.HandlerCount(), before);  // the scene went away
  // A handler left behind would now be called on a destroyed manager.
  EventManager::NextCheckPoint.Raise();
}

TEST(LevelManager, TrainingHintSequenceTakesTenSecondsOfPlay) {
  LevelFixture f(keys::kTraining, 1);
  f.engine.Frame(1.0 / 60);  // lesson 1 sets up with time frozen
  EXPECT_EQ(f.engine.GetTime().timeScale, 0.0);
  f.manager->TrainingHandleCick(f.Find("TrainingThings/HintPanel"));
  EXPECT_FALSE(f.Find("TrainingThings/HintPanel")->ActiveSelf());
  // The hint delays count game time, so 20 s of frames at time scale 0 use up none of the first
  // hint's 5 s.
  RunSeconds(f.engine, 20.0);
  EXPECT_TRUE(f.Find("TrainingThings/Hint1")->ActiveSelf());  // frozen: nothing moves

  f.engine.GetTime().timeScale = 1.0;
  // Each hint stays for 5 s: the first is still up at 4.9 s and gone at 5.1 s, and the second is
  // gone at 10.1 s.
  RunSeconds(f.engine, 4.9);
  EXPECT_TRUE(f.Find("TrainingThings/Hint1")->ActiveSelf());
  RunSeconds(f.engine, 0.2);
  EXPECT_FALSE(f.Find("TrainingThings/Hint1")->ActiveSelf());
  EXPECT_TRUE(f.Find("TrainingThings/Hint2")->ActiveSelf());
  RunSeconds(f.engine, 5.0);
  EXPECT_FALSE(f.Find("TrainingThings/Hint2")->ActiveSelf());
}

// A damaged store: the level flown is level 1, and the store says so for what follows.
TEST(LevelManager, LevelnoNamingNoLevelFliesLevelOneAndStoresIt) {
  // With two levels, 0 and -4 lie below the range, 3 is the first number past it and 99 is far
  // beyond.
  for (const int stored : {0, -4, 3, 99}) {
    SCOPED_TRACE(stored);
    LogCapture log;
    LevelFixture f(keys::kClassic, stored);
    f.engine.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains("data error: \"levelno\" " + std::to_string(stored) +
                             " names no level of \"Levels\" (it has 2); playing level 1"));
    EXPECT_TRUE(f.Find("Levels/Level1")->ActiveSelf());
    EXPECT_FALSE(f.Find("Levels/Level2")->ActiveSelf());
    EXPECT_EQ(LevelManager::currentlevelNumber, 1);
    EXPECT_EQ(f.engine.GetPrefs().GetInt(keys::kLevelNo), 1);
    EXPECT_EQ(LevelManager::TotalRings, 3);
  }
  // The counterpart: a number that does name a level is flown and stays in the store unchanged.
  LevelFixture valid(keys::kClassic, 2);
  valid.engine.Frame(1.0 / 60);
  EXPECT_EQ(LevelManager::currentlevelNumber, 2);
  EXPECT_EQ(valid.engine.GetPrefs().GetInt(keys::kLevelNo), 2);
}

TEST(LevelManager, MissingSceneObjectsAreDataErrorsNotCrashes) {
  LogCapture log;
  tw::EngineHost engine;
  engine.GetPrefs().SetInt(keys::kMode, keys::kTraining);
  // Level 3 selects EmptyLevel, so the missing checkpoint container and the missing hints are both
  // met in one start. The level is still switched on, with a ring count of 0.
  engine.GetPrefs().SetInt(keys::kLevelNo, 3);
  GameObject& container = engine.CreateObject("Levels");
  for (const char* name : {"Lesson1", "Lesson2", "EmptyLevel"})  // no checkpoint containers
    engine.CreateObject(name, &container).SetActive(false);
  container.AddComponent<LevelManager>();  // and no Training hints at all
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(log.Contains("data error: hint panel: the parent object is not set"));
  EXPECT_TRUE(log.Contains("data error: the lesson's checkpoint container: \"Levels/EmptyLevel\""));
  EXPECT_TRUE(container.Child(2)->ActiveSelf());
  EXPECT_EQ(LevelManager::TotalRings, 0);
  // With no container to search, the event has to pass without effect.
  EventManager::NextCheckPoint.Raise();
}

}  // namespace
