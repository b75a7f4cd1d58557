#include "level/brake_cue.h"

#include <gtest/gtest.h>

#include "landing_fixture.h"
#include "platform/ui/ui.h"

namespace {

class BrakeCueTest : public ::testing::Test, protected LandingFixture {
 protected:
  void SetUp() override {
    tw::GameObject& guide = engine.CreateObject("Guide");
    label = &engine.CreateObject("AirBrakeLabel").AddComponent<tw::Text>();
    label->text = "Air brake";
    cue = &engine.CreateObject("BrakeNow", &guide).AddComponent<tw::Text>();
    auto& brake = guide.AddComponent<BrakeCue>();
    brake.cam = camera;
    brake.cue = cue;
    brake.airBrakeLabel = label;
  }
  bool ShowsAt(glm::vec3 at, glm::vec3 velocity) {
    return LandingFixture::ShowsAt(*cue, at, velocity);
  }
  tw::Text *cue = nullptr, *label = nullptr;
};

TEST_F(BrakeCueTest, ShowsRollingInsideOrIntoTheAreaOnly) {
  const struct {
    const char* name;
    glm::vec3 at, velocity;
    bool shows;
  } cases[] = {
      {"rolling inside", {0, 0, 10}, {0, 0, 17}, true},
      {"rolling backwards inside", {5, 0, -20}, {0, 0, -5}, true},
      {"stopped inside: the area is done", {0, 0, 0}, {0, 0, 0.5f}, false},
      {"1 s short of it, rolling in", {0, 0, -30 - 17}, {0, 0, 17}, true},
      {"2 s short of it", {0, 0, -30 - 34}, {0, 0, 17}, false},
      {"just past it, rolling away", {0, 0, 35}, {0, 0, 17}, false},
      {"beside it", {20, 0, 0}, {0, 0, 17}, false},
      {"low over it, wheels up", {0, 8, 0}, {0, 0, 30}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShowsAt(c.at, c.velocity), c.shows);
  }
}

// The words name the air brake as the player plays: the key, the gamepad's button, or the
// on-screen button when neither is in use.
TEST_F(BrakeCueTest, NamesTheAirBrakeAsThePlayerPlays) {
  const struct {
    const char* control;
    const char* words;
  } cases[] = {
      {"Space", "Brake now: hold Space"},
      {"A", "Brake now: hold A"},
      {"", "Brake now: hold the Air brake button"},
  };
  for (const auto& c : cases) {
    engine.Input().SetControlName(tw::Action::AirBrake, c.control);
    ASSERT_TRUE(ShowsAt({0, 0, 0}, {0, 0, 17}));
    EXPECT_EQ(cue->text, c.words);
  }
}

}  // namespace
