#pragma once
// A pilot for tests and the demo: it plays a level as a player would. Between frames it answers
// the set-up and result dialogs by pressing their buttons; every physics step it reads the
// aircraft and the next goal and works the same inputs a player has: the device's tilt, the
// throttle slider, the yaw buttons and the air brake.

#include <memory>
#include <string>

#include "autopilot/flight_director.h"
#include "autopilot/novice_pilot.h"
#include "autopilot/shuttle_driver.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tw {
class Button;
class Engine;
class GameObject;
class RigidBody;
class Slider;
class WheelCollider;
}  // namespace tw
class AeroplaneController;
class AeroplaneUserControl4Axis;
class BusUserControl;
class FlightRecorder;

enum class LevelOutcome { None, Completed, Failed, TimedOut };

class Autopilot : public tw::Behaviour {
 public:
  // On: flies from the next frame on. Off: lets go of every button and lays the device flat.
  void SetFlying(bool on);
  bool Flying() const { return flying_; }
  // After a result the demo goes on to the next level, or tries a failed one again.
  bool demo = false;
  // From now on it flies like a beginner at the keyboard (novice_pilot.h), the same way for the
  // same seed.
  void FlyAsNovice(unsigned seed) { novice_ = std::make_unique<NovicePilot>(seed); }

  // The result dialog showing in the current scene, if any.
  LevelOutcome Outcome() const { return outcome_; }
  // What went wrong on the way, for a try that did not complete (flight_recorder.h); empty
  // without an aircraft.
  std::string Account() const;

  void Update() override;
  void FixedUpdate() override;

 private:
  // The dialogs a player answers, in the order they are looked at, then the three results.
  enum Dialog {
    kObjective,
    kSteering,
    kCalibration,
    kClassicUnlocked,
    kCongrats,
    kCrashed,
    kRateUs,
    kLevelComplete,
    kLevelFail,
    kTimeUp,
    kShiftComplete,
    kDialogCount
  };
  struct Panel {
    tw::Ref<tw::GameObject> level;
    tw::Ref<tw::GameObject> aircraft;
    AeroplaneController* model = nullptr;
    AeroplaneUserControl4Axis* input = nullptr;
    FlightRecorder* recorder = nullptr;
    tw::RigidBody* body = nullptr;
    tw::WheelCollider* wheels[4] = {};
    tw::Ref<tw::Slider> throttle;
    tw::Ref<tw::Button> yawLeft, yawRight, airBrake;
    tw::Ref<tw::GameObject> dialogs[kDialogCount];
    tw::Ref<tw::Button> answers[kDialogCount];  // the button a player picks in each
    // The airport shuttle instead of an aircraft.
    tw::Ref<tw::GameObject> bus;
    BusUserControl* busInput = nullptr;
  };

  void Bind();
  bool Bound() const;
  void BindBus(tw::GameObject& bus);
  void BindPanel();
  void Drive();
  bool Open(Dialog d) const;   // active, whether or not its turn has come
  bool Shown(Dialog d) const;  // on screen
  void AnswerDialogs();
  void Press(tw::Button& button);
  FlightState ReadState() const;
  const FlightGoal& CurrentGoal();  // the next goal of the level being flown
  void Apply(const StickCommand& c);
  void ApplyHands(const glm::vec3& tilt, const StickCommand& c);
  void Hold(tw::Ref<tw::Button>& button, bool& held, bool want);
  void LetGo();

  Panel panel_;
  FlightDirector director_;
  ShuttleDriver driver_;
  std::unique_ptr<NovicePilot> novice_;
  tw::Ref<const tw::GameObject> goalObject_;  // what goal_ was worked out for
  FlightGoal goal_;
  tw::Ref<tw::Button> pressed_;  // released on the next frame, as a finger lifts
  int wait_ = 0;                 // frames before the next dialog is answered
  bool flying_ = true;
  bool yawLeftHeld_ = false, yawRightHeld_ = false, airBrakeHeld_ = false;
  LevelOutcome outcome_ = LevelOutcome::None;
};

// The autopilot that survives scene loads, made on first use.
Autopilot& EnsureAutopilot(tw::Engine& engine);
Autopilot* FindAutopilot(const tw::Engine& engine);
