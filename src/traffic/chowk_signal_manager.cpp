#include "traffic/chowk_signal_manager.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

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

const Step* Steps(bool threeWay) {
  return threeWay ? kThreeWay : kFourWay;
}

size_t StepCount(bool threeWay) {
  return threeWay ? std::size(kThreeWay) : std::size(kFourWay);
}

}  // namespace

void ChowkSignalManager::Declare(tw::TypeBuilder<ChowkSignalManager>& t) {
  t.Field("signalChowkType", &ChowkSignalManager::signalChowkType, {3.0, 4.0})
      .Field("greenLightDelay", &ChowkSignalManager::greenLightDelay)
      .Field("YellowLightDelay", &ChowkSignalManager::YellowLightDelay)
      .Field("RedLightDelay", &ChowkSignalManager::RedLightDelay);
}

void ChowkSignalManager::Start() {
  threeWay_ = signalChowkType == 3;
  ShowStep();
  due_ = Delay(Steps(threeWay_)[0].wait);
}

void ChowkSignalManager::FixedUpdate() {
  ++stepsRun_;
  // Each step is timed from the cycle's start, so a cycle lasts exactly the sum of its delays.
  const double now = static_cast<double>(stepsRun_) * tw::Time::kFixedDelta;
  if (now + 1e-9 < due_) return;
  if (++step_ == StepCount(threeWay_)) {
    step_ = 0;
    threeWay_ = signalChowkType == 3;
  }
  ShowStep();
  due_ += Delay(Steps(threeWay_)[step_].wait);
  // Delays of 0 make a step last one physics step; never let the plan run behind the clock.
  if (due_ < now) due_ = now;
}

void ChowkSignalManager::ShowStep() {
  const Step& step = Steps(threeWay_)[step_];
  for (int head = 0; head < 4; ++head)
    if (step.lights[head] != '-') Show(head, step.lights[head]);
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
