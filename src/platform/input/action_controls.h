#pragma once
// Lets a held action work an on-screen control, so keys and gamepads reach the same bindings
// as a finger. Scene data attaches these next to the control:
//   {"type": "ActionButton", "action": "yawLeft"}         on an object with a Button
//   {"type": "ActionSlider", "up": "throttleUp", "down": "throttleDown", "rate": 0.5}
//                                                         on an object with a Slider
// A spring-loaded lever ("springBack": true) goes back to `rest` when its keys are let go: the
// throttle is a rate whose rest is 0 (hold), which keys could not find by feel. Only the letting
// go moves it, so a value set by the game or a finger stays until a key is used. A gamepad
// trigger pushes it part of the way, as far as it is pressed.
// Action names are those of actions.h ("throttleUp", "airBrake", "pause", ...).

#include <optional>
#include <string>

#include "platform/core/actions.h"
#include "platform/core/type_registry.h"

namespace tw {

// Presses its Button when the action goes down and releases it when the action is let go.
class ActionButton : public Behaviour {
 public:
  static void Declare(TypeBuilder<ActionButton>& t);
  std::string action;

  void Update() override;
  void OnDisable() override { pressed_ = false; }

 private:
  void OnCreate() override;  // reports a bad action name once
  bool pressed_ = false;
};

// Moves its Slider's value at `rate` per second of real time while `up` or `down` is held: to the
// slider's end for a key, for a trigger to the share of the way from `rest` it is pressed.
class ActionSlider : public Behaviour {
 public:
  static void Declare(TypeBuilder<ActionSlider>& t);
  std::string up;
  std::string down;
  float rate = 0.5f;
  bool springBack = false;
  float rest = 0.0f;

  void Update() override;
  void OnDisable() override { held_ = false; }

 private:
  void OnCreate() override;
  bool held_ = false;
};

}  // namespace tw
