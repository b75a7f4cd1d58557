/*
 * Keeps one list of entries, each a suspended coroutine or a delayed call, and runs the due ones
 * in list order when Advance is called. A null owner marks an entry as finished; such entries stay
 * in place during a pass, so that indexes hold, and Compact drops them afterwards.
 */
#include "platform/core/routine.h"

#include <algorithm>

namespace tw {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.routine) e.routine.destroy();
}

void RoutineScheduler::Schedule(Entry& e, double now) {
  const auto& p = e.routine.promise();
  e.everyFrame = p.waitFrame;
  e.dueAt = now + p.waitSeconds;
  // Outside a pass the coming Advance is skipped: with pass_ at 5, a frame wait begun by Start
  // resumes in pass 7, while one begun during pass 5 resumes in pass 6.
  e.readyFrame = inPass_ ? pass_ + 1 : pass_ + 2;
}

void RoutineScheduler::Start(Behaviour& owner, Routine routine, double now) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  Entry e;
  e.owner = &owner;
  e.routine = h;
  Schedule(e, now);
  entries_.push_back(std::move(e));
}

void RoutineScheduler::Invoke(Behaviour& owner, std::function<void()> call, double seconds,
                              double now) {
  Entry e;
  e.owner = &owner;
  e.call = std::move(call);
  e.dueAt = now + seconds;
  entries_.push_back(std::move(e));
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.owner != &owner || !e.routine) continue;
    e.owner = nullptr;
    if (static_cast<int>(i) == running_) continue;  // destroyed once it yields
    e.routine.destroy();
    e.routine = {};
  }
  if (!inPass_) Compact();
}

void RoutineScheduler::Forget(const Behaviour& owner) {
  for (Entry& e : entries_)
    if (e.owner == &owner && !e.routine) {
      e.owner = nullptr;
      e.call = nullptr;
    }
  StopAll(owner);  // the routines, and the compaction
}

void RoutineScheduler::Resume(size_t index, double now) {
  running_ = static_cast<int>(index);
  Routine::Handle h = entries_[index].routine;
  h.resume();
  running_ = -1;
  Entry& e = entries_[index];  // the vector may have grown while the routine ran
  if (h.done() || !e.owner) {
    h.destroy();
    e.routine = {};
    e.owner = nullptr;
    return;
  }
  Schedule(e, now);
}

void RoutineScheduler::Advance(double now) {
  inPass_ = true;
  ++pass_;
  const size_t count = entries_.size();  // what starts during this pass waits for the next
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.owner) continue;
    // The small margin keeps rounding in the summed times from delaying a wait by a whole frame.
    bool due = e.everyFrame ? e.readyFrame <= pass_ : now >= e.dueAt - 1e-9;
    if (!due) continue;
    if (e.routine) {
      Resume(i, now);
    } else {
      // Moved out and marked finished first: the call may add entries, and a growing vector would
      // leave `e` dangling.
      auto call = std::move(e.call);
      e.owner = nullptr;
      call();
    }
  }
  inPass_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.owner == nullptr; });
}

size_t RoutineScheduler::Count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.owner; });
}

}  // namespace tw
