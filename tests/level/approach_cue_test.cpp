#include "level/approach_cue.h"

#include <gtest/gtest.h>

#include "landing_fixture.h"
#include "platform/ui/ui.h"

namespace {

// The area's near end, coming in from -z, is at z = -30; the touchdown aimed at is 15 m in
// (z = -15), and the path rises 1 m in 20 before it, with 5 m of room.
TEST(ApproachCue, ShowsOnlyWhenInboundLinedUpAndAboveThePath) {
  const struct {
    const char* name;
    glm::vec3 at, velocity;
    bool shows;
  } cases[] = {
      {"on the path, 500 m out", {0, 25, -515}, {0, -2, 30}, false},
      {"high, 500 m out", {0, 70, -515}, {0, 0, 30}, true},
      {"high over the near end", {0, 30, -28}, {0, 0, 25}, true},
      {"low over the near end", {0, 4, -28}, {0, -1, 25}, false},
      {"high but flying away", {0, 70, -515}, {0, 0, -30}, false},
      {"high but well off to the side", {300, 70, -515}, {0, 0, 30}, false},
      {"high from the other end", {0, 70, 515}, {0, 0, -30}, true},
      {"high, too far out to matter", {0, 300, -2000}, {0, 0, 30}, false},
      {"past the middle, too late to mend", {0, 30, 5}, {0, 0, 25}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LandingFixture scene;
    auto& cue = scene.engine.CreateObject("TooHigh").AddComponent<tw::Text>();
    auto& approach = scene.engine.CreateObject("Guide").AddComponent<ApproachCue>();
    approach.cam = scene.camera;
    approach.cue = &cue;
    EXPECT_EQ(scene.ShowsAt(cue, c.at, c.velocity), c.shows);
  }
}

}  // namespace
