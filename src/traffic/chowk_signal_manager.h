#pragma once
// A junction's lights. Its children are the signal heads (red, yellow and green lights as
// children 0 to 2); one approach at a time has green, and each change passes through a yellow
// step on both the head giving up green and the one taking it. Heads 0 and 2 hold green for
// `greenLightDelay`, heads 1 and 3 for `RedLightDelay`. `signalChowkType` 3 cycles three heads,
// any other value four; it is read at the start of each cycle.

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

class ChowkSignalManager : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ChowkSignalManager>& t);

  int signalChowkType = 3;
  float greenLightDelay = 0.0f;
  float YellowLightDelay = 0.0f;
  float RedLightDelay = 0.0f;

  void Start() override;

 private:
  tw::Routine StartSignal();
  void Show(int head, char light);
  double Delay(char wait) const;

  bool reported_[4] = {};
};
