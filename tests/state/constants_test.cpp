#include "state/constants.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"

namespace {

TEST(Constants, EveryLevelStartsWithTheSharedFlagsCleared) {
  Constants::gameOver = true;  // as the previous level left them
  Constants::starttime = true;
  tw::EngineHost engine;
  engine.CreateObject("Constants").AddComponent<Constants>();
  EXPECT_TRUE(Constants::gameOver);  // not before the level's first frame
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(Constants::gameOver);
  EXPECT_FALSE(Constants::starttime);
}

}  // namespace
