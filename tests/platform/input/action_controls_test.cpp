#include "platform/input/action_controls.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/focus.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "press_counter.h"
#include "test_support.h"

namespace {

using tw::Action;
using tw::GameObject;

TEST(ActionButton, PressesWhileTheActionIsHeldAndReleasesWhenLetGo) {
  CounterType();
  tw::EngineHost engine;
  GameObject& yaw = engine.CreateObject("YawLeft");
  PressCounter& counter = yaw.AddComponent<PressCounter>();
  auto& button = yaw.AddComponent<tw::Button>();
  button.press = {Bind(yaw, "Down")};
  button.release = {Bind(yaw, "Up")};
  yaw.AddComponent<tw::ActionButton>().action = "yawLeft";
  engine.GetTime().timeScale = 0.0;  // works while the game is frozen too

  engine.Frame(1.0 / 60);
  EXPECT_EQ(counter.downs, 0);
  engine.Input().SetActionHeld(Action::YawLeft, true);
  for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(counter.downs, 1);  // once, not every frame it is held
  EXPECT_EQ(counter.ups, 0);
  engine.Input().SetActionHeld(Action::YawRight, true);  // another action changes nothing
  engine.Input().SetActionHeld(Action::YawLeft, false);
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(counter.downs, 1);
  EXPECT_EQ(counter.ups, 1);
}

TEST(ActionSlider, MovesAtItsRateInRealTimeAndStopsAtTheEnds) {
  tw::EngineHost engine;
  GameObject& lever = engine.CreateObject("Throttle");
  auto& slider = lever.AddComponent<tw::Slider>();
  auto& drive = lever.AddComponent<tw::ActionSlider>();
  drive.up = "throttleUp";
  drive.down = "throttleDown";
  drive.rate = 0.5f;
  engine.GetTime().timeScale = 0.0;

  engine.Input().SetActionHeld(Action::ThrottleUp, true);
  RunSeconds(engine, 1.0);
  EXPECT_NEAR(slider.Value(), 0.5f, 0.02f);
  RunSeconds(engine, 2.0);
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  engine.Input().SetActionHeld(Action::ThrottleDown, true);  // both held: they cancel
  RunSeconds(engine, 0.5);
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  engine.Input().SetActionHeld(Action::ThrottleUp, false);
  RunSeconds(engine, 0.5);
  EXPECT_NEAR(slider.Value(), 0.75f, 0.02f);
}

// The HUD's throttle lever: -1 to 1, hold in the middle, on a spring.
struct ThrottleLever {
  ThrottleLever() {
    slider.minValue = -1.0f;
    drive.up = "throttleUp";
    drive.down = "throttleDown";
    drive.rate = 4.0f;
    drive.springBack = true;
  }
  tw::EngineHost engine;
  GameObject& lever = engine.CreateObject("Throttle");
  tw::Slider& slider = lever.AddComponent<tw::Slider>();
  tw::ActionSlider& drive = lever.AddComponent<tw::ActionSlider>();
};

// Keys push it at its rate and it springs back to its rest (hold) when let go, but a value the
// game set (a lesson opens the throttle) stays until a key is used.
TEST(ActionSlider, SpringsBackToRestOnlyWhenItsKeysAreLetGo) {
  ThrottleLever t;
  tw::EngineHost& engine = t.engine;
  tw::Slider& slider = t.slider;

  slider.SetValue(1.0f);
  RunSeconds(engine, 1.0);
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);  // no key touched yet

  engine.Input().SetActionHeld(Action::ThrottleDown, true);
  RunSeconds(engine, 1.0);
  EXPECT_FLOAT_EQ(slider.Value(), -1.0f);
  engine.Input().SetActionHeld(Action::ThrottleUp, true);  // both held: still held, no spring
  RunSeconds(engine, 0.2);
  EXPECT_FLOAT_EQ(slider.Value(), -1.0f);
  engine.Input().SetActionHeld(Action::ThrottleDown, false);
  engine.Input().SetActionHeld(Action::ThrottleUp, false);
  engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(slider.Value(), 0.0f);

  slider.SetValue(0.5f);  // a finger drag
  RunSeconds(engine, 0.5);
  EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
}

// A trigger works the throttle lever as far as it is pressed: the lever goes to that share of its
// travel from hold (at its rate, and back when the trigger eases), and to hold when let go.
TEST(ActionSlider, ATriggerPushesTheLeverAsFarAsItIsPressed) {
  ThrottleLever t;
  struct Step {
    Action action;
    float amount;
    float lever;
  };
  const Step steps[] = {
      {Action::ThrottleUp, 0.5f, 0.5f},    {Action::ThrottleUp, 0.2f, 0.2f},
      {Action::ThrottleUp, 0.0f, 0.0f},    {Action::ThrottleDown, 0.25f, -0.25f},
      {Action::ThrottleDown, 1.0f, -1.0f}, {Action::ThrottleDown, 0.0f, 0.0f},
  };
  for (const Step& s : steps) {
    t.engine.Input().SetActionAmount(s.action, s.amount);
    RunSeconds(t.engine, 1.0);
    EXPECT_NEAR(t.slider.Value(), s.lever, 1e-4f) << tw::ActionName(s.action) << " " << s.amount;
  }
}

TEST(ActionControls, ReportAnActionNameThatIsNoAction) {
  LogCapture log;
  tw::EngineHost engine;
  // Fields are set before OnCreate when scene data builds the object; here a dormant root does it.
  GameObject& root = engine.StageRoot("Staged");
  auto& button = root.AddComponent<tw::ActionButton>();
  button.action = "yawSideways";
  engine.CommitStaged();
  EXPECT_TRUE(log.Contains("Staged: ActionButton.action \"yawSideways\" is not an action"));
}

TEST(ApplicationFocus, ReachesRunningBehavioursOnly) {
  tw::EngineHost engine;
  PressCounter& running = engine.CreateObject("Running").AddComponent<PressCounter>();
  GameObject& hidden = engine.CreateObject("Hidden");
  PressCounter& inactive = hidden.AddComponent<PressCounter>();
  hidden.SetActive(false);
  PressCounter& disabled = engine.CreateObject("Disabled").AddComponent<PressCounter>();
  disabled.SetEnabled(false);

  tw::SendApplicationFocus(engine, false);
  tw::SendApplicationFocus(engine, true);
  EXPECT_EQ(running.focus, (std::vector<bool>{false, true}));
  EXPECT_TRUE(inactive.focus.empty());
  EXPECT_TRUE(disabled.focus.empty());
}

}  // namespace
