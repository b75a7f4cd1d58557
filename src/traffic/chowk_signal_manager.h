#pragma once
// A junction's lights. Its children are the signal heads (red, yellow and green lights as
// children 0 to 2); one approach at a time has green, and each change passes through a yellow
// step on both the head giving up green and the one taking it. Heads 0 and 2 hold green for
// `greenLightDelay`, heads 1 and 3 for `RedLightDelay`. `signalChowkType` 3 cycles three heads,
// any other value four; it is read at the start of each cycle.
//
// The cycle counts physics steps: every step of it starts at the same physics step at any frame
// rate, so the cars that stop at red, and a replayed shift, see the lights change where they
// did. A step of 0 s lasts one physics step.

#include "platform/core/type_registry.h"

class ChowkSignalManager : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ChowkSignalManager>& t);

  int signalChowkType = 3;
  float greenLightDelay = 0.0f;
  float YellowLightDelay = 0.0f;
  float RedLightDelay = 0.0f;

  void Start() override;
  void FixedUpdate() override;

 private:
  void ShowStep();
  void Show(int head, char light);
  double Delay(char wait) const;

  bool threeWay_ = true;  // this cycle's kind, read as it begins
  size_t step_ = 0;       // the step of the cycle showing
  long stepsRun_ = 0;     // physics steps since the cycle began
  double due_ = 0.0;      // seconds from then to the end of the step showing
  bool reported_[4] = {};
};
