#include "traffic/chowk_signal_manager.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// One step of a cycle: the light of each head ('G', 'Y', 'R'; '-' for a head it leaves alone)
// and which delay it waits ('g' green, 'y' yellow, 'r' red).
struct Step {
  const char* lights;
  char wait;
};

constexpr Step kThreeWay[] = {
    {"GRR-", 'g'}, {"YYR-", 'y'}, {"RGR-", 'r'}, {"RYY-", 'y'}, {"RRG-", 'g'}, {"YRY-", 'y'},
};
constexpr Step kFourWay[] = {
    {"GRRR", 'g'}, {"YYRR", 'y'}, {"RGRR", 'r'}, {"RYYR", 'y'},
    {"RRGR", 'g'}, {"RRYY", 'y'}, {"RRRG", 'r'}, {"YRRY", 'y'},
};

}  // namespace

void ChowkSignalManager::Declare(tw::TypeBuilder<ChowkSignalManager>& t) {
  t.Field("signalChowkType", &ChowkSignalManager::signalChowkType, {3.0, 4.0})
      .Field("greenLightDelay", &ChowkSignalManager::greenLightDelay)
      .Field("YellowLightDelay", &ChowkSignalManager::YellowLightDelay)
      .Field("RedLightDelay", &ChowkSignalManager::RedLightDelay);
}

void ChowkSignalManager::Start() {
  StartRoutine(StartSignal());
}

tw::Routine ChowkSignalManager::StartSignal() {
  // Each step is timed from the end of the one before, so a cycle lasts exactly the sum of its
  // delays however the frames fall.
  double due = GetTime().time;
  for (;;) {
    const bool threeWay = signalChowkType == 3;
    const Step* steps = threeWay ? kThreeWay : kFourWay;
    const size_t count = threeWay ? std::size(kThreeWay) : std::size(kFourWay);
    for (size_t s = 0; s < count; ++s) {
      for (int head = 0; head < 4; ++head)
        if (steps[s].lights[head] != '-') Show(head, steps[s].lights[head]);
      due += Delay(steps[s].wait);
      co_await tw::WaitSeconds{due - GetTime().time};
      // Delays of 0 make a step last one frame; never let the plan run ahead of the clock.
      if (due < GetTime().time) due = GetTime().time;
    }
  }
}

double ChowkSignalManager::Delay(char wait) const {
  switch (wait) {
    case 'g':
      return greenLightDelay;
    case 'y':
      return YellowLightDelay;
    default:
      return RedLightDelay;
  }
}

void ChowkSignalManager::Show(int head, char light) {
  tw::GameObject* h = Object().Child(static_cast<size_t>(head));
  bool complete = h && h->ChildCount() >= 3;
  if (!complete) {
    tw::LogErrorOnce(reported_[head], "data error: " + Object().Path() + ": signal head " +
                                          std::to_string(head) +
                                          " is missing, or lacks its red, yellow and green lights "
                                          "as children 0 to 2");
    return;
  }
  h->Child(0)->SetActive(light == 'R');
  h->Child(1)->SetActive(light == 'Y');
  h->Child(2)->SetActive(light == 'G');
}
