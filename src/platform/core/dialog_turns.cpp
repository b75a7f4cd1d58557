/*
 * Keeps the open dialogs in the order they opened and works out from that list, on each question,
 * which one shows and whether a scene load must wait.
 */
#include "platform/core/dialog_turns.h"

#include <algorithm>

namespace tw {

void DialogTurns::Open(const GameObject& dialog, bool onTop) {
  // Reopening drops the old turn first, so a dialog has at most one turn, joins at the back and
  // loses its answered mark.
  Close(dialog);
  open_.push_back({&dialog, onTop});
}

void DialogTurns::Close(const GameObject& dialog) {
  std::erase_if(open_, [&](const Turn& t) { return t.dialog == &dialog; });
}

const GameObject* DialogTurns::Front() const {
  const Turn* front = nullptr;
  for (const Turn& t : open_) {
    if (t.answered) continue;
    if (t.onTop)
      front = &t;  // the latest opened on top covers everything
    else if (!front)
      front = &t;  // else the first to open
  }
  return front ? front->dialog : nullptr;
}

bool DialogTurns::Waiting(const GameObject& dialog) const {
  return Front() != &dialog &&
         std::ranges::any_of(open_, [&](const Turn& t) { return t.dialog == &dialog; });
}

void DialogTurns::AnsweredByLeaving(const GameObject& dialog) {
  for (Turn& t : open_)
    if (t.dialog == &dialog) t.answered = true;
}

bool DialogTurns::HoldsLoad() const {
  bool behindAnAnswer = false;
  // Order matters: with A answered and B opened after it, B holds the load; had B opened first, it
  // would not.
  for (const Turn& t : open_) {
    if (behindAnAnswer && !t.answered && !t.onTop) return true;
    behindAnAnswer = behindAnAnswer || t.answered;
  }
  return false;
}

void DialogTurns::ForgetAnswers() {
  for (Turn& t : open_) t.answered = false;
}

}  // namespace tw
