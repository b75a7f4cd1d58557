#pragma once
// The shuttle's signal monitor: two rays ahead of the vehicle report in the debug log what the
// junction ahead shows ("stop now" and then "ruk jao", "ready to go" or "gooooooooo") and whether
// the vehicle crossed a stop line on red ("gameover" or "gameover not"), once per approach. It
// changes nothing in the game but the count of red lights run, which the shift's result shows.
// "chalta reh" marks the moment the way ahead is clear again.

#include "platform/core/type_registry.h"
#include "platform/physics/physics_world.h"

class checkSignalForPlayer : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<checkSignalForPlayer>& t);

  float distance = 0.0f;   // the look-ahead ray
  float distance1 = 0.0f;  // the stop-line ray

  void Update() override;

  int RedLightsRun() const { return redLightsRun_; }  // stop lines crossed on red ("gameover")
  // The stop line the look-ahead ray meets this frame, or null.
  const tw::GameObject* StopLineAhead() const { return lineAhead_.get(); }

 private:
  bool Cast(float length);
  void LookAhead();
  void StopLine();

  tw::RayHit hit;
  bool detctSignal = false;
  bool detctSignal1 = false;
  tw::Ref<tw::GameObject> lineAhead_;
  bool wayClear_ = false;  // "chalta reh" has been written since something was last ahead
  int redLightsRun_ = 0;
};

// Whether the light `index` (0 red, 1 yellow, 2 green) of the stop line's signal head shows.
bool HeadShows(const tw::GameObject& stopLine, int index);
