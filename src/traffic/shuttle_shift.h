#pragma once
// The shuttle's shift: it starts frozen behind the objective dialog and types the objective. The
// HUD's goal marker takes its goals from here: the first bay with passengers still waiting, and
// once every bay has boarded and the last boarding has let the bus go, the terminal exit. Driving
// into the exit ends the shift (with no exit in the scene, the last boarding does): the "Shift
// complete" dialog shows the passengers carried, the time the shift took, the red lights run and
// the cash earned in this scene, and the best shift so far, kept in the store ("shuttle.best.*":
// fewest red lights, then the quickest); the driving controls go and the game freezes behind the
// dialog 3 s later.

#include <string>
#include <vector>

#include "level/goal_source.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class TextTyping;
class checkSignalForPlayer;

class ShuttleShift : public tw::Behaviour, public GoalSource {
 public:
  static void Declare(tw::TypeBuilder<ShuttleShift>& t);

  static constexpr double kFreezeAfterSeconds = 3.0;

  std::vector<tw::Ref<tw::GameObject>> bays;  // each with its "passenger" group and "Floor"
  tw::Ref<tw::GameObject> exit;               // a Mesh: the area to drive into at the end
  tw::Ref<tw::GameObject> bus;
  tw::Ref<checkSignalForPlayer> signals;  // the bus's signal monitor, which counts red lights
  tw::Ref<tw::GameObject> resultDialog;
  tw::Ref<tw::Text> cashEarned;
  tw::Ref<tw::Text> passengersText;
  tw::Ref<tw::Text> timeText;
  tw::Ref<tw::Text> redLightsText;
  tw::Ref<tw::Text> bestText;
  tw::Ref<tw::Text> cashtext;  // the stored cash, shown from the start
  tw::Ref<tw::GameObject> controls;
  tw::Ref<TextTyping> objective;
  std::string objectiveText;

  bool Complete() const { return complete_; }

  GoalSighting Sight(const tw::Engine& engine, const tw::Transform& from) override;

  void Start() override;
  void FixedUpdate() override;

 private:
  bool AllBoarded() const;
  bool BusAtExit() const;
  void Finish();
  int PassengersCarried() const;
  void ShowBest(int seconds, int redLights);

  int cashAtStart_ = 0;
  long stepsAtStart_ = 0;  // the physics steps run when the shift began
  bool complete_ = false;
};

// Whether every passenger waiting at `bay` has boarded (or it never had any).
bool BayBoarded(const tw::GameObject& bay);

// "2:05" for 125 seconds.
std::string MinutesAndSeconds(int seconds);
