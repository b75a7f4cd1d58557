// The typed objective line and the spinners (coins, tyres, stars).

#include <gtest/gtest.h>

#include <cmath>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "presentation/rotate_coin.h"
#include "presentation/rotate_tyres.h"
#include "presentation/star_rotation.h"
#include "presentation/text_typing.h"
#include "test_support.h"

namespace {

// The typer runs at 100 frames a second: a wait of 0.05 s is five frames.
struct Typer {
  // The engine owns the object and its components, so both pointers last as long as `engine`. One
  // frame passes before a test starts typing.
  Typer() {
    RegisterGameTypes();
    tw::GameObject& o = engine.CreateObject("Objective");
    label = &o.AddComponent<tw::Text>();
    typer = &o.AddComponent<TextTyping>();
    typer->text = label;
    typer->textSpeed = 0.05f;
    engine.Frame(0.01);
  }
  // Rounded because the product can fall just short: 0.29 * 100 comes to slightly under 29 and
  // would lose a frame if cut off.
  void Run(double seconds) {
    for (int i = 0; i < std::lround(seconds * 100); ++i) engine.Frame(0.01);
  }
  tw::EngineHost engine;
  tw::Text* label;
  TextTyping* typer;
};

TEST(TextTyping, TypesOneCharacterEachWaitAfterWhatTheLabelShowed) {
  Typer t;
  t.label->text = "> ";
  t.typer->StartTyping("abc");
  // The first entry is checked before any time passes: a character appears at the end of a wait,
  // not at its start. The text is complete after three waits, and Typing() must be false by the
  // end of the fourth.
  const char* seen[] = {"> ", "> a", "> ab", "> abc", "> abc"};
  for (int wait = 0; wait < 5; ++wait) {
    SCOPED_TRACE(wait);
    EXPECT_EQ(t.label->text, seen[wait]);
    if (wait == 4) {
      EXPECT_FALSE(t.typer->Typing());
    }
    t.Run(0.05);
  }
}

TEST(TextTyping, AnEmptyTextEndsAfterOneWaitAndLeavesTheLabel) {
  Typer t;
  t.label->text = "kept";
  t.typer->StartTyping("");
  EXPECT_TRUE(t.typer->Typing());
  t.Run(0.05);
  EXPECT_FALSE(t.typer->Typing());
  EXPECT_EQ(t.label->text, "kept");
}

TEST(TextTyping, ASecondTextIsTypedFromItsFirstCharacter) {
  Typer t;
  t.typer->StartTyping("ab");
  t.Run(0.15);
  // The typer adds to what the label shows, so the old text has to be cleared for "xyz" to stand
  // alone.
  t.label->text = "";
  t.typer->StartTyping("xyz");
  t.Run(0.05);
  EXPECT_EQ(t.label->text, "x");
  t.Run(0.10);
  EXPECT_EQ(t.label->text, "xyz");
}

TEST(TextTyping, StandsStillWhilePaused) {
  Typer t;
  t.typer->StartTyping("abc");
  t.Run(0.05);
  t.engine.GetTime().timeScale = 0.0;
  // A hundred frames at time scale 0 add nothing, and the typer then goes on with "b".
  t.Run(1.0);
  EXPECT_EQ(t.label->text, "a");
  t.engine.GetTime().timeScale = 1.0;
  t.Run(0.05);
  EXPECT_EQ(t.label->text, "ab");
}

TEST(TextTyping, ACharacterBeyondTheBasicPlaneTakesTwoWaitsAndAppearsWhole) {
  Typer t;
  t.typer->StartTyping("\xC3\xA9\xF0\x9F\x9A\x8C");  // é and a bus: three 16-bit units
  t.Run(0.05);
  EXPECT_EQ(t.label->text, "\xC3\xA9");
  t.Run(0.05);
  // The second wait delivers only the first half of the bus's surrogate pair, which must not show
  // until the third completes it.
  EXPECT_EQ(t.label->text, "\xC3\xA9");
  t.Run(0.05);
  EXPECT_EQ(t.label->text, "\xC3\xA9\xF0\x9F\x9A\x8C");
}

TEST(TextTyping, MalformedBytesBecomeOneReplacementCharacterEach) {
  // The literal is split because b is a hex digit and would otherwise be read as part of \xFF.
  EXPECT_EQ(Utf16FromUtf8("a\xFF"
                          "b"),
            u"a\uFFFDb");
  // A three-byte sequence cut off after two bytes gives two replacements.
  EXPECT_EQ(Utf16FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");
}

// Degrees turned about a local axis since the start.
float Turned(const tw::Transform& t, const glm::vec3& axis) {
  const glm::quat q = t.LocalRotation();
  // A rotation's quaternion holds the cosine of half the angle in w and the sine along the axis,
  // hence the doubling. Negative results wrap, so -20 reads as 340 and a spin the wrong way fails.
  const float angle =
      glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
  return angle < 0 ? angle + 360.0f : angle;
}

struct SpinCase {
  const char* name;
  bool paused;
  float degreesAfterAFifthOfASecond;  // 12 frames at 60 a second
};

class Spinners : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spinners, TurnAtTheirRatePausedOrRunning) {
  RegisterGameTypes();
  tw::EngineHost engine;
  tw::GameObject& o = engine.CreateObject("Spinner");
  const std::string name = GetParam().name;
  glm::vec3 axis(0, 0, 1);
  if (name == "RotateCoin") o.AddComponent<RotateCoin>().rotationvalue = 3.0f;
  if (name == "rotateTyres") {
    o.AddComponent<rotateTyres>().speed = 5.0f;
    axis = glm::vec3(1, 0, 0);
  }
  if (name == "starRotation") o.AddComponent<starRotation>().speed = 100.0f;
  engine.GetTime().timeScale = GetParam().paused ? 0.0 : 1.0;
  // Twelve frames last 0.2 s: the star's 100 a second gives 20 degrees, while the coin's 3 and the
  // tyre's 5 are per frame, giving 36 and 60. The tyre alone keeps turning while paused.
  for (int i = 0; i < 12; ++i) engine.Frame(1.0 / 60.0);
  EXPECT_NEAR(Turned(o.GetTransform(), axis), GetParam().degreesAfterAFifthOfASecond, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    SmallEffects, Spinners,
    ::testing::Values(SpinCase{"RotateCoin", false, 36.0f}, SpinCase{"RotateCoin", true, 0.0f},
                      SpinCase{"rotateTyres", false, 60.0f}, SpinCase{"rotateTyres", true, 60.0f},
                      SpinCase{"starRotation", false, 20.0f}, SpinCase{"starRotation", true, 0.0f}),
    [](const auto& info) {
      // The suffix keeps a spinner's two cases apart, as test names must be unique.
      return std::string(info.param.name) + (info.param.paused ? "Paused" : "Running");
    });

}  // namespace
