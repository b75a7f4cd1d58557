/*
 * Checks that SkyPalette puts its sky, fog and sun values on the scene's camera and light when its
 * level is switched on. The fixture leaves the level off, so a test can still change the palette;
 * SetActive(true) is the trigger, and the results are read straight after it without a frame.
 */
#include "presentation/sky_palette.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// A scene's camera and sun in daylight, and a level, still switched off, with a dusk palette.
struct DuskFixture {
  DuskFixture() {
    camera = &engine.CreateObject("Main Camera").AddComponent<tw::Camera>();
    sun = &engine.CreateObject("Sun").AddComponent<tw::DirectionalLight>();
    level = &engine.CreateObject("Level7");
    // Switched off before the palette is added, so the palette cannot act until the fields below
    // are filled in.
    level->SetActive(false);
    palette = &level->AddComponent<SkyPalette>();
    palette->camera = camera;
    palette->sun = sun;
    palette->skyColor = {0.9f, 0.6f, 0.4f, 1.0f};
    palette->fogStart = 350.0f;
    palette->fogEnd = 1800.0f;
    palette->sunColor = {1.0f, 0.7f, 0.45f, 1.0f};
    palette->sunIntensity = 0.75f;
    palette->ambient = 0.4f;
    palette->sunRotation = {12.0f, 70.0f, 0.0f};
  }
  tw::EngineHost engine;
  tw::Camera* camera;
  tw::DirectionalLight* sun;
  GameObject* level;
  SkyPalette* palette;
};

TEST(SkyPalette, TheSceneTakesItsLightWhenItsLevelIsSwitchedOn) {
  DuskFixture f;
  // Kept as a copy, since the camera's own colour is about to be overwritten.
  const glm::vec4 daylight = f.camera->skyColor;
  f.engine.Frame(1.0 / 60);
  EXPECT_EQ(f.camera->skyColor, daylight);  // the level is still off
  f.level->SetActive(true);
  EXPECT_EQ(f.camera->skyColor, f.palette->skyColor);
  EXPECT_EQ(f.camera->fogStart, 350.0f);
  EXPECT_EQ(f.camera->fogEnd, 1800.0f);
  EXPECT_EQ(f.sun->color, f.palette->sunColor);
  EXPECT_EQ(f.sun->intensity, 0.75f);
  EXPECT_EQ(f.sun->ambient, 0.4f);
  // Directions are compared instead of quaternions, whose sign may differ for the same rotation.
  const glm::vec3 light = f.sun->Object().GetTransform().Forward();
  const glm::vec3 wanted = tw::EulerDegrees({12.0f, 70.0f, 0.0f}) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::length(light - wanted), 0.0f, 1e-5f);
}

TEST(SkyPalette, WithoutACameraOrASunItReportsTheSceneData) {
  LogCapture log;
  DuskFixture f;
  f.palette->camera = nullptr;
  f.palette->sun = nullptr;
  f.level->SetActive(true);
  // Both lines are expected from one activation, so a missing camera must not keep the sun from
  // being checked.
  EXPECT_TRUE(log.Contains("data error: Level7: SkyPalette.camera is not set"));
  EXPECT_TRUE(log.Contains("data error: Level7: SkyPalette.sun is not set"));
}

}  // namespace
