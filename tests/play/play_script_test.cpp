/*
 * Checks play scripts from their text to their effect on an engine. ParseScript turns text into
 * commands or refuses it with a single message, and a ScriptRunner then carries the commands out
 * against an EngineHost. The first tests deal with the parser and its command table; the later
 * ones share a fixture that loads a scene of buttons with an InputProbe in it. They compare the
 * result, the report text and the engine's state afterwards. Reports gather in one stream for the
 * length of a test, so a test that compares several must empty it in between.
 */
#include "play/play_script.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "autopilot/autopilot.h"
#include "platform/core/engine_host.h"
#include "platform/core/files.h"
#include "platform/platform_types.h"
#include "platform/ui/ui.h"
#include "test_support.h"

namespace {

// One refused script and its whole error. The texts are compared exactly, so rewording a message
// or changing a limit in the parser means changing its row here.
struct BadScript {
  const char* text;
  const char* error;
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

// No engine or runner is made here: the refusal has to come from ParseScript alone.
TEST_P(BadScripts, AreRefusedBeforeAnythingRuns) {
  Script script;
  std::string error;
  EXPECT_FALSE(ParseScript(GetParam().text, "s.play", script, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScripts,
    ::testing::Values(
        BadScript{"frames 1\nfly home", "s.play:2: unknown command \"fly\""},
        BadScript{"expect colour X red", "s.play:1: unknown command \"expect colour\""},
        BadScript{"frames", "s.play:1: usage: frames N"},
        BadScript{"frames -3",
                  "s.play:1: frames takes a whole number from 0 to 10000000, got \"-3\""},
        BadScript{"frames 9223372036854775807",
                  "s.play:1: frames takes a whole number from 0 to 10000000, got "
                  "\"9223372036854775807\""},
        BadScript{"seconds soon", "s.play:1: seconds takes a number from 0 to 86400, got \"soon\""},
        BadScript{"seconds 1e300",
                  "s.play:1: seconds takes a number from 0 to 86400, got \"1e300\""},
        BadScript{"set cash 2147483648",
                  "s.play:1: set takes a whole number from -2147483648 to 2147483647, got "
                  "\"2147483648\""},
        BadScript{
            "expect children A -1",
            "s.play:1: expect children takes a whole number from 0 to 2147483647, got \"-1\""},
        BadScript{"expect near A 1 2 3 -1",
                  "s.play:1: the tolerance takes a number from 0 to 1e+09, got \"-1\""},
        BadScript{"expect scale A 1 1", "s.play:1: usage: expect scale PATH X Y Z"},
        BadScript{"expect scale A 1 big 1", "s.play:1: \"big\" is not a number"},
        BadScript{"expect input A lift 1",
                  "s.play:1: expect input takes roll, pitch, yaw, throttle or brake"},
        BadScript{"expect input A roll",
                  "s.play:1: usage: expect input PATH "
                  "roll|pitch|yaw|throttle|brake VALUE"},
        BadScript{"tilt 0 0", "s.play:1: usage: tilt X Y Z"},
        BadScript{"tilt 0 x -1", "s.play:1: \"x\" is not a number"},
        BadScript{"key home", "s.play:1: the only key is \"back\""},
        BadScript{"expect active A yes", "s.play:1: expect active takes true or false"},
        BadScript{"expect pref cash lots",
                  "s.play:1: expect pref takes a whole number from -2147483648 to 2147483647 or "
                  "missing"},
        BadScript{"expect text A \"open", "s.play:1: a quoted text is not closed"},
        BadScript{"print tree A B", "s.play:1: usage: print tree [PATH]"},
        BadScript{"expect near A 1 2 3", "s.play:1: usage: expect near PATH X Y Z TOLERANCE"},
        BadScript{"expect near A 1 up 3 0.5", "s.play:1: \"up\" is not a number"},
        BadScript{"print body", "s.play:1: usage: print body PATH"},
        BadScript{"autopilot", "s.play:1: usage: autopilot on|off"},
        BadScript{"autopilot yes", "s.play:1: autopilot takes on or off"},
        BadScript{"wait active A true", "s.play:1: usage: wait active PATH true|false SECONDS"},
        BadScript{"wait active A shown 3", "s.play:1: wait active takes true or false"},
        BadScript{"wait active A true -1",
                  "s.play:1: wait active takes a number from 0 to 86400, got \"-1\""},
        BadScript{"set field A Text 1", "s.play:1: set field takes COMPONENT.FIELD, got \"Text\""},
        BadScript{"set field A Text.text", "s.play:1: usage: set field PATH COMPONENT.FIELD VALUE"},
        BadScript{"expect enabled A Button maybe", "s.play:1: expect enabled takes true or false"},
        BadScript{"expect rotation A 0 90",
                  "s.play:1: usage: expect rotation PATH X Y Z [TOLERANCE]"},
        BadScript{"expect rotation A 0 90 0 200",
                  "s.play:1: the tolerance takes a number from 0 to 180, got \"200\""},
        BadScript{"print A", "s.play:1: usage: print PATH COMPONENT"},
        BadScript{"ad open", "s.play:1: ad takes close or finish"},
        BadScript{"ad event admob \"loaded\"",
                  "s.play:1: ad event takes applovin, vexel or chartboost (AdMob and the Audience "
                  "Network report through their ad objects)"},
        BadScript{"ad event vexel \"finish video Done\"",
                  "s.play:1: a finish's result is Failed, Skipped or Finished, got \"Done\""},
        BadScript{"ad event vexel \"ready\"",
                  "s.play:1: a Vexel Ads event is \"ready PLACEMENT\", \"finish PLACEMENT "
                  "RESULT\", \"start PLACEMENT\" or \"error MESSAGE\""},
        BadScript{"ad event chartboost \"didFailToLoadInterstitial Default BROKEN\"",
                  "s.play:1: no Chartboost error \"BROKEN\" (NO_AD_FOUND, INTERNAL, "
                  "SESSION_NOT_STARTED, INTERNET_UNAVAILABLE)"},
        BadScript{"ad event chartboost \"didCompleteRewardedVideo Default lots\"",
                  "s.play:1: a reward is a whole number, got \"lots\""}));

TEST(ParseScript, KeepsQuotedWordsAndSkipsComments) {
  Script script;
  std::string error;
  ASSERT_TRUE(
      ParseScript("# a comment\n\nexpect text A/B \"0 / 7\"  # trailing\n"
                  "expect log \"say \\\"hi\\\"\"\n",
                  "s.play", script, error))
      << error;
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].line, 3);
  // Quotes keep "0 / 7" together as one word and are themselves dropped, as is the comment after
  // it.
  EXPECT_EQ(script.commands[0].words, (std::vector<std::string>{"expect", "text", "A/B", "0 / 7"}));
  // A backslash puts a quote inside a quoted word without closing it.
  EXPECT_EQ(script.commands[1].words[2], "say \"hi\"");
}

// Commands come from other branches as one table entry each: the table must stay consistent
// and every command documented.
TEST(PlayCommands, HaveUniqueNamesUsagesThatStartWithThemAndADocumentedLine) {
  std::string docs;
  ASSERT_TRUE(tw::ReadTextFile(TILTWING_TEST_DATA "/../../docs/play-scripts.md", docs));
  std::set<std::string> names;
  for (const Command& c : PlayCommands()) {
    // The set's insert gives false in `second` when the name is already there, which is how a
    // duplicate shows.
    EXPECT_TRUE(names.insert(c.name).second) << "two commands are called " << c.name;
    // The space matters: without it a usage such as "framesets N" would pass for a command called
    // "frames".
    EXPECT_TRUE(c.usage == c.name || c.usage.starts_with(c.name + " ")) << c.usage;
    EXPECT_TRUE(c.run) << c.name << " has no run function";
    std::string documented;  // the docs' table escapes the bars of true|false
    for (char ch : c.usage) documented += ch == '|' ? std::string("\\|") : std::string(1, ch);
    // Looks for the usage as a complete table cell, so a longer usage that merely contains it does
    // not count. For "autopilot on|off" the text sought is "| `autopilot on\|off` |".
    EXPECT_NE(docs.find("| `" + documented + "` |"), std::string::npos)
        << "docs/play-scripts.md has no line for " << c.usage;
  }
}

TEST(PlayCommands, AScriptCanSpeakATableOfItsOwn) {
  int ran = 0;
  // A table handed to ParseScript stands in for the built-in one and is not added to it, which is
  // why `frames` is unknown below. The arguments passed to `parse` and `run` start after the
  // command's name, so a[0] is N.
  const std::vector<Command> commands = {{.name = "count",
                                          .usage = "count N [STEP]",
                                          .parse = [](ScriptArgs a) { return NotANumber(a[0]); },
                                          .run =
                                              [&ran](ScriptRunner&, ScriptArgs a) {
                                                // `ran` is captured by reference and must outlive
                                                // the run. A second argument doubles the number
                                                // whatever it says: `count 2` adds 2 and `count 3 x`
                                                // adds 3 * 2, which makes the 8 expected at the end.
                                                ran += static_cast<int>(NumberArg(a[0])) *
                                                       (a.size() > 1 ? 2 : 1);
                                                return ScriptRunner::kPassed;
                                              }}};
  Script script;
  std::string error;
  // `parse` reads a[0] without looking at the size, so it relies on missing arguments being
  // refused from the usage line first.
  EXPECT_FALSE(ParseScript("count", "s.play", script, error, commands));
  EXPECT_EQ(error, "s.play:1: usage: count N [STEP]");
  EXPECT_FALSE(ParseScript("frames 1", "s.play", script, error, commands));
  EXPECT_EQ(error, "s.play:1: unknown command \"frames\"");
  // "x" gets through because this table's `parse` checks the first argument alone.
  ASSERT_TRUE(ParseScript("count 2\ncount 3 x", "s.play", script, error, commands));
  tw::EngineHost engine;
  std::vector<std::string> log;
  std::ostringstream out;
  EXPECT_EQ(ScriptRunner(engine, 1.0 / 60, log, out).Run(script), ScriptRunner::kPassed);
  EXPECT_EQ(ran, 8);
}

// Records what the game's input looked like during each frame.
class InputProbe : public tw::Behaviour {
 public:
  // Bindings look operations up by these names, so they have to agree with the names the scene
  // data uses.
  static void Declare(tw::TypeBuilder<InputProbe>& t) {
    t.Operation("Reload", &InputProbe::Reload).Operation("Released", &InputProbe::Released);
  }
  // Static, because a scene reload replaces the probe and would take a member's count with it. A
  // test that reads it must set it to zero first.
  static inline int releases = 0;
  void Update() override {
    // The bool adds 1 for a frame in which the key is down and 0 otherwise.
    backFrames += GetEngine().Input().BackKeyDown();
    lastTilt = GetEngine().Input().Acceleration();
  }
  void Reload() { GetEngine().Scenes().LoadScene(GetEngine().Scenes().ActiveIndex()); }
  void Released() { ++releases; }
  int backFrames = 0;
  glm::vec3 lastTilt{0.0f};
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // The order matters: the probe and the platform's components come out of the scene data, so
  // their types must be registered before LoadNow builds the scene.
  void SetUp() override {
    tw::RegisterPlatformTypes();
    tw::TypeRegistry::Global().Register<InputProbe>("InputProbe");
    engine.Scenes().SetBuildList({{"Buttons", "buttons.json"}}, TILTWING_TEST_DATA "/scenes");
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, 0));
  }
  // Each call makes a new runner but keeps the fixture's engine, log and stream. Preferences,
  // tilt, the loaded scene and earlier report text therefore carry over from one call to the next
  // within a test.
  ScriptRunner::Result Run(const std::string& text) {
    Script script;
    std::string error;
    EXPECT_TRUE(ParseScript(text, "s.play", script, error)) << error;
    ScriptRunner runner(engine, 1.0 / 60, log, out);
    return runner.Run(script);
  }
  // Looked up afresh on each call, since a reload replaces the object. Don't hold the reference
  // across a scene load. The scene must contain a "Probe" object with this component, as neither
  // lookup is checked for null.
  InputProbe& Probe() { return *engine.Find("Probe")->GetComponent<InputProbe>(); }

  tw::EngineHost engine;
  // Holds one line from the start, so that `expect log` has something to find.
  std::vector<std::string> log{"error: something broke"};
  std::ostringstream out;
};

TEST_F(ScriptRunnerTest, BackKeyLastsOneFrameAndTiltStays) {
  // Three frames follow the key press, yet the probe must count one with the key down. The tilt
  // comes after them and is read back from the last frame, so it has to be in force by the time
  // that frame updates.
  EXPECT_EQ(Run("key back\nframes 3\ntilt 0.5 0 -0.8\nframes 1"), ScriptRunner::kPassed);
  EXPECT_EQ(Probe().backFrames, 1);
  EXPECT_EQ(Probe().lastTilt, glm::vec3(0.5f, 0.0f, -0.8f));
  EXPECT_FALSE(engine.Input().BackKeyDown());
}

TEST_F(ScriptRunnerTest, ClickOnAButtonThatReloadsTheSceneReleasesNothing) {
  InputProbe::releases = 0;
  // A click is a press and then a release. Pressing the first button replaces the scene it belongs
  // to, so its release must be dropped and not reach an object that is gone. The second click has
  // to find its button in the reloaded scene.
  EXPECT_EQ(Run("click Canvas/Reload\nclick Canvas/Plain"), ScriptRunner::kPassed) << out.str();
  EXPECT_EQ(InputProbe::releases, 1);  // only the plain button's release ran
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndWhatWasSeen) {
  struct Case {
    const char* script;
    const char* report;
  };
  // A report is the script's name, the line, the command's words and what was seen. Quotes come
  // back only around words that need them: `"7"` is repeated as 7, but "nothing like it" keeps its
  // quotes. Distances and angles can be checked by hand: the label sits at (0, 0, 0), so (0, 0, 3)
  // is 3 away and beyond the tolerance of 1, and its rotation of zero is 90 degrees off (0, 90,
  // 0).
  const Case cases[] = {
      {"frames 1\nexpect text Canvas/Label \"7\"",
       "s.play:2: expect text Canvas/Label 7: saw \"0 / 7\"\n"},
      {"expect active Canvas/Hidden true",
       "s.play:1: expect active Canvas/Hidden true: saw false\n"},
      {"press Canvas/Hidden",
       "s.play:1: press Canvas/Hidden: the object is not active, so it "
       "cannot be used\n"},
      {"press Canvas/Label", "s.play:1: press Canvas/Label: the object has no Button\n"},
      {"expect pref cash 5", "s.play:1: expect pref cash 5: saw missing\n"},
      {"expect timescale 0", "s.play:1: expect timescale 0: saw 1\n"},
      {"expect log \"nothing like it\"",
       "s.play:1: expect log \"nothing like it\": no debug-log line contains it\n"},
      {"load Nowhere", "s.play:1: load Nowhere: no such scene in the build list\n"},
      {"expect near Canvas/Label 0 0 3 1",
       "s.play:1: expect near Canvas/Label 0 0 3 1: saw (0, 0, 0), 3 away\n"},
      {"print body Canvas/Label",
       "s.play:1: print body Canvas/Label: the object has no RigidBody\n"},
      {"expect scale Canvas/Label 0.8 0.8 0.8",
       "s.play:1: expect scale Canvas/Label 0.8 0.8 0.8: saw (1, 1, 1)\n"},
      {"expect input Canvas/Label roll 0",
       "s.play:1: expect input Canvas/Label roll 0: the object has no AeroplaneController\n"},
      {"expect children Canvas/Nope 1",
       "s.play:1: expect children Canvas/Nope 1: no object at "
       "this path\n"},
      {"set field Canvas/Label Text.colour 1",
       "s.play:1: set field Canvas/Label Text.colour 1: Text has no field \"colour\"\n"},
      {"set field Canvas/Label Text.size big",
       "s.play:1: set field Canvas/Label Text.size big: Text.size: expected a number, got text "
       "\"big\"\n"},
      {"set field Canvas/Label Text.enabled false",
       "s.play:1: set field Canvas/Label Text.enabled false: Text cannot be switched off\n"},
      {"set field Canvas/Label Txt.size 3",
       "s.play:1: set field Canvas/Label Txt.size 3: no component type \"Txt\"\n"},
      {"expect enabled Canvas/Label Text false",
       "s.play:1: expect enabled Canvas/Label Text false: saw true\n"},
      {"expect rotation Canvas/Label 0 90 0",
       "s.play:1: expect rotation Canvas/Label 0 90 0: saw (0, 0, 0), 90 degrees off\n"},
      {"print Canvas/Label Slider",
       "s.play:1: print Canvas/Label Slider: the object has no Slider\n"},
  };
  // The cases share one scene, so a new row must leave the objects and preferences that later rows
  // read as they are.
  for (const Case& c : cases) {
    out.str("");
    EXPECT_EQ(Run(c.script), ScriptRunner::kFailed) << c.script;
    EXPECT_EQ(out.str(), c.report);
  }
  // Comes after the table because it stores `cash`, which a row above expects to be missing.
  // `expect log` is content with part of a line: "broke" is found in "error: something broke".
  EXPECT_EQ(Run("expect log broke\nset cash 5\nexpect pref cash 5"), ScriptRunner::kPassed);
}

// A field set at run time takes its value as scene data writes it, and `print` shows every field
// as scene data would write it back. "set" stays a command of its own: a progress value may be
// called "field".
TEST_F(ScriptRunnerTest, FieldsAreSetAndShownAsSceneDataWritesThem) {
  // `set field 5` has too few words to name a path and a component's field, so it stores 5 under
  // the progress name "field", and the next line reads it back.
  EXPECT_EQ(Run("set field Canvas/Label Text.text \"7 / 7\"\n"
                "set field Canvas/Label Text.size 12.5\n"
                "set field Canvas/Label Text.color \"[1, 0, 0]\"\n"
                "expect text Canvas/Label \"7 / 7\"\n"
                "print Canvas/Label Text\n"
                "set field 5\n"
                "expect pref field 5\n"),
            ScriptRunner::kPassed)
      << out.str();
  // The colour was given three numbers and is shown with four: the alpha left out became 1.0.
  EXPECT_EQ(out.str(),
            "Canvas/Label Text\n"
            "  text: \"7 / 7\"\n"
            "  color: [1.0,0.0,0.0,1.0]\n"
            "  size: 12.5\n");
  out.str("");
  // `enabled` can be set although the probe's Declare names no such field. For Text the same
  // request is refused, as the failure table above shows.
  EXPECT_EQ(Run("set field Probe InputProbe.enabled false\nexpect enabled Probe InputProbe false\n"
                "set field Probe InputProbe.enabled true\nexpect enabled Probe InputProbe true"),
            ScriptRunner::kPassed)
      << out.str();
}

TEST_F(ScriptRunnerTest, WaitActiveRunsFramesUntilTheObjectIsAsAskedOrItsSecondsRunOut) {
  struct Case {
    const char* script;
    ScriptRunner::Result result;
    long frames;  // run by the wait
    const char* report;
  };
  // The runner steps at 60 frames a second, so 0.5 s is 30 frames, 0.1 s is 6 and 0.05 s is 3. The
  // state is looked at before the first frame: a wait already satisfied runs none, even with 0
  // seconds allowed. A path with no object counts as not active, so waiting for it to be active
  // uses up its time instead of failing at once.
  const Case cases[] = {
      {"wait active Canvas/Label true 5", ScriptRunner::kPassed, 0, ""},
      {"wait active Canvas/Hidden false 0", ScriptRunner::kPassed, 0, ""},
      {"wait active Canvas/Hidden true 0.5", ScriptRunner::kFailed, 30,
       "s.play:1: wait active Canvas/Hidden true 0.5: still not active\n"},
      {"wait active Canvas/Label false 0.1", ScriptRunner::kFailed, 6,
       "s.play:1: wait active Canvas/Label false 0.1: still active\n"},
      {"wait active Canvas/Nope true 0.05", ScriptRunner::kFailed, 3,
       "s.play:1: wait active Canvas/Nope true 0.05: still not active\n"},
  };
  for (const Case& c : cases) {
    out.str("");
    // The engine's frame count keeps growing over the cases, so each one is measured from its own
    // start.
    const long before = engine.GetTime().frameCount;
    EXPECT_EQ(Run(c.script), c.result) << c.script;
    EXPECT_EQ(engine.GetTime().frameCount - before, c.frames) << c.script;
    EXPECT_EQ(out.str(), c.report);
  }
}

TEST_F(ScriptRunnerTest, AutopilotOnSurvivesSceneLoadsAndOffLetsGo) {
  EXPECT_EQ(Run("autopilot off"), ScriptRunner::kPassed);
  EXPECT_EQ(FindAutopilot(engine), nullptr) << "off makes no autopilot";
  EXPECT_EQ(Run("autopilot on\nclick Canvas/Reload\nframes 1"), ScriptRunner::kPassed);
  // Fetched after the reload, so finding it flying shows that it outlived the scene it was
  // switched on in.
  Autopilot* pilot = FindAutopilot(engine);
  ASSERT_NE(pilot, nullptr);
  EXPECT_TRUE(pilot->Flying());
  // The script's own tilt is there to be undone: `autopilot off` must lay the device flat again
  // and not leave the last tilt in force.
  EXPECT_EQ(Run("tilt 0.3 0.2 -0.9\nautopilot off"), ScriptRunner::kPassed);
  // The same pointer is used after `off`, which stops the pilot but leaves the object in place.
  EXPECT_FALSE(pilot->Flying());
  EXPECT_EQ(engine.Input().Acceleration(), glm::vec3(0.0f, 0.0f, -1.0f)) << "the device lies flat";
}

TEST_F(ScriptRunnerTest, AfterTheGameQuitsOnlyExpectationsRun) {
  EXPECT_EQ(Run("expect quit"), ScriptRunner::kFailed);
  EXPECT_EQ(out.str(), "s.play:1: expect quit: the game has not asked to quit\n");

  engine.RequestQuit();
  out.str("");
  Script script;
  std::string error;
  // Both expectations pass after the quit, so the first line to fail is the third, the one that
  // needs frames.
  ASSERT_TRUE(ParseScript("expect quit\nexpect text Canvas/Label \"0 / 7\"\nframes 5", "s.play",
                          script, error));
  // Made by hand instead of through Run, because its frame count is read afterwards.
  ScriptRunner runner(engine, 1.0 / 60, log, out);
  EXPECT_EQ(runner.Run(script), ScriptRunner::kFailed);
  EXPECT_EQ(out.str(), "s.play:3: frames 5: the game has already quit\n");
  // Calling the runner directly must not get round the quit either: it runs nothing and the count
  // stays at 0.
  runner.RunFrames(5);
  EXPECT_EQ(runner.FramesRun(), 0);
}

}  // namespace
