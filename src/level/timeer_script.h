#pragma once
// The Challenge countdown: the time allowed for the level, counted down in game time once the
// player has finished the control set-up, shown as minutes and seconds; when it runs out the
// level ends as timed out.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/type_registry.h"

// A clock reading as the countdown and the Challenge flight time show it: "0", the minutes, then
// the seconds to two digits, so 12 minutes read "012 : ..".
std::string ClockText(int minutes, int seconds);

class TimeerScript : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<TimeerScript>& t);

  int min = 0;       // whole minutes left
  float sec = 0.0f;  // seconds left within the current minute

  tw::Ref<tw::GameObject> time;      // the display, a Text
  tw::Ref<tw::GameObject> controls;  // the flight control panel, hidden at time up
  std::vector<int> levelMin;         // entry L - 1 for level L
  std::vector<float> levelSec;

  // Minutes and seconds allowed for `levelno`, or nothing (a data error) when the lists lack it.
  std::optional<std::pair<int, float>> Allowance(int levelno) const;
  bool TimedOut() const { return timedOut_; }
  // Raised once, when the time runs out (after the controls are hidden).
  tw::Event timeUp;

  void Start() override;
  void Update() override;

 private:
  void Count(double seconds);
  void ShowTime();
  void RunOut();

  double left_ = 0.0;  // seconds of play left
  bool armed_ = false;
  bool timedOut_ = false;
};
