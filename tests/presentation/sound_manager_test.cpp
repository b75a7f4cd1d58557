/*
 * Checks how SoundManager shares out two audio sources: source1 plays the radio, while source2
 * loops the horn as its clip and plays the other effects as one-shots over it. SoundBoard loads
 * the sound board template plus a horn button, then runs operations by their registered names or
 * through the button. The last two tests do without it, because they need unset fields and failed
 * loads.
 */
#include "presentation/sound_manager.h"

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/core/scene_loader.h"
#include "platform/ui/ui.h"
#include "test_support.h"

namespace {

using tw::AudioClip;
using tw::FindClip;

// Takes a comma-separated list of JSON objects and stages them as a scene. The result is handed
// back unchecked, so a test may expect errors, and the caller still has to commit the objects.
tw::LoadResult Stage(tw::EngineHost& engine, const std::string& objects) {
  RegisterGameTypes();
  return tw::StageScene(engine, nlohmann::json::parse("{\"objects\": [" + objects + "]}"),
                        "test.json", TILTWING_ASSETS_DIR "/templates");
}

// The shipped sound board with a horn button bound to it, as a level's panel has.
struct SoundBoard {
  SoundBoard() {
    tw::LoadResult result = Stage(engine, R"({"template": "sound_board"},
      {"name": "Horn", "components": [{"type": "Button",
        "press": [{"target": "SoundManager", "component": "SoundManager", "op": "HornSound"}],
        "release": [{"target": "SoundManager", "component": "SoundManager",
                     "op": "HornSoundoff"}]}]})");
    // GoogleTest's fatal ASSERT macros cannot be used in a constructor, so this one only records
    // the failure.
    EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
    engine.CommitStaged();
    // Looked up after the commit, so these point at the objects that are in the scene.
    board = engine.Find("SoundManager")->GetComponent<SoundManager>();
    radio = board->source1.get();
    effects = board->source2.get();
    horn = engine.Find("Horn")->GetComponent<tw::Button>();
  }
  void Call(const char* operation) {
    // Goes through the type registry, as scene data does, so the name an operation is registered
    // under is tested along with the method. The empty argument means these operations take none.
    tw::TypeRegistry::Global().Find("SoundManager")->FindOperation(operation)->call(*board, {});
  }
  std::string RadioClip() const { return radio->Clip() ? radio->Clip()->name : "none"; }

  tw::EngineHost engine;
  SoundManager* board;
  tw::AudioSource* radio;
  tw::AudioSource* effects;
  tw::Button* horn;
};

TEST(SoundManager, RadioPlaysEachStationThenRestsForOnePressThenStartsOver) {
  SoundBoard s;
  // Three stations make a cycle of four presses: the fourth leaves radio3 playing, and the fifth
  // goes back to radio1.
  const char* expected[] = {"radio1", "radio2", "radio3", "radio3", "radio1", "radio2"};
  for (const char* station : expected) {
    s.Call("RadioSounds");
    EXPECT_EQ(s.RadioClip(), station);
    EXPECT_TRUE(s.radio->IsPlaying()) << station;
  }
}

TEST(SoundManager, RadioWithoutStationsPlaysNothing) {
  SoundBoard s;
  // With an empty list there is no station to index, so the presses must leave the source without
  // a clip.
  s.board->radiosounds.clear();
  for (int press = 0; press < 3; ++press) s.Call("RadioSounds");
  EXPECT_FALSE(s.radio->IsPlaying());
  EXPECT_EQ(s.RadioClip(), "none");
}

TEST(SoundManager, HornPressedWhileAClickSoundsBothSoundAndReleaseStopsTheHorn) {
  SoundBoard s;
  s.Call("ButtonClickSound");
  s.horn->Press();
  EXPECT_TRUE(s.effects->IsPlaying());
  EXPECT_EQ(s.effects->Clip(), FindClip("horn"));
  // No frame has run since the click, so it is still sounding. It is held apart from the source's
  // clip, which is why the horn does not cut it off.
  EXPECT_EQ(s.effects->SoundingOneShots(), (std::vector{FindClip("click")}));

  RunSeconds(s.engine, 2);  // the horn is held: it loops
  EXPECT_TRUE(s.effects->IsPlaying());
  s.horn->Release();
  EXPECT_FALSE(s.effects->IsPlaying());
  // Release stops the source but leaves the horn assigned as its clip.
  EXPECT_EQ(s.effects->Clip(), FindClip("horn"));
}

TEST(SoundManager, EffectsAreOneShotsThatLeaveTheHornAlone) {
  const std::pair<const char*, const char*> cases[] = {{"ButtonClickSound", "click"},
                                                       {"signalBlinkSounds", "tick"},
                                                       {"ChildHurrah", "cheer"},
                                                       {"CrashSound", "crash"}};
  for (const auto& [operation, clip] : cases) {
    SCOPED_TRACE(operation);
    // A new board for each case, so the list of one-shots holds just the clip under test.
    SoundBoard s;
    s.horn->Press();
    s.Call(operation);
    EXPECT_EQ(s.effects->SoundingOneShots(), (std::vector{FindClip(clip)}));
    EXPECT_EQ(s.effects->Clip(), FindClip("horn"));
    EXPECT_TRUE(s.effects->IsPlaying());
    EXPECT_FALSE(s.radio->IsPlaying());
  }
}

TEST(SoundManager, MissingSourcesAndClipsAreLoggedOnceAndNeverCrash) {
  LogCapture log;
  tw::EngineHost engine;
  tw::GameObject& object = engine.CreateObject("Sounds");
  SoundManager& board = object.AddComponent<SoundManager>();
  // With a station in the list, it is the unset source1 that stops RadioSounds.
  board.radiosounds = {FindClip("radio1")};
  // Fourteen calls may log just two lines, one for each unset source. The line for source2 comes
  // first because ButtonClickSound runs before RadioSounds.
  for (int round = 0; round < 2; ++round) {
    board.ButtonClickSound();
    board.HornSound();
    board.HornSoundoff();
    board.signalBlinkSounds();
    board.RadioSounds();
    board.ChildHurrah();
    board.CrashSound();
  }
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{
                "error: SoundManager on Sounds: source2 (the effects source) is not set",
                "error: SoundManager on Sounds: source1 (the radio source) is not set"}));

  log.lines.clear();
  // With the source in place the calls get as far as their clips, and each unset clip field is now
  // named.
  board.source2 = &engine.CreateObject("Effects").AddComponent<tw::AudioSource>();
  board.CrashSound();
  board.HornSound();
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"error: SoundManager on Sounds: crashclip is not set",
                                      "error: SoundManager on Sounds: HornSoundclip is not set"}));
}

TEST(SoundManager, UnknownClipNamesAreSceneDataErrorsNamingTheField) {
  // Keeps the expected errors off stderr.
  LogCapture quiet;
  tw::EngineHost engine;
  tw::LoadResult result = Stage(engine, R"({"template": "sound_board", "set": {".": {
    "SoundManager": {"HornSoundclip": "hron", "radiosounds": ["radio1", "radio9"]}}}})");
  EXPECT_FALSE(result.ok);
  // Fatal, because both entries are read below. Loading goes on after the first bad name, so one
  // run reports both.
  ASSERT_EQ(result.errors.size(), 2u);
  EXPECT_NE(result.errors[0].find("test.json: SoundManager: SoundManager.HornSoundclip: unknown "
                                  "audio clip \"hron\""),
            std::string::npos)
      << result.errors[0];
  // Entries count from 0, so the second station is entry 1.
  EXPECT_NE(result.errors[1].find("SoundManager.radiosounds: entry 1: unknown audio clip "
                                  "\"radio9\""),
            std::string::npos)
      << result.errors[1];
}

}  // namespace
