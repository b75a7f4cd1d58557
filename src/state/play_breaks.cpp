/*
 * Holds one answerer at a time, the latest to call Answer replacing the one before; with none set,
 * Now reports a break.
 */
#include "state/play_breaks.h"

#include <utility>

const void* PlayBreaks::owner_ = nullptr;
std::function<bool()> PlayBreaks::atBreak_;

void PlayBreaks::Answer(const void* owner, std::function<bool()> atBreak) {
  owner_ = owner;
  atBreak_ = std::move(atBreak);
}

void PlayBreaks::Withdraw(const void* owner) {
  if (owner != owner_) return;  // a newer level's panel answers already
  owner_ = nullptr;
  atBreak_ = nullptr;
}

bool PlayBreaks::Now() {
  return !atBreak_ || atBreak_();
}
