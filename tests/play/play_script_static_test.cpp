// `expect static`: the flags the level's behaviours share, read by the names the code gives them.

#include <gtest/gtest.h>

#include <sstream>

#include "level/air_craft_working.h"
#include "level/level_manager.h"
#include "platform/core/engine_host.h"
#include "play/play_script.h"
#include "state/constants.h"

namespace {

// Runs `text` in an engine made for this call and hands back what the runner wrote through
// `report`. The flags are static members, so values a test sets beforehand are still there when
// the new engine reads them. A parse error is only recorded by EXPECT_TRUE; the run goes ahead
// regardless.
ScriptRunner::Result RunScript(const std::string& text, std::string& report) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript(text, "s.play", script, error)) << error;
  tw::EngineHost engine;
  std::vector<std::string> log;
  std::ostringstream out;
  ScriptRunner runner(engine, 1.0 / 60, log, out);
  ScriptRunner::Result result = runner.Run(script);
  report = out.str();
  return result;
}

TEST(ExpectStatic, ReadsEveryFlagAsTheGameLeftIt) {
  Constants::gameOver = true;
  Constants::starttime = false;
  LevelManager::TotalRings = 7;
  LevelManager::currentlevelNumber = 3;
  AirCraftWorking::TotalLevelCash = -500;
  std::string report;
  EXPECT_EQ(RunScript("expect static Constants.gameOver true\n"
                      "expect static Constants.starttime false\n"
                      "expect static LevelManager.TotalRings 7\n"
                      "expect static LevelManager.currentlevelNumber 3\n"
                      "expect static AirCraftWorking.TotalLevelCash -500\n",
                      report),
            ScriptRunner::kPassed)
      << report;
  // The first run only read the flags, so TotalRings is still 7 here.
  EXPECT_EQ(RunScript("expect static LevelManager.TotalRings 8", report), ScriptRunner::kFailed);
  EXPECT_EQ(report, "s.play:1: expect static LevelManager.TotalRings 8: saw 7\n");
}

TEST(ExpectStatic, AnUnknownFlagStopsTheScriptBeforeItRuns) {
  // The first name differs from a real flag by one letter's case, the second lacks its class.
  for (const char* line : {"expect static Constants.gameover true", "expect static TotalRings 1"}) {
    Script script;
    std::string error;
    EXPECT_FALSE(ParseScript(line, "s.play", script, error));
    // Searching backwards from position 0 can match only at the start, so 0 means the error begins
    // with this text.
    EXPECT_EQ(error.rfind("s.play:1: no shared flag", 0), 0u) << error;
  }
  Script script;
  std::string error;
  // A known flag without a value gets the usage message instead.
  EXPECT_FALSE(ParseScript("expect static Constants.gameOver", "s.play", script, error));
  EXPECT_EQ(error, "s.play:1: usage: expect static CLASS.FIELD VALUE");
}

}  // namespace
