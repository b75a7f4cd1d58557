#pragma once
// Timed routines (C++20 coroutines) and delayed calls, in scaled game time.
//
//   Routine Blink(Ref<GameObject> light) {
//     co_await WaitSeconds{0.5};
//     if (light) light->SetActive(false);
//   }
//   StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait. A wait of S seconds started at game time T
// resumes on the first frame whose game time reaches T + S, after that frame's Update, so waits
// stand still while the time scale is 0. Routines end when they return, when their behaviour's
// StopAllRoutines is called, or when its object is destroyed.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace tw {

class Behaviour;

class Routine {
 public:
  struct promise_type {
    double waitSeconds = 0.0;
    bool waitFrame = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitSeconds = seconds;
    h.promise().waitFrame = false;
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFrame = true; }
  void await_resume() const noexcept {}
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  void Start(Behaviour& owner, Routine routine, double now);
  void Invoke(Behaviour& owner, std::function<void()> call, double seconds, double now);
  void StopAll(const Behaviour& owner);  // routines only; delayed calls keep their time
  void Forget(const Behaviour& owner);   // routines and delayed calls: the owner is going away
  // Resumes every routine and delayed call that is due at game time `now`.
  void Advance(double now);
  size_t Count() const;

 private:
  struct Entry {
    Behaviour* owner = nullptr;  // null once stopped; the entry is dropped after the pass
    Routine::Handle routine;     // or, for a delayed call:
    std::function<void()> call;
    double dueAt = 0.0;
    bool everyFrame = false;
    long readyFrame = 0;  // a frame wait resumes on a later Advance than the one it began in
  };
  void Schedule(Entry& e, double now);
  void Resume(size_t index, double now);
  void Compact();

  std::vector<Entry> entries_;
  long pass_ = 0;
  int running_ = -1;  // index of the routine being resumed; its frame is destroyed after it yields
  bool inPass_ = false;
};

}  // namespace tw
