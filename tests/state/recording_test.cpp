/*
 * Checks that the stored forms of a flight give back what went into them: the tape of inputs per
 * step, the serialized recording that carries such a tape among its fields, and the ghost track of
 * sampled poses. The round-trip tests encode known values, decode the bytes and compare. The
 * damage tests cut or alter the bytes and expect a refusal. Tapes are recorded and read in rising
 * step order, from step 1.
 */
#include "state/recording.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "state/ghost_track.h"
#include "state/input_tape.h"

namespace {

// The casts let tests pass plain ints, which brace initialisation would refuse to narrow. Nothing
// checks the range, so callers keep x, y and lever within 16 bits.
ControlInputs Inputs(int x, int y, int lever, int yaw = 0, bool brake = false) {
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(lever),
          static_cast<int8_t>(yaw), brake};
}

// A tape gives back, step by step, exactly what was recorded: long runs of the same inputs, each
// channel changing alone or all at once by small and by the largest amounts, steps skipped.
TEST(InputTape, PlaysBackEveryStepAsRecorded) {
  struct Case {
    const char* name;
    std::vector<std::pair<long, ControlInputs>> steps;
  };
  std::vector<std::pair<long, ControlInputs>> steady, noisy, extremes, gaps;
  for (long s = 1; s <= 300; ++s) steady.emplace_back(s, Inputs(100, -40, 4096));
  // The channels run on different periods, so their changes fall together in varying mixes: x
  // repeats every 7 steps from -3 to 3, yaw every 3, the brake is on at each fifth, and lever
  // rises by one every 50.
  for (long s = 1; s <= 300; ++s)
    noisy.emplace_back(s,
                       Inputs(static_cast<int>(s % 7) - 3, static_cast<int>(s * 37 % 11),
                              static_cast<int>(s / 50), static_cast<int>(s % 3) - 1, s % 5 == 0));
  // Neighbouring steps differ by 65535 in x, y and lever, which is more than a signed 16-bit
  // difference can hold.
  for (long s = 1; s <= 6; ++s)
    extremes.emplace_back(s, s % 2 ? Inputs(SHRT_MAX, SHRT_MIN, SHRT_MAX, 1, true)
                                   : Inputs(SHRT_MIN, SHRT_MAX, SHRT_MIN, -1, false));
  // The inputs are equal on both sides of each gap, so the tape must mark steps 3 to 9 as skipped
  // rather than let the inputs of step 2 run on.
  for (long s : {1L, 2L, 10L, 11L, 500L, 100000L}) gaps.emplace_back(s, Inputs(7, 7, 7));
  const Case cases[] = {
      {"steady", steady}, {"noisy", noisy}, {"extremes", extremes}, {"gaps", gaps}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputTape tape;
    tape.Reserve(16);
    for (const auto& [step, in] : c.steps) tape.Record(step, in);
    long steps = 0;
    ASSERT_TRUE(InputTape::Check(tape.Bytes(), steps));
    // The count reaches to the last recorded step and includes skipped ones: six records in the
    // gaps case give 100000.
    EXPECT_EQ(steps, c.steps.back().first);
    InputTape::Player player(tape.Bytes());
    long next = 1;
    for (const auto& [step, in] : c.steps) {
      ControlInputs seen;
      for (; next < step; ++next) EXPECT_FALSE(player.At(next, seen)) << next;  // skipped
      ASSERT_TRUE(player.At(step, seen)) << step;
      EXPECT_EQ(seen, in) << step;
      next = step + 1;
    }
    ControlInputs seen;
    EXPECT_FALSE(player.At(next, seen));  // past its end
    EXPECT_FALSE(player.Damaged());
  }
}

TEST(InputTape, HeldInputsTakeAByteForUpToSixtyFourSteps) {
  InputTape tape;
  for (long s = 1; s <= 640; ++s) tape.Record(s, Inputs(0, 0, 0));
  // 640 / 64 = 10 bytes leaves none to spell out the first inputs, so all-zero inputs are what a
  // tape starts from.
  EXPECT_EQ(tape.Bytes().size(), 10u);
}

TEST(InputTape, DamageIsSeenAndNeverReadPast) {
  InputTape tape;
  for (long s = 1; s <= 40; ++s) tape.Record(s, Inputs(static_cast<int>(s), 0, 0));
  const std::string good = tape.Bytes();
  const std::vector<std::string> damaged = {
      good.substr(0, good.size() - 1),     // the last change cut short
      good + '\x41',                       // a code that means nothing
      std::string("\x87\x80", 2),          // a change whose number never ends
      std::string("\x81\xfe\xff\x07", 4),  // a change that leaves the range
  };
  for (const std::string& bytes : damaged) {
    long steps = 0;
    EXPECT_FALSE(InputTape::Check(bytes, steps));
    InputTape::Player player(bytes);
    ControlInputs seen;
    // At most 40 steps are intact, so asking for 60 must run into the damage; the loop stops at
    // the first sign of it.
    for (long s = 1; s <= 60 && !player.Damaged(); ++s) player.At(s, seen);
    EXPECT_TRUE(player.Damaged());
  }
}

Recording AFlight() {
  Recording r;
  r.version = "1.2.3";
  r.scene = "Level";
  r.mode = 2;
  r.level = 7;
  r.vehicle = 3;
  r.progress = {{"cash", 900}, {"rank", -1}, {"best.time.2.7", INT_MAX}};
  InputTape tape;
  for (long s = 1; s <= 600; ++s) tape.Record(s, Inputs(static_cast<int>(s % 50), 3, -7));
  r.inputs = tape.Bytes();
  r.buttons = {"Canvas/ObjectiveDialog/OkButton", "Canvas/CongratsDialog/OkButton"};
  r.presses = {{0, 0, true, {0, 0, -1}}, {0, 0, false, {0.1f, 0.2f, -0.97f}}, {412, 1, true, {}}};
  // The first value is above 2^53, so it comes back intact only if nothing narrows it to 32 bits
  // or passes it through a double.
  r.poses = {0x0123456789abcdefull, 42};
  r.rings = {120, 300, 450};
  r.videos = {333};
  r.crashStep = 0;
  r.finishStep = 590;
  r.steps = 600;
  r.outcome = RunOutcome::kCompleted;
  r.cash = 7300;
  // The length is given because the bytes begin with a zero, at which a plain C string would end.
  r.ghost = std::string("\0\1\2", 3);
  return r;
}

// Comparing field by field makes a failure point at what differs. A field added to Recording needs
// a line here and a value in AFlight, or the round trip does not cover it.
void ExpectSame(const Recording& a, const Recording& b) {
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.scene, b.scene);
  EXPECT_EQ(std::tie(a.mode, a.level, a.vehicle), std::tie(b.mode, b.level, b.vehicle));
  EXPECT_EQ(a.progress, b.progress);
  EXPECT_EQ(a.inputs, b.inputs);
  EXPECT_EQ(a.buttons, b.buttons);
  EXPECT_EQ(a.presses, b.presses);
  EXPECT_EQ(a.poses, b.poses);
  EXPECT_EQ(a.rings, b.rings);
  EXPECT_EQ(a.videos, b.videos);
  EXPECT_EQ(std::tie(a.crashStep, a.finishStep, a.steps),
            std::tie(b.crashStep, b.finishStep, b.steps));
  EXPECT_EQ(a.outcome, b.outcome);
  EXPECT_EQ(a.cash, b.cash);
  EXPECT_EQ(a.ghost, b.ghost);
}

TEST(Recording, ReadsBackWhatItWrote) {
  const Recording flight = AFlight();
  Recording back;
  std::string error;
  ASSERT_TRUE(Recording::Parse(flight.Serialize(), back, error)) << error;
  ExpectSame(flight, back);
}

// Any byte changed, any block cut short or grown is refused whole, never half read.
TEST(Recording, RefusesABlockChangedAnywhere) {
  const std::string good = AFlight().Serialize();
  Recording back;
  std::string error;
  for (size_t at = 0; at < good.size(); ++at) {
    std::string bad = good;
    // Flipping the lowest bit always changes the byte yet can leave it plausible: '3' becomes '2',
    // still a digit, so parsing the numbers alone would not notice.
    bad[at] ^= 0x01;
    EXPECT_FALSE(Recording::Parse(bad, back, error)) << "byte " << at;
  }
  EXPECT_FALSE(Recording::Parse(good.substr(0, good.size() - 1), back, error));
  EXPECT_FALSE(Recording::Parse(good + "x", back, error));
  EXPECT_FALSE(Recording::Parse("", back, error));
  EXPECT_EQ(error, "not a recorded flight");
}

TEST(Recording, NamesLevelsAsThePlayerAndTheStoreDo) {
  struct Case {
    const char* name;
    bool ok;
    int mode, level;
    const char* stored;
  };
  const Case cases[] = {
      {"classic1", true, 2, 1, "best.2.1"},
      {"classic15", true, 2, 15, "best.2.15"},
      {"challenge7", true, 3, 7, "best.3.7"},
      {"lesson6", true, 1, 6, "best.1.6"},
      {"shuttle", true, 0, 0, "best.shuttle"},
      {"classic16", false, 0, 0, ""},
      {"lesson7", false, 0, 0, ""},
      {"classic0", false, 0, 0, ""},
      {"classic01", false, 0, 0, ""},
      {"classic", false, 0, 0, ""},
      {"Classic1", false, 0, 0, ""},
      {"classic1x", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    int mode = -1, level = -1;
    EXPECT_EQ(ParseLevelName(c.name, mode, level), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(mode, c.mode) << c.name;
    EXPECT_EQ(level, c.level) << c.name;
    EXPECT_EQ(RecordingName("best", mode, level), c.stored);
  }
}

TEST(GhostTrack, FliesBackThroughItsPosesToTheCentimetre) {
  GhostTrack track;
  std::vector<std::pair<glm::vec3, glm::quat>> poses;
  for (int i = 0; i < 30; ++i) {
    const glm::quat turn = glm::angleAxis(0.2f * i, glm::normalize(glm::vec3(0.3f, 1.0f, 0.1f)));
    poses.emplace_back(glm::vec3(1000.0f - 37.1f * i, 20.5f + i, -5000.25f + 90.3f * i), turn);
    track.Add(poses.back().first, poses.back().second);
  }
  GhostTrack back;
  ASSERT_TRUE(back.Load(track.Bytes()));
  EXPECT_EQ(back.LastStep(), 1.0 + 29 * GhostTrack::kEverySteps);
  for (int i = 0; i < 30; ++i) {
    glm::vec3 at;
    glm::quat turn;
    back.PoseAt(1.0 + i * GhostTrack::kEverySteps, at, turn);
    EXPECT_LT(glm::length(at - poses[i].first), 0.01f) << i;
    // A quaternion and its negative are the same turn, hence the absolute value. A dot product of
    // 0.99999 allows about half a degree of error.
    EXPECT_GT(std::abs(glm::dot(turn, poses[i].second)), 0.99999f) << i;
  }
  glm::vec3 between;
  glm::quat turn;
  back.PoseAt(1.0 + 0.5 * GhostTrack::kEverySteps, between, turn);
  EXPECT_LT(glm::length(between - 0.5f * (poses[0].first + poses[1].first)), 0.01f);
  // A failed Load also drops the track loaded before, so `back` ends up empty and does not keep
  // its old poses.
  EXPECT_FALSE(back.Load(track.Bytes().substr(0, 5)));
  EXPECT_TRUE(back.Empty());
}

}  // namespace
