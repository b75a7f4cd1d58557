#pragma once
// What every stand-in ad object shares: its network, kind and state, a load that answers some
// time later, and events that reach the game between frames, never inside the call that caused
// them. An object whose engine is gone, or that was disposed, does nothing when called.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ads/ad_types.h"

namespace tw {

class AdNetworks;

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  AdObject(std::weak_ptr<AdNetworks> hub, AdNetwork network, AdKind kind, std::string unit);
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdState State() const { return state_; }
  AdNetwork Network() const { return network_; }
  AdKind Kind() const { return kind_; }
  const std::string& Unit() const { return unit_; }
  // An object the game replaces: disposed now, or, while it is on screen, once it has left it
  // (its own close events still arrive, nothing after them).
  void Retire();

 protected:
  // The hub while the object may still act: its engine lives and it is not disposed.
  AdNetworks* Hub() const;
  // Writes "Class.Call(args)" to the hub's record (also for a disposed object).
  void Record(const std::string& call) const;
  bool RecordAnswer(const std::string& question, bool answer) const;
  // Starts loading; `answer(filled, error)` runs when the answer is due, if still loading.
  void StartLoad(std::function<void(bool filled, const std::string& error)> answer);
  // Puts the object on the full screen; `closed(finished)` runs when it goes. False when the
  // screen is taken or the network's cap holds it back.
  bool ShowFullScreen(std::function<void(bool finished)> closed);
  // Runs `event` between frames, unless the object is disposed by then.
  void Post(std::function<void()> event);
  void Dispose();  // for good; takes the ad off the screen
  void SetState(AdState state) { state_ = state; }
  virtual void ClearHandlers() = 0;
  std::string className_;

 private:
  std::weak_ptr<AdNetworks> hub_;
  AdNetwork network_;
  AdKind kind_;
  std::string unit_;
  AdState state_ = AdState::Closed;
  bool retireWhenClosed_ = false;
};

// An ad an SDK keeps inside itself (AppLovin's, Chartboost's, Vexel Ads' placements): the game
// asks the SDK about it and hears of it through the SDK's own events.
class HeldAd : public AdObject {
 public:
  HeldAd(std::weak_ptr<AdNetworks> hub, AdNetwork network, AdKind kind, std::string unit)
      : AdObject(std::move(hub), network, kind, std::move(unit)) {}
  using AdObject::ShowFullScreen;
  using AdObject::StartLoad;
  bool Ready() const { return State() == AdState::Loaded; }
  bool Busy() const { return State() == AdState::Loading || State() == AdState::Showing; }
  void Forget() { Dispose(); }

 private:
  void ClearHandlers() override {}
};

// Runs a handler the game may have left unset. A copy runs: the handler may dispose its own ad,
// which drops the original.
template <class F, class... Args>
void Fire(const F& handler, Args&&... args) {
  if (!handler) return;
  F running = handler;
  running(std::forward<Args>(args)...);
}

}  // namespace tw
