#pragma once
// Sets a level up when its scene starts: freezes game time, switches on the chosen level, shows
// the objective of the mode or Training lesson and counts the checkpoints; afterwards switches on
// the next checkpoint whenever one has been passed.
//
// The object carrying it is the level container: child n-1 is level n. Child 0 of a level is its
// checkpoint container, whose first remaining child is always the current checkpoint.

#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

namespace tw {
class Prefs;
}

class LevelManager : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<LevelManager>& t);

  static int TotalRings;          // checkpoints to pass in the current level
  static int currentlevelNumber;  // the level set up in this scene

  tw::Ref<tw::Text> cointext;
  tw::Ref<tw::GameObject> objectivedialoge;
  tw::Ref<tw::Text> ObjText;
  tw::Ref<tw::GameObject> TrainingThings;  // child 0 the hint panel, children 1 and 2 more hints
  tw::Ref<tw::GameObject> TotaclCheckPointsBack;
  tw::Ref<tw::Slider> gearLever;

  void TrainingHandleCick(tw::GameObject* obj);

  tw::GameObject* CheckPointsContainer() const { return CheckPoints.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void nextCheckPoint();
  tw::Routine disable(tw::Ref<tw::GameObject> temp);
  tw::Routine disable2(tw::Ref<tw::GameObject> temp);

  // The stored "levelno", or level 1 (stored in its place) when it names no level here.
  int LevelToFly(tw::Prefs& prefs) const;
  void SetUpTraining(int lesson, tw::GameObject* level);
  void SetObjective(const char* text);
  void ShowHint(int index);  // child `index` of the hint panel
  void CountAllCheckPoints(tw::GameObject* level);

  tw::Ref<tw::GameObject> CheckPoints;
  tw::Event::Token subscription_ = 0;
};
