#pragma once
// Device input as the game reads it: the Back key, the accelerometer, which of the player's
// actions (action_bindings.h) are held and what they are called on the player's device. The
// window (or the headless driver) feeds it between frames.

#include <algorithm>
#include <array>
#include <bitset>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/actions.h"

namespace tw {

class DeviceInput {
 public:
  // True during the one frame in which the Back key went down.
  bool BackKeyDown() const { return backDown_; }
  // In units of standard gravity, device axes; a device lying flat and face up reads (0, 0, -1).
  const glm::vec3& Acceleration() const {
    return heldAcceleration_ ? *heldAcceleration_ : acceleration_;
  }

  bool ActionHeld(Action action) const { return held_[static_cast<size_t>(action)]; }
  bool AnyActionHeld() const { return held_.any(); }
  // How far the action is pushed, 0 to 1: 1 for a key or a button, a trigger's travel.
  float ActionAmount(Action action) const { return amount_[static_cast<size_t>(action)]; }
  // What the player presses for `action` on what they last played with, as the window's table of
  // bindings names it: "Space" at the keyboard, "A" on a gamepad. Empty while they play on the
  // screen (touch; a desktop's mouse leaves the keys named, as the keyboard beside it flies),
  // and with no window: then the on-screen control is the one.
  const std::string& ControlName(Action action) const {
    return controlNames_[static_cast<size_t>(action)];
  }
  // The same for the tilt, which is no action: the whole of it ("the arrow keys") and the pull
  // back that lifts the nose ("Down").
  const std::string& TiltName() const { return tiltName_; }
  const std::string& PullUpName() const { return pullUpName_; }
  // `words` with each {NAME} named as the player's device calls it: an action's name
  // ({throttleUp}, {airBrake}, {help}...), {tilt} or {pullUp}. Empty when one of them has no name
  // there (the player is on the screen, or there is no window, or NAME is no control): the caller
  // then says it with the on-screen controls.
  std::string Describe(std::string_view words) const;
  // Changes whenever a name does: a text described once need only be described again then.
  unsigned NamesVersion() const { return namesVersion_; }

  void PressBack() { backDown_ = true; }
  void SetActionHeld(Action action, bool held) { SetActionAmount(action, held ? 1.0f : 0.0f); }
  void SetActionAmount(Action action, float amount) {
    const auto i = static_cast<size_t>(action);
    amount_[i] = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;  // a NaN is not held
    held_[i] = amount_[i] > 0.0f;
  }
  void SetControlName(Action action, std::string name) {
    Rename(controlNames_[static_cast<size_t>(action)], std::move(name));
  }
  void SetTiltNames(std::string tilt, std::string pullUp) {
    Rename(tiltName_, std::move(tilt));
    Rename(pullUpName_, std::move(pullUp));
  }
  void SetAcceleration(const glm::vec3& g) { acceleration_ = g; }
  // A reading from outside the player's hands (a play script's tilt, the autopilot) wins over the
  // device's own until it is let go, so a script flies the same in a window as headless.
  void HoldAcceleration(const glm::vec3& g) { heldAcceleration_ = g; }
  void ReleaseAcceleration() { heldAcceleration_.reset(); }
  const std::optional<glm::vec3>& HeldAcceleration() const { return heldAcceleration_; }
  void EndFrame() { backDown_ = false; }

 private:
  void Rename(std::string& name, std::string to) {
    if (name == to) return;
    name = std::move(to);
    ++namesVersion_;
  }

  bool backDown_ = false;
  glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
  std::optional<glm::vec3> heldAcceleration_;
  std::bitset<kActionCount> held_;
  std::array<float, kActionCount> amount_{};
  std::array<std::string, kActionCount> controlNames_;
  std::string tiltName_, pullUpName_;
  unsigned namesVersion_ = 0;
};

}  // namespace tw
