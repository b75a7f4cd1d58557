// The flags a level's behaviours share outlive a test as they outlive a scene: after every test
// they go back to how a fresh run of the game starts, so no test sees another's.

#include <gtest/gtest.h>

#include "level/air_craft_working.h"
#include "level/level_manager.h"
#include "state/constants.h"

namespace {

class ResetSharedFlags : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    Constants::gameOver = false;
    Constants::starttime = false;
    LevelManager::TotalRings = 0;
    LevelManager::currentlevelNumber = 0;
    AirCraftWorking::TotalLevelCash = 0;
  }
};

// Google Test's own main runs the tests; the listener joins before it starts.
const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetSharedFlags);
  return true;
}();

}  // namespace
