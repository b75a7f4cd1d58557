#pragma once
// A beginner's reaction time: what was decided each physics step is done that many seconds
// later, the oldest first; nothing is done before the first decision comes due.

#include <cmath>
#include <cstddef>
#include <deque>

#include "platform/core/time.h"

template <class Decision>
class Reaction {
 public:
  explicit Reaction(double seconds)
      : late_(static_cast<size_t>(std::lround(seconds / tw::Time::kFixedDelta))) {}

  // This step's decision in; out, the one made `seconds` ago.
  Decision Next(const Decision& decided) {
    pending_.push_back(decided);
    if (pending_.size() <= late_) return Decision{};
    const Decision due = pending_.front();
    pending_.pop_front();
    return due;
  }
  void Clear() { pending_.clear(); }

 private:
  size_t late_;
  std::deque<Decision> pending_;  // decided, oldest first, not yet done
};
